/*
 * Checks the name search from the upper-casing through the match on one name to the hits in a
 * small catalogue. The expected hits are indexes, so they depend on the order of the lines parsed.
 */
#include <gtest/gtest.h>

#include "copylist/name_search.h"

namespace {

Catalogue catalogueOf(std::string_view text)
{
    Catalogue catalogue;
    parseCatalogueText(catalogue, text);
    return catalogue;
}

TEST(NameSearch, UpperCasesOnlyAsciiLetters)
{
    // The backquote and the brace are the direct neighbours of a and z in ASCII, so a range one
    // too wide at either end would change them.
    EXPECT_EQ(asciiUpperCopy("getWindow_9 z{}`"), "GETWINDOW_9 Z{}`");
    EXPECT_EQ(asciiUpperCopy("\xe4\xc4\xe9\xff"), "\xe4\xc4\xe9\xff");
}

TEST(NameSearch, MatchesAContiguousRunAnywhere)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool found;
    };
    // The patterns are upper-cased already, as nameContains upper-cases the name alone.
    const Case cases[] = {
        {"GetWindowTextA", "GETWINDOW", true},
        {"GetWindowTextA", "TEXTA", true},
        {"GetWindowTextA", "WINDOWSTEXT", false},
        {"GetWindowTextA", "GETWINDOWTEXTAB", false},
        {"a b", "A B", true},
        {"ab", "A ", false},
        {"A_B", "A_B", true},
        // Accented letters compare byte for byte: a-umlaut does not find A-umlaut.
        {"\xc4rger", "\xe4", false},
        {"\xe4rger", "\xe4RG", true},
    };
    for (const Case& c : cases) EXPECT_EQ(nameContains(c.name, c.pattern), c.found) << c.name << " / " << c.pattern;
}

TEST(NameSearch, FindsEveryHitInCatalogueOrder)
{
    const Catalogue catalogue = catalogueOf(
        "GetWindowTextA|user32,,hWnd.l\r\n"
        "SetWindowPos|user32,\r\n"
        "GetTickCount|kernel32,\r\n"
        "getwindowlong|first\r\n"
        "getwindowlong|second\r\n"
        "Get Window|blank\r\n");
    using Hits = std::vector<std::int32_t>;
    // Entries 3 and 4 share a name and both count; entry 5 has a blank between the words and does
    // not match.
    EXPECT_EQ(findEntries(catalogue, "getwindow"), (Hits{0, 3, 4}));
    EXPECT_EQ(findEntries(catalogue, "WINDOW"), (Hits{0, 1, 3, 4, 5}));
    EXPECT_EQ(findEntries(catalogue, "get "), (Hits{5}));
    EXPECT_EQ(findEntries(catalogue, "t"), (Hits{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(findEntries(catalogue, ""), Hits{});
    EXPECT_EQ(findEntries(catalogue, "nothing"), Hits{});
    // A catalogue that was never filled gives no hits.
    EXPECT_EQ(findEntries(Catalogue{}, "a"), Hits{});
}

}  // namespace
