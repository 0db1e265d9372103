/*
 * Calls the settings and language functions inside the test process, on real files in a fresh
 * folder. These functions share global state (the paths, window values, active language and loaded
 * table), so SetUp resets it before each test. A test then writes a file, calls the functions and
 * compares globals, results or the file's text.
 */
#include "localisation/settings_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "localisation/caption_lookup.h"
#include "localisation/language_table.h"
#include "shell/dynamic_binding.h"
#include "shell/program_folder.h"
#include "shell/start_up.h"
#include "tests/driver/driver.h"

namespace {

// Points the program's folder and settings path at a fresh folder for each test.
class SettingsFileTest : public ::testing::Test {
protected:
    AppFolder folder{Fixture::ExecutableOnly};

    void SetUp() override
    {
        bindSettingsFileGroup();
        programFolder = folder.path;
        const std::string path = settingsPathFor(programFolder, settingsPathSize - 1);
        // Clearing the whole buffer gives the copied path its terminating null and removes the
        // tail of a longer path from an earlier test.
        std::fill(settingsPath.begin(), settingsPath.end(), '\0');
        std::copy(path.begin(), path.end(), settingsPath.begin());
        saveWindowPos = windowLeftPos = windowTopPos = 0;
        activeLanguage = "English";
        loadedTable.clear();
        buildBuiltInCaptions();
    }

    // The placeholder text keeps an absent file distinguishable from an empty one.
    std::string settingsText() { return readFileIn(folder, settingsFileName).value_or("<missing>"); }
};

TEST_F(SettingsFileTest, DefaultsAreWrittenInTheirOrderOnlyWhenTheFileIsMissing)
{
    ASSERT_FALSE(settingsFileExists());
    createDefaultSettings();
    ASSERT_TRUE(settingsFileExists());
    const std::string text = settingsText();
    const char* const inOrder[] = {"[Window]",          "SaveWindowPos=0", "WindowLeftPos=0",
                                   "WindowTopPos=0",    "[Language]",      "ActLanguage=English"};
    std::size_t last = 0;
    for (const char* part : inOrder) {
        // Searches from the start of the text, so a part written too early has a smaller offset
        // than the one before it and fails the comparison.
        const std::size_t at = text.find(part);
        ASSERT_NE(at, std::string::npos) << part << " in " << text;
        EXPECT_GE(at, last) << part;
        last = at;
    }
    // Four equals signs stand for the four expected keys and rule out a fifth.
    EXPECT_EQ(std::count(text.begin(), text.end(), '='), 4);

    // This file lacks three of the keys. It must stay byte for byte as it is, so defaults are not
    // added to an existing file.
    const std::string existing = "[Window]\r\nSaveWindowPos=1\r\n";
    ASSERT_TRUE(writeFileIn(folder, settingsFileName, existing));
    createDefaultSettings();
    EXPECT_EQ(settingsText(), existing);
}

TEST_F(SettingsFileTest, AFolderOfThatNameIsNoSettingsFile)
{
    ASSERT_TRUE(makeFolderIn(folder, settingsFileName));
    EXPECT_FALSE(settingsFileExists());
}

struct LoadCase {
    const char* name;
    std::string text;
    std::int32_t save, left, top;
    std::string language;
};

TEST_F(SettingsFileTest, LoadReadsEachKeyOrKeepsTheInMemoryValue)
{
    // A missing key and an empty value differ: without ActLanguage the name stays English, while
    // "ActLanguage=" replaces it with an empty name. Names of 300 and of 700 characters both end
    // up as 255.
    const LoadCase cases[] = {
        {"all keys", "[Window]\r\nSaveWindowPos=1\r\nWindowLeftPos=-3000\r\nWindowTopPos=20000\r\n"
                     "[Language]\r\nActLanguage=German\r\n", 1, -3000, 20000, "German"},
        {"missing keys", "[Window]\r\nWindowTopPos=7\r\n", 0, 0, 7, "English"},
        {"empty file", "", 0, 0, 0, "English"},
        {"blanks and tabs around the name", "[Language]\r\nActLanguage= \t Deutsch alt \t \r\n", 0, 0, 0,
         "Deutsch alt"},
        {"empty name", "[Language]\r\nActLanguage=\r\n", 0, 0, 0, ""},
        {"long name cut to 255", "[Language]\r\nActLanguage=" + std::string(300, 'n') + "\r\n", 0, 0, 0,
         std::string(255, 'n')},
        {"name beyond the read buffer", "[Language]\r\nActLanguage=" + std::string(700, 'n') + "\r\n", 0, 0, 0,
         std::string(255, 'n')},
    };
    for (const LoadCase& c : cases) {
        ASSERT_TRUE(writeFileIn(folder, settingsFileName, c.text));
        // Needed before each case, since a missing key would otherwise keep what the previous case
        // loaded.
        saveWindowPos = windowLeftPos = windowTopPos = 0;
        activeLanguage = "English";
        loadSettings();
        EXPECT_EQ(saveWindowPos, c.save) << c.name;
        EXPECT_EQ(windowLeftPos, c.left) << c.name;
        EXPECT_EQ(windowTopPos, c.top) << c.name;
        EXPECT_EQ(activeLanguage, c.language) << c.name;
    }
}

TEST_F(SettingsFileTest, ReadStringIsCutTo511AndStripped)
{
    // The value is a tab followed by 600 letters, and 511 letters are expected back: the stripped
    // tab takes up none of the 511 places.
    ASSERT_TRUE(writeFileIn(folder, settingsFileName, "[S]\r\nK=\t" + std::string(600, 'v') + "\r\n"));
    EXPECT_EQ(readSettingString("S", "K", "default"), std::string(511, 'v'));
    EXPECT_EQ(readSettingString("S", "Missing", "default"), "default");
}

TEST_F(SettingsFileTest, IntegersAreWrittenAsPlainDecimal)
{
    // The smallest value is written as a subtraction because the literal 2147483648 does not fit a
    // 32-bit int.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {-42, "-42"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        writeSettingInt("Window", "WindowLeftPos", value);
        EXPECT_EQ(settingValue(folder, "Window", "WindowLeftPos"), std::optional<std::string>(text));
        // The default 99 is not among the written values, so a failed read cannot pass for a good
        // one.
        EXPECT_EQ(readSettingInt("Window", "WindowLeftPos", 99), value);
    }
    EXPECT_EQ(readSettingInt("Window", "Missing", -5), -5);
}

