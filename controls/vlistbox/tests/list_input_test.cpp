/*
 * Sends keys, characters, wheel turns and button messages to the list window and checks the
 * selection, the top index and the notification codes the parent receives. Reading the codes with
 * takeCodes also empties the record, so each check sees what came after the previous one; its
 * argument tells whether VLBN_SELDRAWN is included. The expected numbers come from a view of 20
 * rows, which makes 80 the largest top index for 100 items. Within a test the steps build on each
 * other, so their order matters.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/vlistbox/tests/list_test_window.h"

namespace {

using ListInput = ListWindowTest;

// The last visible row while the top index is 0, and also the distance of a page move, which is
// one less than the page.
constexpr int lastRow = testRows - 1;

TEST_F(ListInput, KeysWithoutASelectionStartAtTheFirstVisibleRow) {
    setItems(numberedItems(100));
    struct Case { UINT key; int top, selected, topAfter; };
    // From top 30, Down computes 29 + 1 and Up 31 - 1, so both select item 30. Page Down goes to
    // the last visible row, 30 + 19 = 49. Left and Right are expected to act like Up and Down.
    const Case cases[] = {
        {VK_DOWN, 0, 0, 0},   {VK_UP, 0, 0, 0},    {VK_DOWN, 30, 30, 30}, {VK_UP, 30, 30, 30},
        {VK_RIGHT, 30, 30, 30}, {VK_LEFT, 30, 30, 30}, {VK_PRIOR, 30, 30, 30},
        {VK_NEXT, 30, 30 + lastRow, 30}, {VK_HOME, 30, 0, 0}, {VK_END, 30, 99, 80},
    };
    for (const Case& c : cases) {
        // Clears what the previous case selected, so that each key starts without a selection.
        send(VLBM_SETCURSEL, static_cast<WPARAM>(-1), 0);
        send(VLBM_SETTOPINDEX, c.top, 1);
        keyDown(c.key);
        EXPECT_EQ(selection(), c.selected) << "key " << c.key << " from top " << c.top;
        EXPECT_EQ(top(), c.topAfter) << "key " << c.key << " from top " << c.top;
    }
}

TEST_F(ListInput, KeySequences) {
    setItems(numberedItems(100));
    struct Step { UINT key; int selected, top; };
    // Three times Page Down gives selections 19, 38 and 57 with tops 0, 19 and 38. The repeated
    // keys at either end check that the selection stops there.
    const std::vector<Step> steps = {
        {VK_NEXT, lastRow, 0},              // first Page Down: the last visible row
        {VK_NEXT, 2 * lastRow, lastRow},    // then a page less one row further
        {VK_NEXT, 3 * lastRow, 2 * lastRow},
        {VK_PRIOR, 2 * lastRow, 2 * lastRow},  // first Page Up: the first visible row
        {VK_PRIOR, lastRow, lastRow},
        {VK_PRIOR, 0, 0},
        {VK_PRIOR, 0, 0},
        {VK_UP, 0, 0},
        {VK_DOWN, 1, 0},
        {VK_END, 99, 80},
        {VK_DOWN, 99, 80},
        {VK_NEXT, 99, 80},
        {VK_UP, 98, 80},
        {VK_HOME, 0, 0},
        {VK_HOME, 0, 0},
        {VK_LEFT, 0, 0},
        {VK_RIGHT, 1, 0},
    };
    for (const Step& s : steps) {
        keyDown(s.key);
        EXPECT_EQ(selection(), s.selected) << "key " << s.key;
        EXPECT_EQ(top(), s.top) << "key " << s.key;
        EXPECT_EQ(scrollInfo(SB_VERT).nPos, s.top) << "key " << s.key;
    }
}

TEST_F(ListInput, ArrowsBringASelectionOutOfViewBack) {
    setItems(numberedItems(100));
    send(VLBM_SETCURSEL, 50, 1);  // below the view
    keyDown(VK_UP);
    EXPECT_EQ(selection(), 49);
    // Item 49 lies below the visible rows 0 to 19, and Up puts it in the first row since 49 does
    // not exceed the limit of 80.
    EXPECT_EQ(top(), 49);  // the first row
    send(VLBM_SETCURSEL, 10, 0);
    send(VLBM_SETTOPINDEX, 40, 1);  // above the view
    // The move asks for a top index of 11 - 20 + 1 = -8.
    keyDown(VK_DOWN);
    EXPECT_EQ(selection(), 11);
    EXPECT_EQ(top(), 0);  // would be the last row; the paint raises the negative top to 0
    send(VLBM_SETTOPINDEX, 40, 1);
    send(VLBM_SETCURSEL, 30, 1);
    // Item 31 is above the top index 40, yet Down brings it into the last row: 31 - 19 = 12.
    keyDown(VK_DOWN);
    EXPECT_EQ(selection(), 31);
    EXPECT_EQ(top(), 31 - lastRow);
}

TEST_F(ListInput, EndInAShortListShowsItFromTheFirstRow) {
    setItems(numberedItems(5));
    keyDown(VK_END);
    EXPECT_EQ(selection(), 4);
    // End asks for 4 - 20 + 1 = -15, which must show as 0.
    EXPECT_EQ(top(), 0);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    EXPECT_GT(pixelsUnlike(0, background), 0);
    // Row 5 is the first one after the five items and must be plain background.
    EXPECT_EQ(pixelsUnlike(5, background), 0);
}

TEST_F(ListInput, EmptyListIgnoresKeysWheelAndClicks) {
    keyDown(VK_DOWN);
    keyDown(VK_END);
    keyDown(VK_RETURN);
    keyDown(VK_SPACE);
    keyDown(VK_DELETE);
    wheel(-WHEEL_DELTA);
    send(WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(0));
    // A press on an empty list must not begin a drag, or the capture would be held with nothing to
    // select.
    EXPECT_EQ(GetCapture(), nullptr);
    send(WM_LBUTTONUP, 0, rowPoint(0));
    send(WM_LBUTTONDBLCLK, MK_LBUTTON, rowPoint(0));
    typeChar('i');
    EXPECT_EQ(selection(), -1);
    EXPECT_TRUE(takeCodes(true).empty());
}

TEST_F(ListInput, KeyNotifications) {
    setItems(numberedItems(10));
    // The 0 leaves out the repaint, which would put a VLBN_SELDRAWN in front of the codes expected
    // below.
    send(VLBM_SETCURSEL, 3, 0);
    struct Case { UINT key; std::vector<WORD> codes; };
    const Case cases[] = {
        {VK_RETURN, {VLBN_RETURN, VLBN_CODE1}},
        {VK_SPACE, {VLBN_SPACE}},
        {VK_DELETE, {VLBN_DELETE}},
        {VK_TAB, {}},
        {VK_F2, {}},
    };
    for (const Case& c : cases) {
        keyDown(c.key);
        // The order counts as well: Return has to send VLBN_RETURN before VLBN_CODE1.
        EXPECT_EQ(takeCodes(true), c.codes) << "key " << c.key;
        EXPECT_EQ(selection(), 3);
    }
}

TEST_F(ListInput, TabAndEscapeReachTheParentAsCharacters) {
    setItems("\tfirst\r\nsecond\r\n");
    typeChar('\t');
    typeChar('\x1b');
    typeChar('s');
    const std::vector<ParentMessage> received = takeReceived();
    std::vector<WPARAM> characters;
    for (const ParentMessage& m : received) {
        if (m.message != WM_CHAR) continue;
        characters.push_back(m.wParam);
        EXPECT_EQ(m.lParam, 0);
    }
    // These are tab and escape. The 's' is missing because ordinary characters stay with the list.
    EXPECT_EQ(characters, (std::vector<WPARAM>{9, 27}));
    // The tab also ran the type-ahead: the item starting with it was selected, then 's'.
    EXPECT_EQ(selection(), 1);
}

TEST_F(ListInput, TypeAheadCyclesThroughTheInitial) {
    setItems("apple\r\nBanana\r\nberry\r\ncherry\r\n");
    send(VLBM_SELECTITEM, 0, 1);
    struct Step { char key; int selected; };
    // From item 2 the third 'b' finds nothing further down and wraps round to 1. The 'a' typed
    // while item 0 is selected has no other candidate, so the selection stays.
    const Step steps[] = {{'b', 1}, {'b', 2}, {'b', 1}, {'B', 2}, {'c', 3}, {'A', 0}, {'a', 0}, {'C', 3}};
    for (const Step& s : steps) {
        typeChar(s.key);
        EXPECT_EQ(selection(), s.selected) << s.key;
    }
}

TEST_F(ListInput, TypeAheadWithoutAMatchChangesAndRepaintsNothing) {
    setItems("apple\r\nBanana\r\n");
    send(VLBM_SELECTITEM, 1, 1);
    // Discards the code from painting the first selection, so that the next check starts from an
    // empty record.
    takeCodes(true);
    typeChar('z');
    EXPECT_EQ(selection(), 1);
    EXPECT_TRUE(takeCodes(true).empty());  // no paint, so no selection drawn
    typeChar('a');
    EXPECT_EQ(takeCodes(true), std::vector<WORD>{VLBN_SELDRAWN});
}

TEST_F(ListInput, TypeAheadScrollsTheFoundItemIntoView) {
    std::string items = numberedItems(60);
    items += "zebra\r\n";
    setItems(items);
    typeChar('z');
    EXPECT_EQ(selection(), 60);
    // The found item goes into the last row, with 60 - 19 = 41 as the top index.
    EXPECT_EQ(top(), 60 - lastRow);
    typeChar('i');
    // No item follows 60, so the search wraps round to the first item, and the view scrolls up to
    // it.
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(top(), 0);
}

TEST_F(ListInput, WheelMovesByTheLineSettingWhateverTheDelta) {
    UINT lines = 0;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // The expected numbers hold only for a line count that is above 0 and smaller than the page;
    // the page-wise setting is a huge value and stops the test here.
    ASSERT_GT(lines, 0u);
    ASSERT_LT(lines, 20u);
    const int step = static_cast<int>(lines);
    setItems(numberedItems(100));
    send(VLBM_SETTOPINDEX, 30, 1);
    wheel(-WHEEL_DELTA);  // toward the user, no selection yet
    EXPECT_EQ(selection(), 30 - 1 + step);
    // Only the sign of the delta matters: a turn of 1 moves as far as a full notch or two.
    for (const short delta : {-WHEEL_DELTA, -2 * WHEEL_DELTA, -1}) {
        const int before = selection();
        wheel(delta);
        EXPECT_EQ(selection(), before + step) << delta;
    }
    for (const short delta : {WHEEL_DELTA, 2 * WHEEL_DELTA, 1}) {
        const int before = selection();
        wheel(delta);
        EXPECT_EQ(selection(), before - step) << delta;
    }
    send(VLBM_SETCURSEL, static_cast<WPARAM>(-1), 0);
    send(VLBM_SETTOPINDEX, 30, 1);
    wheel(WHEEL_DELTA);  // away from the user: topIndex + 1 - lines, scrolled into the first row
    EXPECT_EQ(selection(), 31 - step);
    // With 3 lines the selection is 28 and becomes the top row. With 1 line it is 30, still in
    // view, so the top stays at 30.
    EXPECT_EQ(top(), std::min(31 - step, 30));
    keyDown(VK_END);
    wheel(-WHEEL_DELTA);
    EXPECT_EQ(selection(), 99);
    keyDown(VK_HOME);
    wheel(WHEEL_DELTA);
    EXPECT_EQ(selection(), 0);
}

// The page-wise wheel setting is read as a page, not as the count -1 it would be taken for.
TEST_F(ListInput, PageWiseWheelSettingMovesByAPage) {
    UINT saved = 0;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
    // This changes the setting for the whole session, so the old value goes back right after the
    // window is created, before an assertion can leave the test.
    SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0);
    // The list takes the setting at its creation, so a new window is needed, and it keeps the page
    // step after the setting is restored.
    DestroyWindow(list);
    list = CreateWindowExA(WS_EX_CLIENTEDGE, virtualListBoxClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                           10, 10, testClientWidth, testClientWidth, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0);
    ASSERT_NE(list, nullptr);
    setClientSize(testClientWidth, testRows * itemHeight);
    setItems(numberedItems(100));
    send(VLBM_SETCURSEL, 10, 1);
    wheel(-WHEEL_DELTA);
    // The wheel moves by the full 20 rows, one more than Page Down does.
    EXPECT_EQ(selection(), 10 + testRows);
    wheel(WHEEL_DELTA);
    EXPECT_EQ(selection(), 10);
}

TEST_F(ListInput, ClickSelectsTheRowUnderThePointer) {
    setItems(numberedItems(100));
    send(VLBM_SETTOPINDEX, 10, 1);
    send(WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(3));
    EXPECT_EQ(selection(), 13);
    // The false leaves VLBN_SELDRAWN out of the result.
    EXPECT_EQ(takeCodes(false), std::vector<WORD>{});  // a click notifies nothing but the drawing
    send(WM_LBUTTONUP, 0, rowPoint(3));
    // The first pixel of the client area already belongs to the top row, item 10.
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 0));
    EXPECT_EQ(selection(), 10);
    send(WM_LBUTTONUP, 0, MAKELPARAM(5, 0));
    EXPECT_EQ(top(), 10);
}

TEST_F(ListInput, ClickBelowTheLastItemSelectsTheLastItem) {
    setItems(numberedItems(5));
    send(WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(12));
    // Row 12 is past the end and is brought back to item 4.
    EXPECT_EQ(selection(), 4);
    send(WM_LBUTTONUP, 0, rowPoint(12));
}

// The messages of a user's double click; the class style turns the second press into a double click.
void doubleClick(HWND list, LPARAM point) {
    // Posted, not sent, so the list sees nothing until the caller pumps. The release after each
    // press ends its capture.
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(list, WM_LBUTTONUP, 0, point);
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    PostMessageA(list, WM_LBUTTONUP, 0, point);
}

TEST_F(ListInput, DoubleClickOnAnItemNotifiesAfterItsSelection) {
    setItems(numberedItems(5));
    doubleClick(list, rowPoint(2));
    pump();
    EXPECT_EQ(selection(), 2);
    const std::vector<WORD> codes = takeCodes(true);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), VLBN_SELDRAWN);  // the first press selected and painted
    EXPECT_EQ(codes.back(), VLBN_DBLCLK);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), VLBN_DBLCLK), 1);
    // The release after the double click must leave no capture behind.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListInput, DoubleClickBelowTheLastItemSendsNothing) {
    setItems(numberedItems(5));
    doubleClick(list, rowPoint(9));
    pump();
    // The first press still selects the last item, but row 9 holds no item, so the double click is
    // not reported.
    EXPECT_EQ(selection(), 4);
    EXPECT_EQ(takeCodes(false), std::vector<WORD>{});
}

TEST_F(ListInput, SelectionDrawnOnEveryPaintAtOrBelowTheTopRow) {
    setItems(numberedItems(100));
    send(VLBM_SETCURSEL, 5, 1);
    EXPECT_EQ(takeCodes(true), std::vector<WORD>{VLBN_SELDRAWN});
    send(VLBM_REFRESH);  // unchanged selection: drawn again
    EXPECT_EQ(takeCodes(true), std::vector<WORD>{VLBN_SELDRAWN});
    send(VLBM_SETCURSEL, 90, 1);  // below the view: still reported
    EXPECT_EQ(takeCodes(true), std::vector<WORD>{VLBN_SELDRAWN});
    send(VLBM_SETCURSEL, 5, 0);
    send(VLBM_SETTOPINDEX, 10, 1);  // above the view
    EXPECT_TRUE(takeCodes(true).empty());
    send(VLBM_SETCURSEL, static_cast<WPARAM>(-1), 1);
    EXPECT_TRUE(takeCodes(true).empty());
    // The top index is 10 here, so item 10 is the first row. One line down puts it just above the
    // view, where it is no longer reported, and one line up brings it back.
    send(VLBM_SETCURSEL, 10, 0);
    send(WM_VSCROLL, SB_LINEDOWN);  // scrolled past the selection
    EXPECT_TRUE(takeCodes(true).empty());
    send(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(takeCodes(true), std::vector<WORD>{VLBN_SELDRAWN});
}

}  // namespace
