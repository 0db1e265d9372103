#include "controls/vlistbox/list_navigation.h"

#include <algorithm>

#include "controls/vlistbox/line_offsets.h"

namespace {

// Intermediate sums are 64-bit so that huge steps (a wheel setting, a page) cannot overflow.
std::int32_t clampToIndex(std::int64_t value, std::int64_t low, std::int64_t high) {
    // The lower bound is applied last, so it wins if the two bounds ever cross.
    return static_cast<std::int32_t>(std::max(low, std::min(value, high)));
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// upperKey must already be in upper case; only the item's side is converted here.
bool startsWith(std::string_view item, char upperKey) {
    return !item.empty() && upperAscii(item.front()) == upperKey;
}

ListMove unchanged(const ListView& view) {
    return {view.selIndex, view.topIndex, ScrollUpdate::none, false};
}

}  // namespace

// Rounds the magnitude and puts the sign back afterwards, so negative values mirror positive ones.
// Comparing twice the remainder with the denominator avoids fractions: 5 / 2 is a tie on the even
// 2 and stays 2, while 7 / 2 is a tie on the odd 3 and becomes 4.
std::int32_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    const bool negative = numerator < 0;
    const std::int64_t magnitude = negative ? -numerator : numerator;
    std::int64_t quotient = magnitude / denominator;
    const std::int64_t twiceRemainder = 2 * (magnitude % denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0)) {
        ++quotient;
    }
    return static_cast<std::int32_t>(negative ? -quotient : quotient);
}

// itemHeight must be positive. With rows of 16 pixels, a height of 328 is a tie and gives 20, and
// 329 gives 21.
std::int32_t pageLinesFor(std::int32_t clientHeight, std::int32_t itemHeight) {
    return roundedQuotient(clientHeight, itemHeight);
}

std::int32_t horizontalPageFor(std::int32_t width, std::int32_t charWidth) {
    const std::int64_t divisor = static_cast<std::int64_t>(charWidth) - 1;
    // A font one pixel wide would divide by zero: its page is the minimum.
    if (divisor <= 0) return 1;
    // For a width of 320 and a charWidth of 8 this is 320 / 14, rounded to 23.
    return std::max(1, roundedQuotient(width, 2 * divisor));
}

// With 100 items and 20 rows this is 99 - 20 + 1 = 80; with 5 items it is -15.
std::int32_t maxTopIndex(const ListView& view) {
    return clampToIndex(static_cast<std::int64_t>(view.lastIndex) - view.pageLines + 1, INT32_MIN,
                        INT32_MAX);
}

ListMove moveUp(const ListView& view, std::int32_t step) {
    ListMove move{view.selIndex, view.topIndex, ScrollUpdate::none, true};
    // Without a selection the start is one below the top row, so a step of 1 lands exactly on it.
    std::int64_t sel = view.selIndex == -1 ? static_cast<std::int64_t>(view.topIndex) + 1 : view.selIndex;
    move.selIndex = clampToIndex(sel - step, 0, INT32_MAX);
    if (move.selIndex < view.topIndex || move.selIndex > view.lastVisible) {
        // The new selection becomes the first row, but not so far down that the last page would be
        // left partly empty.
        move.topIndex = std::min(move.selIndex, maxTopIndex(view));
        move.scroll = ScrollUpdate::scrollInfo;
    }
    return move;
}

ListMove moveDown(const ListView& view, std::int32_t step) {
    ListMove move{view.selIndex, view.topIndex, ScrollUpdate::none, true};
    // The mirror of moveUp: starting one above the top row makes a step of 1 land on it.
    std::int64_t sel = view.selIndex == -1 ? static_cast<std::int64_t>(view.topIndex) - 1 : view.selIndex;
    move.selIndex = clampToIndex(sel + step, INT32_MIN, view.lastIndex);
    if (move.selIndex > view.lastVisible || move.selIndex < view.topIndex) {
        // Puts the selection in the last row: item 31 with 20 rows gives top 12, and item 11 gives
        // -8.
        move.topIndex = clampToIndex(
            static_cast<std::int64_t>(std::min(move.selIndex, view.lastIndex)) - view.pageLines + 1,
            INT32_MIN, INT32_MAX);
        move.scroll = ScrollUpdate::scrollInfo;
    }
    return move;
}

ListMove movePageUp(const ListView& view) {
    ListMove move{view.selIndex, view.topIndex, ScrollUpdate::none, true};
    // -1 never equals a top index of 0 or more, so without a selection the first press goes to the
    // top row.
    if (view.selIndex == view.topIndex) {
        move.selIndex = clampToIndex(static_cast<std::int64_t>(view.selIndex) - view.pageLines + 1, 0,
                                     INT32_MAX);
    } else {
        move.selIndex = view.topIndex;
    }
    if (move.selIndex <= view.topIndex) {
        move.topIndex = move.selIndex;
        move.scroll = ScrollUpdate::scrollPos;
    }
    return move;
}

