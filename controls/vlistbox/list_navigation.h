#pragma once
// The arithmetic of the list's view and selection: rounding of the page sizes, the moves of the
// keys, the wheel, the scroll bars and drag selection, and the type-ahead search.

#include <cstdint>
#include <string_view>

#include "controls/vlistbox/line_offsets.h"

// numerator / denominator to the nearest integer, halves to even; denominator must be positive.
std::int32_t roundedQuotient(std::int64_t numerator, std::int64_t denominator);

// Rows of a client area: its height over the row height, rounded (a row cut at the bottom counts
// when more than half of it shows).
std::int32_t pageLinesFor(std::int32_t clientHeight, std::int32_t itemHeight);
// Horizontal page in scroll steps: half the width over (charWidth - 1), rounded, at least 1.
std::int32_t horizontalPageFor(std::int32_t width, std::int32_t charWidth);

struct ListView {
    std::int32_t lastIndex = -1;    // item count - 1
    std::int32_t selIndex = -1;     // -1 = none
    std::int32_t topIndex = 0;      // item in the first row
    std::int32_t lastVisible = 0;   // last item drawn by the latest paint
    std::int32_t pageLines = 0;     // rows of the client area
};

// The largest top index at which the last item still sits in the last row; <= 0 when all fit.
std::int32_t maxTopIndex(const ListView& view);

enum class ScrollUpdate { none, scrollInfo, scrollPos };

struct ListMove {
    std::int32_t selIndex = -1;
    std::int32_t topIndex = 0;
    ScrollUpdate scroll = ScrollUpdate::none;
    bool repaint = true;
};

// Up and Down arrows move by one item, the wheel by its line count; with no selection both
// start from the first visible row. Up brings the selection into the first row, Down into the last.
ListMove moveUp(const ListView& view, std::int32_t step);
ListMove moveDown(const ListView& view, std::int32_t step);
// The first Page Up goes to the first visible row, each further one a page less one row up.
ListMove movePageUp(const ListView& view);
ListMove movePageDown(const ListView& view);
ListMove moveHome(const ListView& view);
ListMove moveEnd(const ListView& view);

// Selects index (past the end: the last item; negative: none) and scrolls it into view, to the
// first row from above or the last row from below.
ListMove selectIntoView(const ListView& view, std::int32_t index);

// The view after a scroll-bar request of delta rows; repaint is false when nothing moves.
ListMove scrollVertically(const ListView& view, std::int32_t delta);
// A horizontal request of delta steps clamped so that 0 <= hPos + delta <= hMax.
std::int32_t clampHorizontalDelta(std::int32_t hPos, std::int32_t hMax, std::int32_t delta);

// The item under client y (a 16-bit unsigned coordinate); may lie past the last item.
std::int32_t hitIndex(std::int32_t topIndex, std::uint16_t y, std::int32_t itemHeight);
// The item a drag points at while the cursor is distance pixels above the window's top edge.
std::int32_t hitAbove(std::int32_t topIndex, std::int32_t distance, std::int32_t itemHeight);
// Drag selection onto hit, scrolling it into view; repaint is false when the selection stays.
ListMove dragTo(const ListView& view, std::int32_t hit);

// The next item after the selection whose first character matches key (ignoring the case of
// a-z), wrapping round to the start; the selected item is never a candidate. -1 when none.
std::int32_t findByInitial(std::string_view text, LineIndex& index, const ListView& view, char key);
