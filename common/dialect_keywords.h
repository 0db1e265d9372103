#pragma once
// The keywords of the BASIC dialect that the preview colours: the catalogue names nothing after
// them, so no member or parameter reads as one.

#include <cstddef>
#include <string_view>

#include "common/ascii_upper.h"

inline constexpr std::string_view dialectKeywords[] = {
    "$DEFINE", "ALIAS", "AS", "BYTE", "DECLARE", "DOUBLE", "DWORD", "END",
    "FUNCTION", "LIB", "LONG", "SHORT", "SINGLE", "STRING", "TYPE", "WORD",
};

// Whether a word is one of them in any letter case (ASCII only, as the dialect reads names).
inline bool isDialectKeywordWord(std::string_view word)
{
    for (std::string_view keyword : dialectKeywords) {
        if (keyword.size() != word.size()) continue;
        std::size_t i = 0;
        while (i < word.size() && asciiUpper(word[i]) == keyword[i]) ++i;
        if (i == word.size()) return true;
    }
    return false;
}
