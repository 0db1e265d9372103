// Scans arbitrary preview lines: every coloured range must lie inside the visible part of the line.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalogue/preview_line_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const PreviewTables tables = makePreviewTables();
    const std::string_view copied(reinterpret_cast<const char*>(data), size);
    const std::string_view line = previewLineText(copied);
    if (line.size() > previewLineLimit || line.size() > copied.size()) std::abort();
    for (const PreviewRange& range : scanPreviewLine(line, tables)) {
        if (range.first > line.size() || range.length > line.size() - range.first) std::abort();
        if (range.colour >= previewColourCount) std::abort();
    }
    return 0;
}