TEST_F(SettingsFileTest, LanguageFilesAreReadWholeAndCreatedWhenMissing)
{
    // The last line has no line break. The table still holds it, but the lookup of NOMATCHES is
    // expected to give the built-in English text.
    const std::string german = "BTNCOPY=Kopieren\r\nNOMATCHES=Nichts";
    ASSERT_TRUE(writeFileIn(folder, "German.lng", german));
    activeLanguage = "German";
    chooseStartUpLanguage();
    EXPECT_EQ(loadedTable, german);
    EXPECT_EQ(caption("BTNCOPY"), "Kopieren");
    EXPECT_EQ(caption("NOMATCHES"), "No matches");

    // The German table must not survive a read that finds no file: it becomes empty, and an empty
    // file is created under the new name.
    readLanguageFile("Vanished");
    EXPECT_TRUE(loadedTable.empty());
    EXPECT_TRUE(fileExistsIn(folder, "Vanished.lng"));
    EXPECT_EQ(readFileIn(folder, "Vanished.lng"), std::optional<std::string>(""));
}

TEST_F(SettingsFileTest, LanguageNamesThatLeaveTheFolderReadNothing)
{
    ASSERT_TRUE(makeFolderIn(folder, "sub"));
    ASSERT_TRUE(writeFileIn(folder, "sub\\Inner.lng", "BTNCOPY=Inner\r\n"));
    // The first two names lead to a file that exists, so an empty table shows that the name was
    // refused and not merely that nothing was found.
    const char* const names[] = {"sub\\Inner", "sub/Inner", "sub\\Created", "Z:\\tmp\\Created"};
    for (const char* name : names) {
        // Starts from a filled table to show that a refused name clears it.
        loadedTable = "old";
        readLanguageFile(name);
        EXPECT_TRUE(loadedTable.empty()) << name;
    }
    EXPECT_FALSE(fileExistsIn(folder, "sub\\Created.lng"));
}

}  // namespace
