/*
 * Splits one preview line into colour ranges, with no window involved. makePreviewTables supplies
 * the keywords and delimiters that scanPreviewLine looks up, and previewLineText drops the line
 * end and limits the length of a copied line. The scan runs once from left to right and puts the
 * plain range of the whole line first, so later ranges overlap it and their order matters.
 */
#include "catalogue/preview_line_scan.h"

#include "common/dialect_keywords.h"

namespace {

constexpr char stringQuote = '"';
constexpr char commentQuote = '\'';
constexpr std::string_view commentWord = "REM ";
constexpr std::string_view listSeparator = "\r\n";

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only a whole item matches, so AS is not found inside ALIAS. The comparison is case-sensitive and
// relies on the scan having upper-cased the word.
bool isKeyword(std::string_view word, std::string_view keywordList)
{
    while (!keywordList.empty()) {
        const std::size_t end = keywordList.find(listSeparator);
        const std::string_view item = keywordList.substr(0, end);
        if (item == word) return true;
        if (end == std::string_view::npos) break;
        keywordList.remove_prefix(end + listSeparator.size());
    }
    return false;
}

}  // namespace

PreviewTables makePreviewTables()
{
    PreviewTables tables;
    for (std::string_view word : dialectKeywords) {
        tables.keywords += word;
        tables.keywords += listSeparator;
    }
    tables.delimiters = " .:;()=-+><*/\\^,?%&!#[]";
    tables.colours = {0x000000, 0xFF00FF, 0x008000, 0xD050A0, 0x3070E0,
                      0xFF0000, 0xD0A040, 0x50A000, 0x8000FF, 0x000080};
    return tables;
}

std::string_view previewLineText(std::string_view copied)
{
    // The last line of the control has no paragraph mark; only a real one is dropped.
    if (!copied.empty() && copied.back() == '\n') copied.remove_suffix(1);
    if (!copied.empty() && copied.back() == '\r') copied.remove_suffix(1);
    return copied.substr(0, previewLineLimit);
}

std::vector<PreviewRange> scanPreviewLine(std::string_view line, const PreviewTables& tables)
{
    std::string text(line);
    for (char& c : text) c = upperAscii(c);
    // Trailing blanks get no range; cutting only the end leaves every offset valid for the
    // original line.
    const std::size_t kept = text.find_last_not_of(" \t");
    text.resize(kept == std::string::npos ? 0 : kept + 1);

    std::vector<PreviewRange> ranges;
    const std::size_t length = text.size();
    if (length == 0) return ranges;

    ranges.push_back({0, length, previewPlain});
    // Only at offset 0 and with its blank: a bare REM has lost that blank to the trimming and
    // stays plain.
    if (std::string_view(text).substr(0, commentWord.size()) == commentWord) {
        ranges.push_back({0, length, previewComment});
        return ranges;
    }

    bool stringOpen = false;
    std::size_t stringStart = 0;
    std::size_t pos = 0;
    while (pos < length) {
        const char c = text[pos];
        if (c == stringQuote) {
            // In X "TYPE" the quotes at 2 and 7 give start 2, length 6. A string never closed gets
            // no range, yet hides keywords and comment quotes after it.
            if (stringOpen) ranges.push_back({stringStart, pos - stringStart + 1, previewStringLiteral});
            else stringStart = pos;
            stringOpen = !stringOpen;
            ++pos;
        } else if (stringOpen || c == ' ') {
            ++pos;
        } else if (c == commentQuote) {
            ranges.push_back({pos, length - pos, previewComment});
            break;
        } else {
            // Quotes and tabs are not delimiters, so DON'T is one word and an apostrophe starts a
            // comment only where a word could start.
            const std::size_t delimiter = text.find_first_of(tables.delimiters, pos);
            const std::size_t end = delimiter == std::string::npos ? length : delimiter;
            if (end == pos) {
                ++pos;
                continue;
            }
            if (isKeyword(std::string_view(text).substr(pos, end - pos), tables.keywords))
                ranges.push_back({pos, end - pos, previewKeyword});
            pos = end;
        }
    }
    return ranges;
}
