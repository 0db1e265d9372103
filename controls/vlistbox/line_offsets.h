#pragma once
// The table of item start offsets over an owner's CR-LF text; the text itself is never copied.
// The table is found only as far as items are read: a list shows the first page of a long text
// long before anyone scrolls to its end, and a new text costs nothing until it is drawn.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct LineIndex {
    // 0, then the start after every CR LF found so far; complete, one entry per CR-LF pair plus the
    // leading 0, the last entry is where the text after the final CR LF starts (its end when the
    // text ends with CR LF).
    std::vector<std::int32_t> offsets{0};
    std::size_t scannedTo = 0;  // bytes of the text searched for line ends
};

// Forgets the table of an earlier text; nothing of the new one is searched yet.
void resetLineIndex(LineIndex& index);

// The whole table of the text.
void completeLineIndex(std::string_view text, LineIndex& index);

// Item index up to the next CR LF or the end of the text, finding line ends up to it first; an
// index the complete table does not cover (a count larger than the text's lines) reads as empty.
std::string_view itemText(std::string_view text, LineIndex& index, std::int32_t item);
