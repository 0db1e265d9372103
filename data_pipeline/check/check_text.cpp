/*
 * Cuts text into views that point into the caller's buffer, so that buffer must outlive the
 * results.
 */
#include "data_pipeline/check/check_text.h"

std::vector<std::string_view> splitAll(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t next = text.find(separator, start);
        parts.push_back(text.substr(start, next == std::string_view::npos ? next : next - start));
        if (next == std::string_view::npos) return parts;
        start = next + 1;
    }
}

// A text that ends in LF gives a last empty line: "a\r\nb\n" becomes "a", "b" and "". Only one CR
// is removed from each line.
std::vector<std::string_view> textLines(std::string_view text)
{
    std::vector<std::string_view> lines = splitAll(text, '\n');
    for (std::string_view& line : lines) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    return lines;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}