ListMove movePageDown(const ListView& view) {
    ListMove move{view.selIndex, view.topIndex, ScrollUpdate::none, true};
    if (view.selIndex == view.lastVisible) {
        // One row of overlap is kept: from 19 with 20 rows the selection goes to 38 and the top to
        // 19, the former last row.
        move.selIndex = clampToIndex(static_cast<std::int64_t>(view.selIndex) + view.pageLines - 1,
                                     INT32_MIN, view.lastIndex);
    } else {
        move.selIndex = view.lastVisible;
    }
    if (move.selIndex > view.lastVisible) {
        move.topIndex = clampToIndex(
            static_cast<std::int64_t>(std::min(move.selIndex, view.lastIndex)) - view.pageLines + 1,
            INT32_MIN, INT32_MAX);
        move.scroll = ScrollUpdate::scrollPos;
    }
    return move;
}

ListMove moveHome(const ListView&) { return {0, 0, ScrollUpdate::scrollPos, true}; }

// On an empty list lastIndex is -1, which is also the value for no selection.
ListMove moveEnd(const ListView& view) {
    return {view.lastIndex, maxTopIndex(view), ScrollUpdate::scrollPos, true};
}

ListMove selectIntoView(const ListView& view, std::int32_t index) {
    ListMove move{-1, view.topIndex, ScrollUpdate::scrollInfo, true};
    if (index < 0) return move;
    move.selIndex = std::min(index, view.lastIndex);
    // An empty list keeps no selection and its view stays where it is.
    if (move.selIndex < 0) return move;
    // The view is measured from topIndex and pageLines, not lastVisible, so the result does not
    // depend on a paint having happened since the last change.
    if (move.selIndex < view.topIndex) {
        move.topIndex = move.selIndex;
    } else if (static_cast<std::int64_t>(move.selIndex) >
               static_cast<std::int64_t>(view.topIndex) + view.pageLines - 1) {
        move.topIndex = std::min(move.selIndex - view.pageLines + 1, maxTopIndex(view));
    }
    return move;
}

ListMove scrollVertically(const ListView& view, std::int32_t delta) {
    const std::int32_t maxTop = maxTopIndex(view);
    const std::int64_t clamped = std::max<std::int64_t>(-static_cast<std::int64_t>(view.topIndex),
                                                        std::min(delta, maxTop));
    // When all items fit, maxTop is 0 or less and the request is dropped here.
    if (clamped == 0 || view.topIndex > maxTop) return unchanged(view);
    ListMove move{view.selIndex, view.topIndex, ScrollUpdate::scrollInfo, true};
    move.topIndex = clampToIndex(view.topIndex + clamped, INT32_MIN, maxTop);
    return move;
}

// A position already past hMax is pulled back even by a delta of 0: hPos 10 with hMax 5 gives -5.
std::int32_t clampHorizontalDelta(std::int32_t hPos, std::int32_t hMax, std::int32_t delta) {
    const std::int64_t upper = static_cast<std::int64_t>(hMax) - hPos;
    return clampToIndex(std::max<std::int64_t>(-static_cast<std::int64_t>(hPos), std::min<std::int64_t>(delta, upper)),
                        INT32_MIN, INT32_MAX);
}

std::int32_t hitIndex(std::int32_t topIndex, std::uint16_t y, std::int32_t itemHeight) {
    return topIndex + y / itemHeight;
}

// The extra 1 makes even a distance of 0 mean the row above the top one. From top 20, 48 pixels
// with rows of 16 give 20 - (3 + 1) = 16.
std::int32_t hitAbove(std::int32_t topIndex, std::int32_t distance, std::int32_t itemHeight) {
    return topIndex - (distance / itemHeight + 1);
}

ListMove dragTo(const ListView& view, std::int32_t hit) {
    // hitIndex and hitAbove can both point outside the list, so the bounds are applied here.
    hit = std::max(0, std::min(hit, view.lastIndex));
    if (hit == view.selIndex) return unchanged(view);
    ListMove move{hit, view.topIndex, ScrollUpdate::none, true};
    if (hit > view.lastVisible) move.topIndex = hit - view.pageLines + 1;
    // Tests the top index just computed, not the old one: with a page of 0 rows the line above
    // gives hit + 1, and this brings it back to hit.
    if (hit < move.topIndex) move.topIndex = hit;
    if (view.lastIndex > view.pageLines - 1) move.scroll = ScrollUpdate::scrollInfo;
    return move;
}

std::int32_t findByInitial(std::string_view text, LineIndex& index, const ListView& view, char key) {
    const char upperKey = upperAscii(key);
    for (std::int32_t i = view.selIndex + 1; i <= view.lastIndex; ++i) {
        if (startsWith(itemText(text, index, i), upperKey)) return i;
    }
    for (std::int32_t i = 0; i < view.selIndex; ++i) {
        if (startsWith(itemText(text, index, i), upperKey)) return i;
    }
    return -1;
}
