/*
 * Compares captured pictures of the list, pixel by pixel, to check the selection bar, the scrolled
 * rows and the background. The usual pattern is to take a picture, change one thing by message and
 * derive the expected second picture from the first, so no font shapes are stored. The focus is
 * moved to the parent beforehand to keep the focus rectangle out of the comparison.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "controls/vlistbox/tests/list_test_window.h"

namespace {

// The base SetUp has to run first, since the focus then goes to the parent window it provides.
class ListPaint : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        // Away from the list, so that no focus rectangle is drawn into the rows compared here.
        SetFocus(parent);
    }
};

// Each bit is set where the highlight colour has it or the pixel below lacks it. White therefore
// turns into the highlight colour and black into white. The mask clears the top byte, which the
// complement fills with ones.
COLORREF inverted(COLORREF under) {
    return (GetSysColor(COLOR_HIGHLIGHT) | ~under) & 0x00FFFFFF;
}

TEST_F(ListPaint, SelectedRowIsTheHighlightOverTheInvertedRow) {
    setItems(numberedItems(10));
    const Picture plain = picture();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // Row 2 must contain text, or the comparison would cover only background pixels.
    ASSERT_GT(pixelsUnlike(2, window), 0);
    send(VLBM_SETCURSEL, 2, 1);
    const Picture selected = picture();
    ASSERT_EQ(selected.pixels.size(), plain.pixels.size());
    int highlighted = 0;
    for (int y = 0; y < plain.height; ++y) {
        const bool inBar = y >= 2 * itemHeight && y < 3 * itemHeight;
        for (int x = 0; x < plain.width; ++x) {
            const COLORREF expected = inBar ? inverted(plain.at(x, y)) : plain.at(x, y);
            ASSERT_EQ(selected.at(x, y), expected) << x << "," << y;
            highlighted += inBar && plain.at(x, y) == window ? 1 : 0;
        }
    }
    // Most of the row is background, which turns into the highlight colour.
    EXPECT_GT(highlighted, plain.width * itemHeight / 2);
    // A point near the right edge and just under the row's top, expected to be clear of the short
    // text. It shows that the bar spans the width and is missing from row 5.
    EXPECT_EQ(selected.at(plain.width - 2, 2 * itemHeight + 1), inverted(window));
    EXPECT_EQ(selected.at(plain.width - 2, 5 * itemHeight + 1), window);
}

TEST_F(ListPaint, RowsShowTheItemsFromTheTopIndex) {
    setItems(numberedItems(100));
    const Picture first = picture();
    send(VLBM_SETTOPINDEX, 5, 1);
    const Picture scrolled = picture();
    for (int y = 0; y < itemHeight; ++y) {
        for (int x = 0; x < first.width; ++x) {
            ASSERT_EQ(scrolled.at(x, y), first.at(x, y + 5 * itemHeight)) << x << "," << y;
        }
    }
    // Guards against a pass on two blank rows, which would be equal as well.
    EXPECT_NE(pixelsUnlike(0, GetSysColor(COLOR_WINDOW)), 0);
}

TEST_F(ListPaint, SelectionOutsideTheViewDrawsNoBar) {
    setItems(numberedItems(100));
    const Picture plain = picture();
    send(VLBM_SETCURSEL, 60, 1);
    EXPECT_EQ(picture().pixels, plain.pixels);
    // Item 60 was below the view before. With top 70 it is above it, so both sides are covered.
    send(VLBM_SETTOPINDEX, 70, 1);
    const Picture below = picture();
    send(VLBM_SETCURSEL, static_cast<WPARAM>(-1), 1);
    EXPECT_EQ(picture().pixels, below.pixels);
}

TEST_F(ListPaint, ParentBrushPaintsTheBackgroundAndStaysTheParents) {
    const COLORREF green = RGB(0, 128, 0);
    HBRUSH brush = CreateSolidBrush(green);
    // Set before the list is painted, so that the first picture already uses it.
    log.listBrush = brush;
    setItems(numberedItems(3));
    send(VLBM_SETCURSEL, 1, 1);
    const Picture shot = picture();
    // Row 10 lies past the three items, so the brush has to fill the empty area too.
    EXPECT_EQ(shot.at(shot.width - 2, 10 * itemHeight), green);
    EXPECT_EQ(shot.at(shot.width - 2, itemHeight + 1), inverted(green));
    DestroyWindow(list);
    // The handle is dead after DestroyWindow and must not be used again.
    list = nullptr;
    // GetObjectType returns 0 for a handle that is no longer valid, so this shows that the list
    // did not delete the brush with itself.
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    DeleteObject(brush);
}

TEST_F(ListPaint, EmptyListDrawsOnlyTheBackground) {
    send(VLBM_REFRESH);
    const Picture shot = picture();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    for (const COLORREF p : shot.pixels) ASSERT_EQ(p, window);
}

}  // namespace
