/*
 * Checks the navigator's two text helpers, which need no window: finding a caption's mnemonic and
 * recognising rich edit class names.
 */
#include "controls/navigation/navigation_text.h"

#include <gtest/gtest.h>

#include <string_view>

struct MnemonicCase {
    std::string_view caption;
    char mnemonic;
};

TEST(CaptionMnemonic, IsTheUpperCasedCharacterAfterTheFirstAmpersand)
{
    // A doubled ampersand is literal text and is skipped as a pair: in "&&&x" the third one marks
    // x, while "Fish && Chips" has no mnemonic and gives 0.
    const MnemonicCase cases[] = {
        {"&API's", 'A'},
        {"> &API's <", 'A'},
        {"&types", 'T'},
        {"Can&cel", 'C'},
        {"&1st", '1'},
        {"&a&b", 'A'},
        {"No marker", 0},
        {"", 0},
        {"Trailing&", 0},
        {"Save && &Quit", 'Q'},
        {"Fish && Chips", 0},
        {"&&&x", 'X'},
        {"&\xe4pfel", '\xe4'},  // only a to z change
        {"&{", '{'},
    };
    for (const MnemonicCase& c : cases) {
        EXPECT_EQ(captionMnemonic(c.caption), c.mnemonic) << c.caption;
    }
}

TEST(RichEditClass, IsRecognisedByItsFirstEightLettersInAnyCase)
{
    EXPECT_TRUE(isRichEditClass("RichEdit20a"));
    EXPECT_TRUE(isRichEditClass("RICHEDIT"));
    EXPECT_TRUE(isRichEditClass("richedit50w"));
    EXPECT_FALSE(isRichEditClass("RichEdi"));
    EXPECT_FALSE(isRichEditClass("EDIT"));
    EXPECT_FALSE(isRichEditClass(""));
    EXPECT_FALSE(isRichEditClass("RICHEDJT"));
}
