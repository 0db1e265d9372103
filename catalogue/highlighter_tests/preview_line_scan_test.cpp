/*
 * Checks how a preview line is split into coloured ranges, without a window or control. A line is
 * scanned against freshly built tables, the ranges are painted in order over a string of dashes,
 * and the result is compared with an expected pattern. Other tests read the ranges, the tables or
 * the cut line text directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "catalogue/highlighter_tests/preview_cases.h"
#include "catalogue/preview_line_scan.h"

namespace {

// One letter per character after all ranges are applied, as in previewCases.
std::string colourPattern(std::string_view line, const PreviewTables& tables)
{
    // A dash marks a character that no range covers, such as a trailing blank, which the scan
    // trims before it makes the plain range.
    std::string pattern(line.size(), '-');
    for (const PreviewRange& range : scanPreviewLine(line, tables)) {
        EXPECT_LE(range.first + range.length, line.size());
        const char letter = range.colour == previewKeyword         ? 'K'
                            : range.colour == previewStringLiteral ? 'S'
                            : range.colour == previewComment       ? 'C'
                                                                   : '.';
        // Replaces with equal length, so positions stay valid and a later range overwrites an
        // earlier one, as it does in the control.
        pattern.replace(range.first, range.length, range.length, letter);
    }
    return pattern;
}

TEST(PreviewLineScan, ColoursEachCase)
{
    const PreviewTables tables = makePreviewTables();
    for (const PreviewCase& c : previewCases) {
        EXPECT_EQ(colourPattern(c.line, tables), c.pattern) << "line: [" << c.line << "]";
    }
}

TEST(PreviewLineScan, PlainRangeComesFirst)
{
    const PreviewTables tables = makePreviewTables();
    const auto ranges = scanPreviewLine("AS x", tables);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].colour, previewPlain);
    EXPECT_EQ(ranges[0].first, 0u);
    EXPECT_EQ(ranges[0].length, 4u);
    EXPECT_EQ(ranges[1].colour, previewKeyword);
}

TEST(PreviewLineScan, TablesHoldTheKeywordsDelimitersAndColours)
{
    const PreviewTables tables = makePreviewTables();
    EXPECT_EQ(tables.keywords.substr(0, 16), "$DEFINE\r\nALIAS\r\n");
    // Sixteen words with two separator bytes each give 32, and their 79 characters bring the list
    // to 111 bytes.
    EXPECT_EQ(tables.keywords.size(), 16u * 2 + std::string_view("$DEFINEALIASASBYTEDECLAREDOUBLEDWORDEND"
                                                                 "FUNCTIONLIBLONGSHORTSINGLESTRINGTYPEWORD")
                                                    .size());
    EXPECT_EQ(tables.delimiters.size(), 23u);
    // A $ or _ belongs to the word, so $DEFINE can match as a whole and END_X does not match END.
    EXPECT_EQ(tables.delimiters.find_first_of("\"'$_"), std::string::npos);
    EXPECT_EQ(tables.colours[previewStringLiteral], 0xFF00FFu);
    EXPECT_EQ(tables.colours[previewComment], 0x008000u);
    EXPECT_EQ(tables.colours[previewKeyword], 0xFF0000u);
}

TEST(PreviewLineScan, EveryDelimiterEndsAWord)
{
    const PreviewTables tables = makePreviewTables();
    for (char delimiter : tables.delimiters) {
        const std::string line = std::string("AS") + delimiter + "AS";
        EXPECT_EQ(colourPattern(line, tables), "KK.KK") << "delimiter [" << delimiter << "]";
    }
}

struct TextCase {
    std::string copied;
    std::string text;
};

TEST(PreviewLineScan, LineTextDropsTheParagraphMarkAndStaysWithinTheLimit)
{
    const std::string longLine(300, 'x');
    const TextCase cases[] = {
        {"AS\r", "AS"},
        {"AS\r\n", "AS"},
        {"AS", "AS"},
        {"\r", ""},
        {"", ""},
        {longLine.substr(0, 256), longLine.substr(0, previewLineLimit)},
        {longLine.substr(0, 255) + "\r", longLine.substr(0, 255)},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(previewLineText(c.copied), c.text) << "copied length " << c.copied.size();
    }
}

TEST(PreviewLineScan, LongLineColouredOnlyWithinTheLimit)
{
    const PreviewTables tables = makePreviewTables();
    // 253 blanks and AS fill the 255 characters exactly, so TYPE is cut off and the pattern ends
    // in one plain blank and two keyword letters.
    const std::string line = std::string(previewLineLimit - 2, ' ') + "AS TYPE";
    const std::string pattern = colourPattern(previewLineText(line), tables);
    ASSERT_EQ(pattern.size(), previewLineLimit);
    EXPECT_EQ(pattern.substr(previewLineLimit - 3), ".KK");
}

}  // namespace
