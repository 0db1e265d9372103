/*
 * Runs the viewer on settings files with malformed positions, duplicated keys, random bytes or
 * unusable language names. The position tests work out the expected place from the same file
 * before the start, then compare the window and the numbers left after exit. The language tests
 * expect one message, English captions and an unchanged name in the file. In both groups the
 * viewer must still show a category and close normally.
 */
#include <gtest/gtest.h>

#include <string>

#include "localisation/caption_lookup.h"
#include "tests/robustness/robust_viewer.h"

namespace {

// Outer size of the main window, needed to work out where a centred window has its top left
// corner.
constexpr int mainWidth = 710;
constexpr int mainHeight = 473;
constexpr std::size_t enormousNameSize = 100 * 1024;

struct BadSettings {
    const char* what;
    std::string bytes;
};

std::string alphabetRun(std::size_t size)
{
    std::string text(size, 'a');
    // Repeats a to z, so index 26 is 'a' again. Unlike a run of one letter, this shows a shifted
    // or altered piece as well as a wrong length.
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

std::vector<BadSettings> badPositionSettings()
{
    // No row states its expected numbers: the test asks the profile functions for them. "12x", for
    // example, reads as 12, and "yes" as 0, which turns the saved position off.
    return {
        {"non-numeric positions",
         "[Window]\r\nSaveWindowPos=1\r\nWindowLeftPos=abc\r\nWindowTopPos=12x\r\n[Language]\r\nActLanguage=English\r\n"},
        {"non-numeric switch", "[Window]\r\nSaveWindowPos=yes\r\nWindowLeftPos=40\r\nWindowTopPos=30\r\n"},
        {"numbers with signs, blanks and letters", "[Window]\r\nSaveWindowPos=1\r\nWindowLeftPos=  -20abc\r\nWindowTopPos=0x30\r\n"},
        {"duplicated sections and keys",
         "[Window]\r\nSaveWindowPos=1\r\nWindowLeftPos=100\r\nWindowLeftPos=900\r\nWindowTopPos=50\r\n"
         "[Language]\r\nActLanguage=English\r\n[Window]\r\nWindowLeftPos=300\r\nWindowTopPos=200\r\n"
         "[Language]\r\nActLanguage=Nowhere\r\n"},
        {"random bytes", pseudoRandomBytes(16 * 1024, 31)},
    };
}

// The program reads its settings with the system's profile functions; so does the test.
int profileInt(const Viewer& viewer, const char* key)
{
    // A missing key gives 0, the same as a value that does not begin with a number.
    return static_cast<int>(GetPrivateProfileIntA("Window", key, 0, pathIn(viewer.app, settingsFileName).c_str()));
}

POINT topLeftOf(HWND window)
{
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return POINT{bounds.left, bounds.top};
}

class BadPositionTest : public testing::TestWithParam<BadSettings> {};

TEST_P(BadPositionTest, TheWindowGoesWhereTheProfileValuesSayAndTheExitWritesPlainNumbers)
{
    const BadSettings& bad = GetParam();
    Viewer viewer;
    // Written before the viewer starts, because the expected values below are read from this file.
    ASSERT_TRUE(writeFileIn(viewer.app, settingsFileName, bad.bytes));
    // All three values must be read now: the exit writes these keys again, and a later read would
    // compare the program with its own output.
    const int save = profileInt(viewer, "SaveWindowPos");
    // With a non-zero switch the stored position counts, otherwise the window is centred. On a
    // 1920 by 1080 screen that is (1920 - 710) / 2 = 605 and (1080 - 473) / 2 = 303, rounded down.
    const POINT expected = save != 0 ? POINT{profileInt(viewer, "WindowLeftPos"), profileInt(viewer, "WindowTopPos")}
                                     : POINT{(GetSystemMetrics(SM_CXSCREEN) - mainWidth) / 2,
                                             (GetSystemMetrics(SM_CYSCREEN) - mainHeight) / 2};
    ASSERT_TRUE(startViewer(viewer));
    const POINT shown = topLeftOf(viewer.main);
    EXPECT_EQ(shown.x, expected.x);
    EXPECT_EQ(shown.y, expected.y);
    // None of the rows may lead to another language, not even the one whose second [Language]
    // section names Nowhere.
    EXPECT_EQ(windowText(control(viewer.main, idBtnCopy)), "&Copy to clipboard");
    ASSERT_TRUE(showCategory(viewer, Category::Api, entryCountOf(plainApis)));
    ASSERT_TRUE(closesCleanly(viewer));

    // With the switch off, the exit writes 0 for both coordinates rather than the centred position
    // on the screen.
    const std::string left = save != 0 ? std::to_string(shown.x) : "0";
    const std::string top = save != 0 ? std::to_string(shown.y) : "0";
    // The switch comes back as the number it was read as, so "yes" becomes "0".
    EXPECT_EQ(settingValue(viewer.app, "Window", "SaveWindowPos"), std::optional<std::string>(std::to_string(save)));
    EXPECT_EQ(settingValue(viewer.app, "Window", "WindowLeftPos"), std::optional<std::string>(left));
    EXPECT_EQ(settingValue(viewer.app, "Window", "WindowTopPos"), std::optional<std::string>(top));
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadPositionTest, testing::ValuesIn(badPositionSettings()),
                         [](const testing::TestParamInfo<BadSettings>& info) { return testNameOf(info.param.what); });

struct BadLanguageName {
    const char* what;
    std::string name;
    std::string reported;  // the name as the message gives it
};

std::vector<BadLanguageName> badLanguageNames()
{
    // The message is expected to give only the first languageNameMaxLength characters of this
    // name, while the settings file must keep all 102400.
    const std::string enormous = alphabetRun(enormousNameSize);
    return {
        {"an enormous name", enormous, enormous.substr(0, languageNameMaxLength)},
        // Only a file in the program folder may be a language file.
        {"a path outside the folder", "..\\..\\Deutsch", "..\\..\\Deutsch"},
    };
}

class BadLanguageNameTest : public testing::TestWithParam<BadLanguageName> {};

TEST_P(BadLanguageNameTest, OneMessageThenEnglishAndTheFileKeepsTheName)
{
    const BadLanguageName& bad = GetParam();
    const std::string settings = "[Window]\r\nSaveWindowPos=0\r\n[Language]\r\nActLanguage=" + bad.name + "\r\n";
    Viewer viewer;
    ASSERT_TRUE(writeFileIn(viewer.app, settingsFileName, settings));
    // A file where the outside path leads: it must not be read.
    ASSERT_TRUE(writeFileIn(viewer.app, "Deutsch.lng", "BTNCOPY=Kopieren\r\n"));
    ASSERT_TRUE(writePlainDataFiles(viewer.app));
    // The program is started directly here because the message box has to be answered before the
    // main window is waited for.
    viewer.run = std::make_unique<ProgramRun>(viewer.app);
    HWND box = waitForMessageBox(*viewer.run);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(messageBoxText(box), missingLanguageMessage(bad.reported));
    ASSERT_TRUE(pressDialogButton(box));
    viewer.main = waitForWindow(*viewer.run, mainTitle);
    ASSERT_NE(viewer.main, nullptr);
    ASSERT_TRUE(bringToForeground(viewer.main));
    EXPECT_EQ(windowText(control(viewer.main, idBtnCopy)), "&Copy to clipboard");
    ASSERT_TRUE(showCategory(viewer, Category::Types, entryCountOf(plainTypes)));
    ASSERT_TRUE(closesCleanly(viewer));
    const std::optional<std::string> after = readFileIn(viewer.app, settingsFileName);
    ASSERT_TRUE(after.has_value());
    // Searches the raw file for the whole line. The closing CR-LF makes a shortened or lengthened
    // name fail, even where the message showed a cut one.
    EXPECT_NE(after->find("ActLanguage=" + bad.name + "\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadLanguageNameTest, testing::ValuesIn(badLanguageNames()),
                         [](const testing::TestParamInfo<BadLanguageName>& info) { return testNameOf(info.param.what); });

}  // namespace
