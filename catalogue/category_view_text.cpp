/*
 * Builds captions as new strings and finds the type-ahead entry by a linear pass over the names,
 * comparing byte by byte with both sides upper-cased.
 */
#include "catalogue/category_view_text.h"

#include "common/ascii_upper.h"

std::string categoryButtonText(std::string_view caption, bool current)
{
    if (!current) {
        return std::string(caption);
    }
    std::string text = "> ";
    text += caption;
    text += " <";
    return text;
}

std::string counterText(std::string_view caption, std::int32_t count)
{
    std::string text(caption);
    text += " (";
    text += std::to_string(count);
    text += ")";
    return text;
}

bool startsWithIgnoringCase(std::string_view name, std::string_view prefix)
{
    // Keeps name[i] in range for the whole loop below.
    if (name.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (asciiUpper(name[i]) != asciiUpper(prefix[i])) {
            return false;
        }
    }
    return true;
}

std::int32_t firstEntryWithPrefix(const Catalogue& catalogue, std::string_view prefix)
{
    // One cursor serves the whole pass, so each name is read on from the one before instead of
    // from a noted line start.
    LineCursor names;
    for (std::int32_t i = 0; i < catalogue.entryCount; ++i) {
        if (startsWithIgnoringCase(entryName(catalogue, i, names), prefix)) {
            return i;
        }
    }
    return -1;
}
