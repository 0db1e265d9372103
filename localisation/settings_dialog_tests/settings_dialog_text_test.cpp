/*
 * Pins down the exact texts and the name matching behind the settings window and the About box.
 * The functions under test take and return plain strings, so no window is created.
 */
#include <gtest/gtest.h>

#include "localisation/settings_dialog_text.h"

namespace {

TEST(SettingsDialogText, AboutTextHasItsFourLines)
{
    const std::string text = aboutBoxText();
    const std::string prefix = "\r\nKiv DAZ Ivudaz V1.6  \r\n";
    ASSERT_EQ(text.substr(0, prefix.size()), prefix);
    const std::string rest = text.substr(prefix.size());
    const std::size_t end = rest.find("\r\n");
    ASSERT_NE(end, std::string::npos);
    const std::string tagline = rest.substr(0, end);
    // 38 characters of text and three blanks; the check of index 37 below makes sure there is no
    // fourth blank.
    EXPECT_EQ(tagline.size(), 41u);
    EXPECT_EQ(tagline.substr(38), "   ");
    EXPECT_NE(tagline[37], ' ');
    EXPECT_EQ(rest.substr(end), "\r\n\r\n");
}

TEST(SettingsDialogText, AboutTitleFollowsTheCaption)
{
    EXPECT_EQ(aboutTitle("About"), "About Kiv DAZ Ivudaz");
    // The literal is split because "b" and "e" are hex digits and would be read as part of the
    // escape \xdc.
    EXPECT_EQ(aboutTitle("\xdc" "ber"), "\xdc" "ber Kiv DAZ Ivudaz");
    EXPECT_EQ(aboutTitle(""), " Kiv DAZ Ivudaz");
}

TEST(SettingsDialogText, LanguageIsTheNameBeforeTheFirstDot)
{
    // Covers a name with two dots, one with nothing before the dot, and one without a dot, which
    // comes back whole.
    const std::pair<const char*, const char*> cases[] = {
        {"German.lng", "German"},
        {"Deutsch.alt.lng", "Deutsch"},
        {".lng", ""},
        {"English.lng", "English"},
        {"Fran\xe7" "ais.lng", "Fran\xe7" "ais"},
        {"noextension", "noextension"},
    };
    for (const auto& [file, language] : cases) EXPECT_EQ(languageNameOf(file), language) << file;
}

TEST(SettingsDialogText, ActiveLanguageIsFoundByExactBytes)
{
    const std::vector<std::string> items = {"Deutsch", "english", "English", "English", "Fran\xe7" "ais"};
    // "english" at index 1 differs in case and is passed over; of the two equal entries the first,
    // index 2, is returned.
    EXPECT_EQ(indexOfLanguage(items, "English"), 2);
    EXPECT_EQ(indexOfLanguage(items, "Deutsch"), 0);
    EXPECT_EQ(indexOfLanguage(items, "deutsch"), -1);
    EXPECT_EQ(indexOfLanguage(items, "Fran\xc7" "ais"), -1);
    EXPECT_EQ(indexOfLanguage(items, ""), -1);
    EXPECT_EQ(indexOfLanguage({}, "English"), -1);
}

}  // namespace
