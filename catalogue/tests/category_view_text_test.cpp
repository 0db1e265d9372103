/*
 * Tests the texts and the prefix search of a category view: button captions, counters, letter case
 * and the first matching entry.
 */
#include "catalogue/category_view_text.h"

#include <gtest/gtest.h>

namespace {

TEST(CategoryButtonText, MarksOnlyTheCurrentCategoryAndKeepsTheMnemonic)
{
    EXPECT_EQ(categoryButtonText("C&onstants", true), "> C&onstants <");
    EXPECT_EQ(categoryButtonText("&Types", false), "&Types");
    // An empty caption still gets both markers, each with its own blank, hence two blanks between
    // them.
    EXPECT_EQ(categoryButtonText("", true), ">  <");
}

TEST(CounterText, PlainDecimalCount)
{
    EXPECT_EQ(counterText("Constants", 1024), "Constants (1024)");
    EXPECT_EQ(counterText("Api's", 0), "Api's (0)");
    EXPECT_EQ(counterText("Types", 50000), "Types (50000)");
}

TEST(StartsWithIgnoringCase, ComparesOnlyAsciiLettersWithoutCase)
{
    struct Case {
        const char* name;
        const char* prefix;
        bool matches;
    };
    // The bytes E4 and C4 are one letter in two cases in Latin-1, yet do not match, since only a
    // to z are folded.
    const Case cases[] = {
        {"CreateWindowExA", "cre", true},  {"CREATE_NEW", "Cre", true},  {"create", "CREATE", true},
        {"CR", "CRE", false},              {"ACreate", "cre", false},    {"anything", "", true},
        {"\xe4pfel", "\xc4", false},       {"MAX_PATH", "max_", true},   {"X 1", "x ", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startsWithIgnoringCase(c.name, c.prefix), c.matches) << c.name << " / " << c.prefix;
    }
}

TEST(FirstEntryWithPrefix, FindsTheFirstMatchInFileOrder)
{
    Catalogue catalogue;
    parseCatalogueText(catalogue, "BM_CLICK|245\r\nCREATE_NEW|1\r\nCreateFile|x\r\nCR|2\r\n");
    EXPECT_EQ(firstEntryWithPrefix(catalogue, "cre"), 1);
    EXPECT_EQ(firstEntryWithPrefix(catalogue, "createf"), 2);
    // CREATE_NEW at 1 comes before the exact name CR at 3, so file order decides, not the closer
    // match.
    EXPECT_EQ(firstEntryWithPrefix(catalogue, "CR"), 1);
    EXPECT_EQ(firstEntryWithPrefix(catalogue, ""), 0);
    EXPECT_EQ(firstEntryWithPrefix(catalogue, "zzz"), -1);

    Catalogue empty;
    EXPECT_EQ(firstEntryWithPrefix(empty, ""), -1);
}

}  // namespace
