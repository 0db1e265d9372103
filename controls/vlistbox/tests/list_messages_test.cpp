/*
 * Drives a live list window through its messages and checks the replies, the scroll bar values and
 * the pixels it draws. The fixture from list_test_window.h supplies the window, the send and
 * setItems helpers and the readers for selection, top index and text position. Case tables run
 * against one window without a reset, so many rows start from the state the row before left
 * behind, and their order matters. The font helpers search the system for a font of an exact row
 * height, because the page size and rounding checks need known pixel numbers.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/vlistbox/tests/list_test_window.h"

namespace {

// Text that starts well inside the row, so that its left edge shows the horizontal position;
// the tab stops move with the text.
constexpr char tabbedItem[] = "\t\t\tX";

// Fifty identical items, each closed by CR LF, so row 0 looks the same whichever item is at the
// top and only horizontal movement can shift its text.
std::string tabbedItems() {
    std::string items;
    for (int i = 0; i < 50; ++i) items += std::string(tabbedItem) + "\r\n";
    return items;
}

using ListMessages = ListWindowTest;

// A null font means that the search found nothing, so callers assert on it before they use the
// other two numbers.
struct FontMetrics {
    HFONT font = nullptr;
    int itemHeight = 0;
    int charWidth = 0;
};

// Selects the font into a screen DC to read its real metrics. The previous object goes back before
// the release, because GDI cannot properly delete a font that is still selected. Ownership of the
// font stays with the caller. The row height is the character height plus the external leading, so
// it can be larger than the height asked for.
FontMetrics measure(HFONT font) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return {font, metrics.tmHeight + metrics.tmExternalLeading, metrics.tmAveCharWidth};
}

// Adds each reported face to the vector whose address travels in the LPARAM. The nonzero return
// tells GDI to go on with the enumeration.
int CALLBACK collectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM faces) {
    reinterpret_cast<std::vector<std::string>*>(faces)->push_back(font->lfFaceName);
    return 1;
}

// A font of the system whose rows are exactly rowHeight pixels high; charWidth, when given, is
// asked for as the font's width and must come back as its average width.
FontMetrics fontWithRows(int rowHeight, int charWidth = 0) {
    // These faces come first in the vector, so they are tried before the enumerated ones.
    std::vector<std::string> faces{"Tahoma", "DejaVu Sans", "Liberation Sans"};
    LOGFONTA all{};
    // Limits the enumeration to the character set that the fonts below are created with.
    all.lfCharSet = ANSI_CHARSET;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &all, collectFace, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, screen);
    for (const std::string& face : faces) {
        // The font mapper and the external leading can make the measured row differ from the
        // requested height, so neighbouring heights are tried too. For 13-pixel rows these are 10
        // to 16.
        for (int height = rowHeight - 3; height <= rowHeight + 3; ++height) {
            HFONT font = CreateFontA(height, charWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                     face.c_str());
            const FontMetrics metrics = measure(font);
            if (metrics.itemHeight == rowHeight && (charWidth == 0 || metrics.charWidth == charWidth)) {
                // The caller now owns the font and has to delete it.
                return metrics;
            }
            // A candidate that does not fit is deleted at once, since the loop may create several
            // for every face on the system.
            DeleteObject(font);
        }
    }
    return {};
}

// With no items there is no last item to clamp to, so selecting index 0 or 3 gives -1 rather than
// a valid index.
TEST_F(ListMessages, EmptyBeforeAnyItems) {
    EXPECT_EQ(selection(), -1);
    EXPECT_EQ(send(VLBM_GETSELECTED), -1);
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(send(VLBM_SELECTITEM, 0, 0), -1);
    EXPECT_EQ(send(VLBM_SETCURSEL, 3, 1), -1);
    EXPECT_EQ(scrollInfo(SB_VERT).nMax, 0);
    EXPECT_EQ(scrollInfo(SB_HORZ).nMax, 0);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    for (int row = 0; row < testRows; ++row) EXPECT_EQ(pixelsUnlike(row, background), 0) << "row " << row;
}

TEST_F(ListMessages, EmptyTextGivesAnEmptyList) {
    setItems(numberedItems(5));
    // Makes a selection first, so that the -1 expected after the empty text proves a reset and not
    // just the initial state.
    send(VLBM_SELECTITEM, 3, 1);
    setItems("", 0);
    EXPECT_EQ(selection(), -1);
    EXPECT_EQ(send(VLBM_SELECTITEM, 0, 0), -1);
    EXPECT_EQ(top(), 0);
    // A negative count is an empty list too.
    setItems(numberedItems(5), -3);
    EXPECT_EQ(send(VLBM_SELECTITEM, 0, 0), -1);
    EXPECT_EQ(send(VLBM_SETCURSEL, 2, 0), -1);
}

TEST_F(ListMessages, SetCurSelClampsAndKeepsTheView) {
    setItems(numberedItems(100));
    // The view now covers items 30 to 30 + testRows - 1. Index 5 lies above it and 99 below, yet
    // the top has to stay at 30 for both.
    send(VLBM_SETTOPINDEX, 30, 1);
    struct Case { WPARAM index; LRESULT expected; };
    // A negative index travels as a huge unsigned WPARAM. It has to be read as signed again, or
    // -40 would be clamped to 99 like 5000 instead of clearing the selection.
    const Case cases[] = {{5, 5}, {99, 99}, {100, 99}, {5000, 99}, {static_cast<WPARAM>(-1), -1},
                          {static_cast<WPARAM>(-40), -1}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(send(VLBM_SETCURSEL, c.index, 0), c.expected) << static_cast<int>(c.index);
        EXPECT_EQ(selection(), c.expected);
        EXPECT_EQ(send(VLBM_GETSELECTED), c.expected);
        EXPECT_EQ(top(), 30);
    }
}

TEST_F(ListMessages, SetTopIndexClampsToTheLastPage) {
    setItems(numberedItems(100));
    struct Case { WPARAM index; LRESULT expected; };
    // The highest top is 100 - testRows = 80, which puts item 99 in the last row. Index 80 is
    // therefore taken as it is and 81 falls back to 80.
    const Case cases[] = {{10, 10}, {80, 80}, {81, 80}, {1000, 80}, {static_cast<WPARAM>(-5), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(send(VLBM_SETTOPINDEX, c.index, 1), c.expected) << static_cast<int>(c.index);
        EXPECT_EQ(top(), c.expected);
        EXPECT_EQ(scrollInfo(SB_VERT).nPos, c.expected);
    }
    // A list shorter than a page keeps the negative top until the next paint raises it.
    setItems(numberedItems(5));
    // The upper limit, item count minus rows, is below zero here, and it wins over the requested
    // 3.
    EXPECT_EQ(send(VLBM_SETTOPINDEX, 3, 0), 5 - testRows);
    EXPECT_EQ(top(), 5 - testRows);
    send(VLBM_REFRESH);
    EXPECT_EQ(top(), 0);
}

TEST_F(ListMessages, SelectItemScrollsOnlyWhenOutOfView) {
    setItems(numberedItems(100));
    send(VLBM_SETTOPINDEX, 20, 1);
    struct Case { WPARAM index; LPARAM repaint; LRESULT selected; int top; };
    // Each case starts from the top the previous one left. Item 50 gives top 50 - 20 + 1 = 31 with
    // 20 rows, so 25 is then above the view and becomes the top, and 26 is already visible. The
    // repaint flag varies between cases, but the selection and the top follow the same rules with
    // either value.
    const Case cases[] = {
        {25, 0, 25, 20},                       // in view: nothing scrolls
        {50, 0, 50, 50 - testRows + 1},        // below: becomes the last row
        {25, 1, 25, 25},                       // above: becomes the first row
        {26, 1, 26, 25},
        {500, 0, 99, 100 - testRows},          // past the end: the last item
        {static_cast<WPARAM>(-2), 1, -1, 100 - testRows},  // negative: none, view stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(send(VLBM_SELECTITEM, c.index, c.repaint), c.selected) << static_cast<int>(c.index);
        EXPECT_EQ(top(), c.top) << static_cast<int>(c.index);
        EXPECT_EQ(scrollInfo(SB_VERT).nPos, c.top);
    }
}

TEST_F(ListMessages, SetItemsResetsSelectionAndViewButNotHorizontalPosition) {
    setItems(numberedItems(100));
    send(LB_SETHORIZONTALEXTENT, 600);
    send(WM_HSCROLL, SB_LINERIGHT);
    send(WM_HSCROLL, SB_LINERIGHT);
    send(VLBM_SELECTITEM, 70, 1);
    // Item 70 must have scrolled the view, or the return to top 0 checked below would prove
    // nothing.
    ASSERT_GT(top(), 0);
    text = numberedItems(30);
    // The message is sent on its own here, so the state between new items and the refresh can be
    // observed.
    send(VLBM_SETITEMS, reinterpret_cast<WPARAM>(&text), 30);
    EXPECT_EQ(selection(), -1);
    EXPECT_EQ(top(), 0);
    EXPECT_EQ(scrollInfo(SB_VERT).nMax, 99);  // untouched until the refresh
    send(VLBM_REFRESH);
    EXPECT_EQ(scrollInfo(SB_VERT).nMax, 29);
    // The two steps to the right made before the items were replaced are still in force.
    EXPECT_EQ(scrollInfo(SB_HORZ).nPos, 2);
    // Index 40 was valid among the old 100 items, but it is now clamped to the last of 30.
    EXPECT_EQ(send(VLBM_SELECTITEM, 40, 1), 29);
}

TEST_F(ListMessages, CountNotMatchingTheText) {
    // More items claimed than lines: the rows past the text are empty, the list stays usable.
    setItems("a\r\nb\r\n", 5);
    // The End key goes by the claimed count, so it reaches item 4 although the text has only two
    // lines.
    keyDown(VK_END);
    EXPECT_EQ(selection(), 4);
    EXPECT_EQ(send(VLBM_SELECTITEM, 9, 1), 4);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    EXPECT_GT(pixelsUnlike(1, background), 0);
    // Row 2 is inside the list but has no text, and the selection bar is on item 4, so only
    // background may show.
    EXPECT_EQ(pixelsUnlike(2, background), 0);
    // Fewer claimed: only that many items exist.
    setItems("a\r\nb\r\nc\r\n", 1);
    EXPECT_EQ(send(VLBM_SELECTITEM, 2, 1), 0);
    EXPECT_EQ(pixelsUnlike(1, background), 0);
    // Without the last CR LF the last line is still an item.
    setItems("a\r\nbbbb", 2);
    // Clears the selection with a repaint, so any pixels found in row 1 come from the text and not
    // from a selection bar.
    send(VLBM_SETCURSEL, -1, 1);
    EXPECT_GT(pixelsUnlike(1, background), 0);
}

TEST_F(ListMessages, HorizontalExtentGivesTheScrollRange) {
    setItems(tabbedItems());
    const int width = client().right;
    // The unscrolled left edge, taken before any scrolling, is the reference for the later
    // positions.
    const int home = textLeft(0);
    // The range is the extent less the client width, so width + 200 leaves 200.
    send(LB_SETHORIZONTALEXTENT, width + 200);
    EXPECT_EQ(scrollInfo(SB_HORZ).nMax, 200);
    // The high word of the WPARAM carries the thumb position, here 5 steps. Each step shifts the
    // text left by charWidth pixels.
    send(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5));
    EXPECT_EQ(scrollInfo(SB_HORZ).nPos, 5);
    EXPECT_EQ(textLeft(0), home - 5 * charWidth);
    // Smaller than the client: no range; the position falls back at the next rebuild.
    send(LB_SETHORIZONTALEXTENT, width - 10);
    EXPECT_EQ(scrollInfo(SB_HORZ).nMax, 0);
    // The size change causes the rebuild. It also takes away one row, which the last check of this
    // test sees in the vertical page.
    setClientSize(width, (testRows - 1) * itemHeight);
    EXPECT_EQ(scrollInfo(SB_HORZ).nPos, 0);
    EXPECT_EQ(textLeft(0), home);
    EXPECT_EQ(scrollInfo(SB_VERT).nPage, static_cast<UINT>(testRows - 1));
}

TEST_F(ListMessages, PageSizesAreRoundedHalvesToEven) {
    const FontMetrics font = fontWithRows(13);
    ASSERT_NE(font.font, nullptr) << "no font with 13-pixel rows";
    setItems(numberedItems(100));
    send(WM_SETFONT, reinterpret_cast<WPARAM>(font.font), 0);
    struct Case { int height; UINT rows; };
    // With 13-pixel rows, 100 / 13 = 7.69 gives 8 and 97 / 13 = 7.46 gives 7. Heights 84 and 85
    // lie on either side of 6.5. An odd row height never yields an exact half, so halves are
    // covered with 14-pixel rows in another test.
    const Case cases[] = {{100, 8}, {97, 7}, {13 * 6 + 6, 6}, {13 * 6 + 7, 7}, {13 * 5 + 6, 5}};
    for (const Case& c : cases) {
        setClientSize(testClientWidth, c.height);
        // The expected page holds only if the window really took this client height.
        ASSERT_EQ(client().bottom, c.height);
        EXPECT_EQ(scrollInfo(SB_VERT).nPage, c.rows) << c.height << " px";
    }
    // Half the width over (charWidth - 1): 20.5 steps give 20, 21.5 give 22.
    ASSERT_GT(font.charWidth, 2);
    // Windows limits nPage to the size of the scroll range, so the extent is made large enough for
    // the whole page to show.
    send(LB_SETHORIZONTALEXTENT, 5000);
    // A character width of 6 gives a divisor of 10. The client widths are then 205 and 215, which
    // are exactly 20.5 and 21.5 steps.
    const int divisor = 2 * (font.charWidth - 1);
    setClientSize(divisor * 20 + divisor / 2, 100);
    EXPECT_EQ(scrollInfo(SB_HORZ).nPage, 20u);
    setClientSize(divisor * 21 + divisor / 2, 100);
    EXPECT_EQ(scrollInfo(SB_HORZ).nPage, 22u);
    // WM_SETFONT leaves ownership with the sender, so the list has to let go of the font before it
    // is deleted.
    send(WM_SETFONT, 0, 0);
    DeleteObject(font.font);
}

TEST_F(ListMessages, HalfRowsRoundToEven) {
    const FontMetrics font = fontWithRows(14);
    ASSERT_NE(font.font, nullptr) << "no font with 14-pixel rows";
    setItems(numberedItems(100));
    send(WM_SETFONT, reinterpret_cast<WPARAM>(font.font), 0);
    struct Case { int height; UINT rows; };
    // 91 / 14 is exactly 6.5 and goes down to the even 6, while 105 / 14 is 7.5 and goes up to the
    // even 8. One pixel either side of 105 gives 7 and 8 by ordinary rounding.
    const Case cases[] = {{14 * 6 + 7, 6}, {14 * 7 + 7, 8}, {14 * 7 + 6, 7}, {14 * 7 + 8, 8}};
    for (const Case& c : cases) {
        setClientSize(testClientWidth, c.height);
        EXPECT_EQ(scrollInfo(SB_VERT).nPage, c.rows) << c.height << " px";
    }
    send(WM_SETFONT, 0, 0);
    DeleteObject(font.font);
}

TEST_F(ListMessages, OnePixelWideFontGivesTheSmallestHorizontalPage) {
    const FontMetrics font = fontWithRows(12, 1);
    ASSERT_NE(font.font, nullptr) << "no font one pixel wide";
    send(LB_SETHORIZONTALEXTENT, 5000);
    send(WM_SETFONT, reinterpret_cast<WPARAM>(font.font), 0);
    // The divisor, charWidth - 1, is zero for this font, so the page has to come out as 1 without
    // a division.
    EXPECT_EQ(scrollInfo(SB_HORZ).nPage, 1u);
    // Leaves a range of 10 steps, so the single step of the page command is not the effect of a
    // limit.
    send(LB_SETHORIZONTALEXTENT, client().right + 10);
    send(WM_HSCROLL, SB_PAGERIGHT);
    EXPECT_EQ(scrollInfo(SB_HORZ).nPos, 1);
    send(WM_SETFONT, 0, 0);
    DeleteObject(font.font);
}

TEST_F(ListMessages, NewFontSnapsTheHeightToWholeRows) {
    const FontMetrics font = fontWithRows(13);
    ASSERT_NE(font.font, nullptr);
    setItems(numberedItems(100));
    RECT before{};
    GetWindowRect(list, &before);
    const int outerHeight = before.bottom - before.top;
    send(WM_SETFONT, reinterpret_cast<WPARAM>(font.font), 0);
    RECT after{};
    GetWindowRect(list, &after);
    // The division drops the partial row and 4 pixels are added to the whole rows. An outer height
    // of 300 would give 23 rows, 299 + 4 = 303, so the window can also grow.
    EXPECT_EQ(after.bottom - after.top, outerHeight / 13 * 13 + 4);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    // Adding 6 before dividing by 13 rounds to the nearest row: 84 pixels give 90 / 13 = 6 and 85
    // give 91 / 13 = 7.
    EXPECT_EQ(scrollInfo(SB_VERT).nPage, static_cast<UINT>((client().bottom + 6) / 13));
    // The same font again changes nothing, not even an odd size set since.
    setClientSize(testClientWidth, 100);
    GetWindowRect(list, &before);
    send(WM_SETFONT, reinterpret_cast<WPARAM>(font.font), 0);
    GetWindowRect(list, &after);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    send(WM_SETFONT, 0, 0);
    DeleteObject(font.font);
}

TEST_F(ListMessages, EraseAndDialogCodes) {
    HDC dc = GetDC(list);
    // A nonzero reply tells Windows that the background needs no further erasing.
    EXPECT_EQ(send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)), 1);
    ReleaseDC(list, dc);
    // The exact match means that only the arrow keys are claimed, so Tab and Enter remain with the
    // dialog.
    EXPECT_EQ(send(WM_GETDLGCODE), DLGC_WANTARROWS);
}

TEST_F(ListMessages, ScrollBarCommandsMoveOnlyTheView) {
    setItems(numberedItems(100));
    send(VLBM_SETCURSEL, 10, 1);
    struct Case { WORD request; int top; };
    // The commands form one path: bottom 80, up a line to 79, up a page of 20 to 59, down a page
    // to 79, down a line to 80, then the top. Repeats at either end check that the view does not
    // run past it, and item 10 stays selected even while it is out of view.
    const Case cases[] = {{SB_BOTTOM, 80}, {SB_LINEDOWN, 80}, {SB_PAGEDOWN, 80}, {SB_LINEUP, 79},
                          {SB_PAGEUP, 59}, {SB_PAGEDOWN, 79}, {SB_LINEDOWN, 80}, {SB_TOP, 0},
                          {SB_LINEUP, 0},  {SB_PAGEUP, 0},    {SB_THUMBPOSITION, 0}, {SB_ENDSCROLL, 0}};
    for (const Case& c : cases) {
        send(WM_VSCROLL, c.request);
        EXPECT_EQ(top(), c.top) << "request " << c.request;
        EXPECT_EQ(scrollInfo(SB_VERT).nPos, c.top);
        EXPECT_EQ(selection(), 10);
    }
    send(WM_VSCROLL, SB_BOTTOM);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    EXPECT_GT(pixelsUnlike(testRows - 1, background), 0);  // item 99 in the last row
}

TEST_F(ListMessages, VerticalScrollingNeedsItemsAndALongList) {
    // Sent before any items are set, so the command meets an empty list first.
    send(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(top(), 0);
    setItems(numberedItems(5));
    send(WM_VSCROLL, SB_BOTTOM);
    send(WM_VSCROLL, SB_LINEDOWN);
    send(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(top(), 0);
}

TEST_F(ListMessages, HorizontalScrollingWorksOnAnEmptyList) {
    send(LB_SETHORIZONTALEXTENT, client().right + 200);
    send(WM_HSCROLL, SB_LINELEFT);
    EXPECT_EQ(scrollInfo(SB_HORZ).nPos, 0);
    send(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(scrollInfo(SB_HORZ).nPos, 1);
    send(WM_HSCROLL, SB_PAGERIGHT);
    // From step 1 a page command adds exactly nPage, since the range of 200 is meant to leave room
    // for it.
    EXPECT_EQ(scrollInfo(SB_HORZ).nPos, 1 + static_cast<int>(scrollInfo(SB_HORZ).nPage));
}

// The text moves charWidth pixels a step, up to hMax itself, past where the thumb stops.
TEST_F(ListMessages, HorizontalScrollingReachesTheEndOfTheRange) {
    setItems(tabbedItems());
    const int home = textLeft(0);
    constexpr int range = 12;
    send(LB_SETHORIZONTALEXTENT, client().right + range);
    const int page = static_cast<int>(scrollInfo(SB_HORZ).nPage);
    ASSERT_GT(page, 1);
    struct Case { WPARAM request; int hPos; };
    // Positions follow from one another and are held within 0 and 12: tracking to 40 stops at 12,
    // and a page left from 6 stops at 0 if the page is larger. SB_LEFT leaves the position at 12.
    const Case cases[] = {
        {SB_LINELEFT, 0},
        {SB_LINERIGHT, 1},
        {SB_PAGERIGHT, std::min(range, 1 + page)},
        {SB_PAGERIGHT, range},
        {SB_LINERIGHT, range},
        {SB_RIGHT, range},
        {MAKEWPARAM(SB_THUMBTRACK, 7), 7},
        {SB_LINELEFT, 6},
        {SB_PAGELEFT, std::max(0, 6 - page)},
        {MAKEWPARAM(SB_THUMBTRACK, 40), range},
        {SB_LEFT, range},
    };
    for (const Case& c : cases) {
        send(WM_HSCROLL, c.request);
        EXPECT_EQ(textLeft(0), home - c.hPos * charWidth) << "request " << LOWORD(c.request);
        // Windows lets nPos go no further than nMax - nPage + 1. With a page of 10 the thumb stops
        // at 12 - 10 + 1 = 3, while the text goes on to step 12. The outer max covers a page
        // larger than the range.
        EXPECT_EQ(scrollInfo(SB_HORZ).nPos, std::min(c.hPos, std::max(0, range - page + 1)));
    }
}

}  // namespace
