#pragma once
// The scan of one preview line into coloured ranges, kept free of windows so it runs anywhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t previewColourCount = 10;
// At most this many characters of a line are coloured (a 256-byte line buffer).
constexpr std::size_t previewLineLimit = 255;

// Indexes into PreviewTables::colours.
enum PreviewColourIndex : std::uint8_t {
    previewPlain = 0,
    previewStringLiteral = 1,
    previewComment = 2,
    previewKeyword = 5,
};

struct PreviewTables {
    std::string keywords;    // CR-LF list of upper-case words
    std::string delimiters;  // characters that end a word
    std::array<std::uint32_t, previewColourCount> colours{};  // 0x00BBGGRR
};

// 0-based, in the characters of the line.
struct PreviewRange {
    std::size_t first = 0;
    std::size_t length = 0;
    PreviewColourIndex colour = previewPlain;
};

PreviewTables makePreviewTables();

// The line text in what the rich edit control copied: without its paragraph mark and at most
// previewLineLimit characters.
std::string_view previewLineText(std::string_view copied);

// Ranges to colour, in order (a later range overrides an earlier one); empty for a blank line,
// which must be left untouched.
std::vector<PreviewRange> scanPreviewLine(std::string_view line, const PreviewTables& tables);
