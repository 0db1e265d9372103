/*
 * Reads separated lists in place: fields are numbered from 1 and returned as views into the
 * caller's text, which must outlive them.
 */
#include "common/fields.h"

#include <algorithm>

std::string_view fieldOf(std::string_view text, char separator, int k)
{
    if (k < 1) return {};
    std::size_t start = 0;
    for (int skipped = 1; skipped < k; ++skipped) {
        const std::size_t next = text.find(separator, start);
        if (next == std::string_view::npos) return {};
        start = next + 1;
    }
    // For a||c and k = 2, start and end are both 2, giving an empty field.
    const std::size_t end = text.find(separator, start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::size_t countOf(std::string_view text, char separator)
{
    // One less than the number of fields.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), separator));
}
