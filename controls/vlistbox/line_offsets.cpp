#include "controls/vlistbox/line_offsets.h"

#include <cstring>

namespace {

constexpr std::size_t lineBreakLength = 2;

}  // namespace

void buildLineOffsets(std::string_view text, std::vector<std::int32_t>& offsets) {
    offsets.clear();
    offsets.push_back(0);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    // memchr for the CR keeps this one fast pass even over millions of lines.
    while (p < end) {
        const void* found = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
        if (found == nullptr) break;
        const char* cr = static_cast<const char*>(found);
        if (cr + 1 < end && cr[1] == '\n') {
            p = cr + lineBreakLength;
            offsets.push_back(static_cast<std::int32_t>(p - begin));
        } else {
            p = cr + 1;
        }
    }
}

std::string_view itemText(std::string_view text, const std::vector<std::int32_t>& offsets,
                          std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= offsets.size()) return {};
    const auto start = static_cast<std::size_t>(offsets[static_cast<std::size_t>(index)]);
    if (start >= text.size()) return {};
    const auto next = static_cast<std::size_t>(index) + 1;
    if (next < offsets.size()) {
        return text.substr(start, static_cast<std::size_t>(offsets[next]) - lineBreakLength - start);
    }
    // The last table entry has no CR LF after it: the item runs to the end of the text.
    return text.substr(start);
}
