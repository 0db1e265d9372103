#include "controls/vlistbox/list_navigation.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "controls/vlistbox/line_offsets.h"

namespace {

TEST(Rounding, HalvesGoToEven) {
    // Plain rounding decides 100 / 13 = 7.69, which gives 8. Exact halves go to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4. The same holds below zero, where -2.5 gives -2 and
    // -3.5 gives -4.
    struct Case { std::int64_t numerator, denominator; std::int32_t expected; };
    const Case cases[] = {{100, 13, 8}, {97, 13, 7}, {26, 13, 2}, {0, 5, 0},  {1, 2, 0},   {3, 2, 2},
                          {5, 2, 2},    {7, 2, 4},   {13, 2, 6},  {15, 2, 8}, {-5, 2, -2}, {-7, 2, -4},
                          {-8, 3, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(roundedQuotient(c.numerator, c.denominator), c.expected) << c.numerator << "/" << c.denominator;
    }
}

TEST(Rounding, PageSizes) {
    EXPECT_EQ(pageLinesFor(100, 13), 8);
    EXPECT_EQ(pageLinesFor(97, 13), 7);
    // The vertical page may be 0, unlike the horizontal one, which is at least 1.
    EXPECT_EQ(pageLinesFor(0, 13), 0);
    struct Case { std::int32_t width, charWidth, expected; };
    // Half the width over charWidth - 1, rounded, never below one step.
    const Case cases[] = {{300, 1, 1}, {300, 0, 1}, {100, 2, 50}, {100, 6, 10}, {45, 4, 8},
                          {39, 4, 6},  {10, 8, 1},  {0, 7, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(horizontalPageFor(c.width, c.charWidth), c.expected) << c.width << " / " << c.charWidth;
    }
}

// 100 items, 10 rows.
ListView longList(std::int32_t sel, std::int32_t top) { return {99, sel, top, top + 9, 10}; }

// One table row: the state before, the step to apply and the expected result. The std::function
// takes both the lambdas with a fixed step count and functions such as movePageUp that need only
// the view. The name becomes part of the test name, so GoogleTest needs it to be unique and made
// of letters, digits or underscores.
struct MoveCase {
    const char* name;
    ListView view;
    std::function<ListMove(const ListView&)> move;
    std::int32_t selIndex, topIndex;
    ScrollUpdate scroll;
};

class Moves : public testing::TestWithParam<MoveCase> {};

TEST_P(Moves, SelectionAndView) {
    const MoveCase& c = GetParam();
    const ListMove move = c.move(c.view);
    EXPECT_EQ(move.selIndex, c.selIndex);
    EXPECT_EQ(move.topIndex, c.topIndex);
    EXPECT_EQ(move.scroll, c.scroll);
    // Holds for every row of the table, even for moves that change nothing, such as Up on item 0.
    EXPECT_TRUE(move.repaint);
}

const auto up = [](const ListView& v) { return moveUp(v, 1); };
const auto down = [](const ListView& v) { return moveDown(v, 1); };
// Three lines in one move. Without a selection the first line only lands on the top item, so from
// top 20 the result is 18 rather than 17.
const auto wheelUp = [](const ListView& v) { return moveUp(v, 3); };
const auto wheelDown = [](const ListView& v) { return moveDown(v, 3); };
// The largest step must not overflow when it is added to the selection. From item 5 it has to end
// at 99.
const auto hugeDown = [](const ListView& v) { return moveDown(v, INT32_MAX); };
const auto hugeUp = [](const ListView& v) { return moveUp(v, INT32_MAX); };
constexpr auto noBar = ScrollUpdate::none;
constexpr auto barInfo = ScrollUpdate::scrollInfo;
constexpr auto barPos = ScrollUpdate::scrollPos;

// With 10 rows, Down from 29 reaches 30 and the top becomes 30 - 9 = 21. Page Up from the first
// visible row goes back 9, from 20 to 11, so one row stays in view; Page Down from 29 goes to 38
// with top 29. A downward move that ends outside the view puts its target in the last row even
// when that makes the top negative: 6 - 9 = -3. End in a five-item list gives 4 - 9 = -5 in the
// same way.
INSTANTIATE_TEST_SUITE_P(
    KeyTable, Moves,
    testing::Values(MoveCase{"UpWithoutSelection", longList(-1, 20), up, 20, 20, noBar},
                    MoveCase{"DownWithoutSelection", longList(-1, 20), down, 20, 20, noBar},
                    MoveCase{"UpScrollsToFirstRow", longList(20, 20), up, 19, 19, barInfo},
                    MoveCase{"UpAtStart", longList(0, 0), up, 0, 0, noBar},
                    MoveCase{"DownScrollsToLastRow", longList(29, 20), down, 30, 21, barInfo},
                    MoveCase{"DownAtEnd", longList(99, 90), down, 99, 90, noBar},
                    MoveCase{"UpFromBelowView", longList(50, 20), up, 49, 49, barInfo},
                    MoveCase{"DownFromAboveView", longList(5, 20), down, 6, -3, barInfo},
                    MoveCase{"PageUpToFirstVisible", longList(25, 20), movePageUp, 20, 20, barPos},
                    MoveCase{"PageUpAgain", longList(20, 20), movePageUp, 11, 11, barPos},
                    MoveCase{"PageUpNearStart", longList(5, 5), movePageUp, 0, 0, barPos},
                    MoveCase{"PageUpWithoutSelection", longList(-1, 20), movePageUp, 20, 20, barPos},
                    MoveCase{"PageDownToLastVisible", longList(22, 20), movePageDown, 29, 20, noBar},
                    MoveCase{"PageDownAgain", longList(29, 20), movePageDown, 38, 29, barPos},
                    MoveCase{"PageDownAtEnd", longList(99, 90), movePageDown, 99, 90, noBar},
                    MoveCase{"PageDownWithoutSelection", longList(-1, 20), movePageDown, 29, 20, noBar},
                    MoveCase{"HomeFromAnywhere", longList(5, 3), moveHome, 0, 0, barPos},
                    MoveCase{"HomeWhenAtHome", longList(0, 0), moveHome, 0, 0, barPos},
                    MoveCase{"EndLongList", longList(5, 0), moveEnd, 99, 90, barPos},
                    MoveCase{"EndShortList", ListView{4, -1, 0, 4, 10}, moveEnd, 4, -5, barPos},
                    MoveCase{"WheelAwayWithoutSelection", longList(-1, 20), wheelUp, 18, 18, barInfo},
                    MoveCase{"WheelTowardWithoutSelection", longList(-1, 20), wheelDown, 22, 20, noBar},
                    MoveCase{"WheelHugeStepDown", longList(5, 0), hugeDown, 99, 90, barInfo},
                    MoveCase{"WheelHugeStepUp", longList(95, 90), hugeUp, 0, 0, barInfo}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST(SelectIntoView, ScrollsOnlyWhenOutOfView) {
    struct Case { ListView view; std::int32_t index, selIndex, topIndex; };
    // With 10 rows, item 50 goes to the last row with top 50 - 9 = 41. An empty list has -1 as its
    // last index, so even index 0 selects nothing.
    const Case cases[] = {
        {longList(-1, 20), 50, 50, 41},    // below: becomes the last row
        {longList(-1, 20), 5, 5, 5},       // above: becomes the first row
        {longList(-1, 20), 25, 25, 20},    // inside: no scrolling
        {longList(3, 20), 500, 99, 90},    // past the end: the last item
        {longList(25, 20), -4, -1, 20},    // negative: none, the view stays
        {ListView{-1, -1, 0, 0, 10}, 0, -1, 0},  // empty list
        {ListView{4, -1, 0, 4, 10}, 3, 3, 0},
    };
    for (const Case& c : cases) {
        const ListMove move = selectIntoView(c.view, c.index);
        EXPECT_EQ(move.selIndex, c.selIndex) << "index " << c.index;
        EXPECT_EQ(move.topIndex, c.topIndex) << "index " << c.index;
        // The scroll bar update is asked for even when neither the selection nor the top changes.
        EXPECT_EQ(move.scroll, ScrollUpdate::scrollInfo);
    }
}

TEST(ScrollBars, VerticalClampsToTheLastPage) {
    // 100 items in 20 rows, so the highest top is 80. The second argument of scrollVertically is a
    // distance from the current top, not a target.
    const ListView hundred{99, -1, 0, 19, 20};
    EXPECT_EQ(scrollVertically(hundred, 80).topIndex, 80);     // bottom: items 80 ... 99
    EXPECT_EQ(scrollVertically(hundred, 1000).topIndex, 80);
    // The top and the last visible item are separate fields, so both have to be moved for the view
    // to be consistent.
    ListView atBottom = hundred;
    atBottom.topIndex = 80;
    atBottom.lastVisible = 99;
    EXPECT_FALSE(scrollVertically(atBottom, 0).repaint);      // line-down there gives no delta
    EXPECT_FALSE(scrollVertically(hundred, -1).repaint);      // line-up at the top
    ListView near = hundred;
    near.topIndex = 3;
    EXPECT_EQ(scrollVertically(near, -5).topIndex, 0);
    EXPECT_EQ(scrollVertically(near, -5).selIndex, -1);       // the selection never moves
    // All five items fit into the ten rows, so there is nowhere to scroll, whether by a line or by
    // a page.
    const ListView fits{4, 2, 0, 4, 10};
    EXPECT_FALSE(scrollVertically(fits, 1).repaint);
    EXPECT_FALSE(scrollVertically(fits, 10).repaint);
}

TEST(ScrollBars, HorizontalDeltaStaysInRange) {
    struct Case { std::int32_t hPos, hMax, delta, expected; };
    // The result is the distance that can still be moved, not the new position: from 9 of 10 a
    // step of 5 leaves 1, and from 3 a step of -7 leaves -3. The two extreme values check that
    // adding the distance to the position does not overflow.
    const Case cases[] = {{0, 10, -1, 0}, {0, 10, 1, 1}, {9, 10, 5, 1}, {10, 10, 1, 0}, {3, 10, -7, -3},
                          {0, 0, 1, 0}, {0, 10, INT32_MAX, 10}, {5, 10, INT32_MIN, -5}};
    for (const Case& c : cases) {
        EXPECT_EQ(clampHorizontalDelta(c.hPos, c.hMax, c.delta), c.expected) << c.hPos << " " << c.delta;
    }
}

TEST(Drag, HitRows) {
    EXPECT_EQ(hitIndex(10, 0, 13), 10);
    // Row 38 / 13 = 2 below the top gives item 12. The result is not held to the list's end, which
    // is left to dragTo.
    EXPECT_EQ(hitIndex(10, 38, 13), 12);
    EXPECT_EQ(hitIndex(10, 65535, 13), 10 + 65535 / 13);
    // The second argument is the distance above the list. 39 pixels are three whole rows, so the
    // item is 10 - 1 - 3 = 6. A distance of 0 already means the item just above the top.
    EXPECT_EQ(hitAbove(10, 3 * 13, 13), 6);  // three rows above: topIndex - 4
    EXPECT_EQ(hitAbove(10, 0, 13), 9);
    EXPECT_EQ(hitAbove(10, -2, 13), 9);      // on the top border
}

TEST(Drag, SelectsAndScrolls) {
    struct Case { ListView view; std::int32_t hit, selIndex, topIndex; ScrollUpdate scroll; };
    // A hit above the view becomes the top, and one below it the last row: 25 - 9 = 16. Hits
    // outside the list are held to 0 and 99. Item 15 leaves the top alone but still asks for a bar
    // update, whereas the list that fits its page asks for none.
    const Case cases[] = {
        {longList(12, 10), 6, 6, 6, barInfo},
        {longList(12, 10), 25, 25, 16, barInfo},
        {longList(12, 10), -3, 0, 0, barInfo},
        {longList(12, 10), 500, 99, 90, barInfo},
        {longList(12, 10), 15, 15, 10, barInfo},
        {ListView{4, 1, 0, 4, 10}, 3, 3, 0, noBar},
    };
    for (const Case& c : cases) {
        const ListMove move = dragTo(c.view, c.hit);
        EXPECT_TRUE(move.repaint);
        EXPECT_EQ(move.selIndex, c.selIndex) << "hit " << c.hit;
        EXPECT_EQ(move.topIndex, c.topIndex) << "hit " << c.hit;
        EXPECT_EQ(move.scroll, c.scroll) << "hit " << c.hit;
    }
    // Dragging within the selected item needs no repaint. The same applies to hit 140, which is
    // held to 99, the item already selected.
    EXPECT_FALSE(dragTo(longList(12, 10), 12).repaint);
    EXPECT_FALSE(dragTo(longList(99, 90), 140).repaint);
}

TEST(TypeAhead, CyclesThroughItemsWithTheInitial) {
    const std::string text = "apple\r\nBanana\r\nberry\r\ncherry\r\n";
    LineIndex lines;
    struct Case { std::int32_t selIndex; char key; std::int32_t expected; };
    const Case cases[] = {{0, 'b', 1}, {1, 'b', 2}, {2, 'b', 1}, {2, 'B', 1}, {0, 'z', -1},
                          {-1, 'c', 3}, {3, 'a', 0}, {-1, 'A', 0}, {0, 'a', -1}, {3, 'c', -1}};
    for (const Case& c : cases) {
        const ListView view{3, c.selIndex, 0, 3, 10};
        EXPECT_EQ(findByInitial(text, lines, view, c.key), c.expected) << c.selIndex << " " << c.key;
    }
}

TEST(TypeAhead, OnlyAsciiLettersIgnoreCase) {
    const std::string text = "\xC4rger\r\n[x\r\n";
    LineIndex lines;
    const ListView view{1, -1, 0, 1, 10};
    EXPECT_EQ(findByInitial(text, lines, view, '\xE4'), -1);
    EXPECT_EQ(findByInitial(text, lines, view, '\xC4'), 0);
    EXPECT_EQ(findByInitial(text, lines, view, '{'), -1);
}

TEST(TypeAhead, EmptyAndMissingItemsNeverMatch) {
    const std::string text = "\r\nb\r\n";
    LineIndex lines;
    // The owner claims more items than the text holds.
    const ListView view{6, -1, 0, 6, 10};
    EXPECT_EQ(findByInitial(text, lines, view, '\r'), -1);
    EXPECT_EQ(findByInitial(text, lines, view, 'B'), 1);
    EXPECT_EQ(findByInitial(text, lines, view, '\0'), -1);
}

}  // namespace
