#include "controls/vlistbox/line_offsets.h"

#include "common/byte_scan.h"

namespace {

constexpr std::size_t lineBreakLength = 2;
constexpr std::size_t crBatch = 1024;

}  // namespace

void buildLineOffsets(std::string_view text, std::vector<std::int32_t>& offsets) {
    offsets.clear();
    offsets.push_back(0);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // The CRs are found a batch at a time, many bytes per step; only those before an LF end a line.
    std::uint32_t carriageReturns[crBatch];
    for (const char* p = begin; p < end;) {
        const ByteStops batch = collectByteStops(p, end, '\r', '\r', carriageReturns, crBatch);
        for (std::size_t i = 0; i < batch.count; ++i) {
            const char* const cr = p + carriageReturns[i];
            if (cr + 1 < end && cr[1] == '\n') offsets.push_back(static_cast<std::int32_t>(cr + lineBreakLength - begin));
        }
        p = batch.scannedTo;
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
