#pragma once
// Small text helpers of the catalogue check: splitting, trimming and whole numbers.

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

// Every field of text between separators, empty ones included.
std::vector<std::string_view> splitAll(std::string_view text, char separator);
// The lines of text without their line ends (LF or CR-LF).
std::vector<std::string_view> textLines(std::string_view text);
// Without leading and trailing blanks, tabs and CRs.
std::string_view trimmed(std::string_view text);

// The whole of text as a number of that base, or nothing.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text, int base = 10)
{
    Number value{};
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
