/*
 * Names and search text both pass through upperInto, so a plain byte search ignores ASCII case;
 * findEntries reuses one buffer for all names, while nameContains makes its own on each call.
 */
#include "copylist/name_search.h"

#include <algorithm>

#include "common/ascii_upper.h"

namespace {

// Upper-cases name into buffer, reusing its storage from one name to the next.
std::string_view upperInto(std::string& buffer, std::string_view name)
{
    buffer.resize(name.size());
    std::transform(name.begin(), name.end(), buffer.begin(), asciiUpper);
    // The view points into buffer, so it holds only until the next call with that buffer.
    return buffer;
}

}  // namespace

std::string asciiUpperCopy(std::string_view text)
{
    std::string upper;
    upperInto(upper, text);
    return upper;
}

bool nameContains(std::string_view name, std::string_view upperPattern)
{
    std::string buffer;
    return upperInto(buffer, name).find(upperPattern) != std::string_view::npos;
}

std::vector<std::int32_t> findEntries(const Catalogue& catalogue, std::string_view searchText)
{
    std::vector<std::int32_t> hits;
    const std::string pattern = asciiUpperCopy(searchText);
    // find reports an empty pattern at position 0, which would make every name a hit.
    if (pattern.empty()) return hits;
    std::string buffer;
    LineCursor names;
    for (std::int32_t i = 0; i < catalogue.entryCount; ++i) {
        if (upperInto(buffer, entryName(catalogue, i, names)).find(pattern) != std::string_view::npos) hits.push_back(i);
    }
    return hits;
}
