#include "controls/vlistbox/line_offsets.h"

#include "common/byte_scan.h"

namespace {

constexpr std::size_t lineBreakLength = 2;
constexpr std::size_t crBatch = 1024;

bool complete(std::string_view text, const LineIndex& index) {
    return index.scannedTo >= text.size();
}

// Searches the next stretch of the text, up to crBatch CRs; only those before an LF end a line.
void scanOnce(std::string_view text, LineIndex& index) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* const from = begin + index.scannedTo;
    std::uint32_t carriageReturns[crBatch];
    const ByteStops batch = collectByteStops(from, end, '\r', '\r', carriageReturns, crBatch);
    for (std::size_t i = 0; i < batch.count; ++i) {
        const char* const cr = from + carriageReturns[i];
        if (cr + 1 < end && cr[1] == '\n') {
            index.offsets.push_back(static_cast<std::int32_t>(cr + lineBreakLength - begin));
        }
    }
    index.scannedTo = static_cast<std::size_t>(batch.scannedTo - begin);
}

}  // namespace

void resetLineIndex(LineIndex& index) {
    index.offsets.clear();
    index.offsets.push_back(0);
    index.scannedTo = 0;
}

void completeLineIndex(std::string_view text, LineIndex& index) {
    while (!complete(text, index)) scanOnce(text, index);
}

std::string_view itemText(std::string_view text, LineIndex& index, std::int32_t item) {
    if (item < 0) return {};
    const auto next = static_cast<std::size_t>(item) + 1;
    // The item's end is the next item's start, or the end of the text once every line end is known.
    while (index.offsets.size() <= next && !complete(text, index)) scanOnce(text, index);
    const std::vector<std::int32_t>& offsets = index.offsets;
    if (static_cast<std::size_t>(item) >= offsets.size()) return {};
    const auto start = static_cast<std::size_t>(offsets[static_cast<std::size_t>(item)]);
    if (start >= text.size()) return {};
    if (next < offsets.size()) {
        return text.substr(start, static_cast<std::size_t>(offsets[next]) - lineBreakLength - start);
    }
    // The last table entry has no CR LF after it: the item runs to the end of the text.
    return text.substr(start);
}
