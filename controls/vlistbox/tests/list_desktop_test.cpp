/*
 * Tests the list's behavior that depends on real desktop state: keyboard focus, mouse capture, the
 * cursor's position and the scroll bar's own tracking loop. The fixture brings the parent window
 * to the front and gives it the focus, so the tests need an interactive desktop and can be
 * disturbed by other input. Focus tests compare pictures of the client area before and after the
 * change. Drag tests move the real cursor and also send the matching mouse message, while the
 * thumb test queues genuine mouse input and polls until it has been handled.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "controls/vlistbox/tests/list_test_window.h"
#include "tests/driver/cursor_placement.h"

namespace {

// Limits the wait for queued mouse input, so that input which never arrives ends in a failed check
// and not in a hang.
constexpr DWORD dragTimeoutMs = 10000;
constexpr DWORD dragPollMs = 5;

class ListDesktop : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        SetForegroundWindow(parent);
        // The focus starts on the parent, so that a later SetFocus(list) is a real change and
        // reaches the list as one.
        SetFocus(parent);
        pump();
    }
    void TearDown() override {
        // A test that stops at a failed assertion in the middle of a drag would otherwise leave
        // the capture held.
        ReleaseCapture();
        ListWindowTest::TearDown();
    }

    // In screen coordinates and with the borders included, so its top lies above the first row of
    // the client area.
    RECT outer() const {
        RECT r{};
        GetWindowRect(list, &r);
        return r;
    }
    // Puts the real cursor at a screen point and sends the move a drag with the left button makes.
    void dragTo(int screenX, int screenY) const {
        // The system keeps the cursor on the screen: a point above it reads back on its top row.
        const POINT onScreen{std::clamp(screenX, 0, GetSystemMetrics(SM_CXSCREEN) - 1),
                             std::clamp(screenY, 0, GetSystemMetrics(SM_CYSCREEN) - 1)};
        EXPECT_TRUE(placeCursor(onScreen)) << screenX << "," << screenY;
        POINT point{screenX, screenY};
        ScreenToClient(list, &point);
        // The message carries the unclamped point. A negative client coordinate wraps in the WORD,
        // -48 becoming 65488, just as in a real mouse message.
        send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
    }
    // Both pictures must have the same size. Pixels may differ only on the one-pixel outline of
    // the given row, counted from the top of the client area.
    void expectOnlyFocusFrameDiffers(const Picture& plain, const Picture& focused, int row) const {
        int differing = 0;
        for (int y = 0; y < plain.height; ++y) {
            for (int x = 0; x < plain.width; ++x) {
                if (plain.at(x, y) == focused.at(x, y)) continue;
                ++differing;
                const bool onFrame = (y == row * itemHeight || y == (row + 1) * itemHeight - 1) ||
                                     ((x == 0 || x == plain.width - 1) && y > row * itemHeight &&
                                      y < (row + 1) * itemHeight);
                ASSERT_TRUE(onFrame) << x << "," << y;
            }
        }
        // Without this, two equal pictures would pass. A frame that changes every second pixel
        // alters about one width of pixels on its two long edges alone.
        EXPECT_GT(differing, plain.width / 2);
    }
};

TEST_F(ListDesktop, FocusWithoutSelectionFramesTheFirstRow) {
    setItems(numberedItems(10));
    const Picture plain = picture();
    SetFocus(list);
    pump();
    ASSERT_EQ(GetFocus(), list);
    const Picture focused = picture();
    expectOnlyFocusFrameDiffers(plain, focused, 0);
    send(VLBM_REFRESH);  // the paint draws the same frame
    EXPECT_EQ(picture().pixels, focused.pixels);
    SetFocus(parent);
    pump();
    // Losing the focus must remove the frame without leaving a single changed pixel.
    EXPECT_EQ(picture().pixels, plain.pixels);
}

TEST_F(ListDesktop, FocusWithoutItemsFramesTheFirstRow) {
    send(VLBM_REFRESH);
    const Picture plain = picture();
    SetFocus(list);
    pump();
    expectOnlyFocusFrameDiffers(plain, picture(), 0);
    SetFocus(parent);
    pump();
    EXPECT_EQ(picture().pixels, plain.pixels);
}

TEST_F(ListDesktop, FocusFramesTheSelectionBar) {
    setItems(numberedItems(10));
    send(VLBM_SETCURSEL, 3, 1);
    const Picture plain = picture();
    SetFocus(list);
    pump();
    // The top index is still 0, so item 3 is also row 3.
    expectOnlyFocusFrameDiffers(plain, picture(), 3);
    SetFocus(parent);
    pump();
    EXPECT_EQ(picture().pixels, plain.pixels);
}

TEST_F(ListDesktop, ButtonDownTakesFocusAndCaptureUntilButtonUp) {
    setItems(numberedItems(10));
    send(WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(4));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(GetCapture(), list);
    EXPECT_EQ(selection(), 4);
    send(WM_LBUTTONUP, 0, rowPoint(4));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListDesktop, DragAboveTheListScrollsUpARowPerRowOfDistance) {
    setItems(numberedItems(100));
    send(VLBM_SETTOPINDEX, 20, 1);
    send(WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(1));
    ASSERT_EQ(selection(), 21);
    const RECT r = outer();
    const int x = r.left + 20;
    dragTo(x, r.top - 3 * itemHeight);
    EXPECT_EQ(selection(), 16);  // topIndex - 4, in the first row
    EXPECT_EQ(top(), 16);
    EXPECT_EQ(scrollInfo(SB_VERT).nPos, 16);
    dragTo(x, r.top - 3 * itemHeight);  // every move scrolls once more
    EXPECT_EQ(selection(), 12);
    EXPECT_EQ(top(), 12);
    // Less than a row of distance counts as one row: 12 - (0 + 1) = 11.
    dragTo(x, r.top + 1);  // on the top border
    EXPECT_EQ(selection(), 11);
    EXPECT_EQ(top(), 11);
    // Each move asks for up to 10 + 1 rows, fewer where the top of the screen cuts the distance
    // short. Moves past the first item must leave the selection at 0.
    for (int i = 0; i < 10; ++i) dragTo(x, r.top - 10 * itemHeight);
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(top(), 0);
    send(WM_LBUTTONUP, 0, 0);
}

TEST_F(ListDesktop, DragInsideAndBelowTheList) {
    setItems(numberedItems(100));
    send(WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(1));
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    const int x = origin.x + 20;
    dragTo(x, origin.y + 5 * itemHeight + 2);
    EXPECT_EQ(selection(), 5);
    EXPECT_EQ(top(), 0);
    // The client area is 20 rows high, so this point falls in row 22. From top 0 the first drag
    // selects item 22 and sets the top to 22 - 20 + 1 = 3.
    const int below = client().bottom + 2 * itemHeight + 2;  // two rows under the last one
    dragTo(x, origin.y + below);
    EXPECT_EQ(selection(), below / itemHeight);
    EXPECT_EQ(top(), below / itemHeight - testRows + 1);
    const int topAfterFirst = top();
    dragTo(x, origin.y + below);
    EXPECT_EQ(top(), topAfterFirst + 3);  // the pointer is in the third row under the list
    // At 3 rows a move this runs far past the end. Once item 99 is selected, further moves change
    // nothing.
    for (int i = 0; i < 60; ++i) dragTo(x, origin.y + below);
    EXPECT_EQ(selection(), 99);
    EXPECT_EQ(top(), 80);
    send(WM_LBUTTONUP, 0, 0);
}

TEST_F(ListDesktop, MovesWithOtherButtonsOrKeysDoNotDrag) {
    setItems(numberedItems(100));
    send(WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(1));
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    // The cursor stays over row 6 throughout, so a move wrongly taken for a drag would show as a
    // changed selection.
    ASSERT_TRUE(placeCursor(POINT{origin.x + 20, origin.y + 6 * itemHeight + 2}));
    for (const WPARAM buttons : {WPARAM{0}, WPARAM{MK_LBUTTON | MK_SHIFT}, WPARAM{MK_LBUTTON | MK_CONTROL},
                                 WPARAM{MK_LBUTTON | MK_RBUTTON}, WPARAM{MK_RBUTTON}}) {
        send(WM_MOUSEMOVE, buttons, rowPoint(6));
        EXPECT_EQ(selection(), 1) << buttons;
    }
    // The same point with the left button alone does drag, which proves that the flags, not the
    // position, held the selection before.
    send(WM_MOUSEMOVE, MK_LBUTTON, rowPoint(6));
    EXPECT_EQ(selection(), 6);
    send(WM_LBUTTONUP, 0, 0);
}

// A real drag of the vertical thumb: the scroll bar reports SB_THUMBTRACK with the full position.
TEST_F(ListDesktop, DraggingTheThumbScrollsTheView) {
    setItems(numberedItems(1000));
    send(VLBM_SETCURSEL, 3, 1);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    // The thumb's offsets are relative to the start of the scroll bar, so its top is added to get
    // a screen position.
    const int thumbY = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
    // Half the bar's length takes the thumb well into the range but not to its end, which the
    // limits at the end of the test check.
    const int travel = (bar.rcScrollBar.bottom - bar.rcScrollBar.top) / 2;
    // All input is queued before pumping: the scroll bar tracks the thumb in a loop of its own.
    const auto absolute = [](int screenX, int screenY) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        // Absolute mouse input runs from 0 to 65535 across the primary screen, so the last pixel,
        // not the width, has to map to 65535.
        input.mi.dx = MulDiv(screenX, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(screenY, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        return input;
    };
    // Move to the thumb, press there, drag, then release at the same point.
    INPUT steps[4] = {absolute(x, thumbY), absolute(x, thumbY), absolute(x, thumbY + travel),
                      absolute(x, thumbY + travel)};
    steps[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    steps[3].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(4, steps, sizeof(INPUT)), 4u);
    // Done once the release has ended the scroll bar's loop: the button is up and nothing holds
    // the capture.
    const DWORD start = GetTickCount();
    pump();
    // The subtraction is unsigned, so the timeout also holds when the tick count wraps to 0.
    while ((GetAsyncKeyState(VK_LBUTTON) < 0 || GetCapture() || top() <= 300) && GetTickCount() - start < dragTimeoutMs) {
        Sleep(dragPollMs);
        pump();
    }
    EXPECT_GT(top(), 300);
    // The largest top index is 999 - 20 + 1 = 980.
    EXPECT_LT(top(), 1000 - testRows + 1);
    EXPECT_EQ(scrollInfo(SB_VERT).nPos, top());
    EXPECT_EQ(selection(), 3);
}

}  // namespace
