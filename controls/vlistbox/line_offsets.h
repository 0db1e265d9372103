#pragma once
// The table of item start offsets over an owner's CR-LF text; the text itself is never copied.

#include <cstdint>
#include <string_view>
#include <vector>

// One entry per CR-LF pair plus the leading 0; the last entry is where the text after the final
// CR LF starts (its end when the text ends with CR LF).
void buildLineOffsets(std::string_view text, std::vector<std::int32_t>& offsets);

// Item index up to the next CR LF or the end of the text; an index the table does not cover
// (a count larger than the text's lines) reads as empty.
std::string_view itemText(std::string_view text, const std::vector<std::int32_t>& offsets,
                          std::int32_t index);
