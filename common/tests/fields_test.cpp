/*
 * Checks field splitting, separator counting and the upper-casing of single characters with fixed
 * inputs. The splitting cases form one table run through a single loop, so a new case is one more
 * row.
 */
#include <gtest/gtest.h>

#include "common/fields.h"

namespace {

struct FieldCase {
    const char* text;
    char separator;
    // Counted from 1; the rows with 0 and -1 pin down that such a k gives an empty field.
    int k;
    const char* expected;
};

TEST(FieldRule, TakesTheTextBetweenSeparators)
{
    const FieldCase cases[] = {
        {"a|b|c", '|', 1, "a"},
        {"a|b|c", '|', 2, "b"},
        {"a|b|c", '|', 3, "c"},
        {"a|b|c", '|', 4, ""},   // beyond the last field
        {"abc", '|', 1, "abc"},  // no separator: the whole text
        {"abc", '|', 2, ""},
        {"", ',', 1, ""},
        {"x,,y", ',', 2, ""},    // two separators in a row
        {"x,", ',', 2, ""},      // trailing separator
        {",x", ',', 1, ""},
        {" a , b ", ',', 2, " b "},  // nothing trimmed
        {"hWnd.l", '.', 2, "l"},
        {"a.b.c", '.', 2, "b"},
        {"a|b", '|', 0, ""},
        {"a|b", '|', -1, ""},
    };
    for (const FieldCase& c : cases) {
        // EXPECT_EQ carries on after a mismatch, so one run reports all failing rows, each
        // identified by the streamed text.
        EXPECT_EQ(fieldOf(c.text, c.separator, c.k), c.expected)
            << "field " << c.k << " of \"" << c.text << "\" by '" << c.separator << "'";
    }
}

TEST(FieldRule, CountsSeparators)
{
    EXPECT_EQ(countOf("", ','), 0u);
    // Adjacent separators count separately: three commas here, hence four fields, the third one
    // empty.
    EXPECT_EQ(countOf("a,b,,c", ','), 3u);
}

TEST(AsciiUpper, ChangesOnlyAsciiLetters)
{
    EXPECT_EQ(asciiUpper('a'), 'A');
    EXPECT_EQ(asciiUpper('z'), 'Z');
    EXPECT_EQ(asciiUpper('A'), 'A');
    EXPECT_EQ(asciiUpper('_'), '_');
    EXPECT_EQ(asciiUpper('\xe4'), '\xe4');  // a-umlaut in Windows-1252 stays lower case
}

}  // namespace
