/*
 * Applies the ranges found by the line scan to a rich edit control through window messages. A
 * line's text is fetched and scanned with the shared tables, then one range after another is
 * selected and coloured. The tables must be built first, and the library loaded before a control
 * of its class is created. The control's selection ends up on the last range coloured.
 */
#include "catalogue/preview_highlighter.h"

#include <richedit.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "catalogue/preview_line_scan.h"

namespace {

constexpr std::size_t lineBufferSize = previewLineLimit + 1;
// SCF_WORD would widen the range to whole words with their trailing blanks.
constexpr WPARAM formatSelection = SCF_SELECTION;
constexpr const char* richEditLibraryName = "\\RICHED20.DLL";

static_assert(sizeof(CHARFORMATA) == 60, "the ANSI character format record");

PreviewTables previewTables;

void colourRange(HWND edit, LONG lineStart, const PreviewRange& range, CHARFORMATA& format)
{
    CHARRANGE selection;
    // Ranges count from the start of the line, the control from the start of its text: with
    // lineStart 100, range {3, 2} selects 103 up to but not including 105.
    selection.cpMin = lineStart + static_cast<LONG>(range.first);
    selection.cpMax = selection.cpMin + static_cast<LONG>(range.length);
    SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    format.crTextColor = previewTables.colours[range.colour];
    SendMessageA(edit, EM_SETCHARFORMAT, formatSelection, reinterpret_cast<LPARAM>(&format));
}

}  // namespace

bool loadRichEditLibrary()
{
    // Only the system's own copy, never a DLL of that name from the program or current folder.
    std::array<char, MAX_PATH> folder{};
    const UINT length = GetSystemDirectoryA(folder.data(), static_cast<UINT>(folder.size()));
    // On success the length excludes the terminator; a buffer that is too small yields the needed
    // size instead, which the second test catches.
    if (length == 0 || length >= folder.size()) return false;
    const std::string path = std::string(folder.data(), length) + richEditLibraryName;
    return LoadLibraryA(path.c_str()) != nullptr;
}

void buildPreviewTables()
{
    previewTables = makePreviewTables();
}

void colourPreviewLine(HWND previewEdit, int line)
{
    // EM_GETLINE takes the buffer size in the buffer's first word and copies no terminator.
    std::array<char, lineBufferSize> buffer{};
    const WORD bufferSize = static_cast<WORD>(buffer.size());
    std::memcpy(buffer.data(), &bufferSize, sizeof(bufferSize));
    const LRESULT copied = SendMessageA(previewEdit, EM_GETLINE, static_cast<WPARAM>(line),
                                        reinterpret_cast<LPARAM>(buffer.data()));
    // With nothing copied the buffer still holds the size word, and the length 0 keeps that from
    // being scanned as text.
    const std::size_t copiedLength =
        copied > 0 ? std::min(static_cast<std::size_t>(copied), buffer.size()) : 0;

    const std::string_view text = previewLineText(std::string_view(buffer.data(), copiedLength));
    const auto ranges = scanPreviewLine(text, previewTables);
    if (ranges.empty()) return;

    SendMessageA(previewEdit, WM_SETREDRAW, FALSE, 0);
    const LONG lineStart = static_cast<LONG>(SendMessageA(previewEdit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    CHARFORMATA format{};
    format.cbSize = sizeof(format);
    // Only the colour is marked as valid, so font, size and bold stay as they were.
    format.dwMask = CFM_COLOR;
    for (const PreviewRange& range : ranges) colourRange(previewEdit, lineStart, range, format);
}
