/*
 * Starts the real program in a prepared folder and judges it from outside, by its windows, message
 * boxes, exit code and the files it leaves. A test arranges the files in an AppFolder, launches a
 * ProgramRun and then answers the boxes in the order they must appear, because an open box holds
 * up start-up. After that either the main window appears or, when a data file is missing, the
 * process ends with code 0.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/driver/driver.h"

namespace {

constexpr const char* boxCaption = "KivDAZIvudaz";
// Holds only the three data-file messages, in German, so the wording of a box reveals whether a
// language file was read.
constexpr const char* germanLanguageFile =
    "ERRORCONST=Datendatei 'Constants.txt' fehlt\r\n"
    "ERRORTYPES=Datendatei 'Types.txt' fehlt\r\n"
    "ERRORAPI=Datendatei 'Apis.txt' fehlt\r\n";

// Ten blanks on each side. A message of two lines is padded line by line, so callers join two
// padded texts with a line break.
std::string padded(const std::string& text) { return "          " + text + "          "; }

// Writes all four keys; the default arguments give the same window values as a first start.
std::string settingsWith(const char* language, int save = 0, int left = 0, int top = 0)
{
    return "[Window]\r\nSaveWindowPos=" + std::to_string(save) + "\r\nWindowLeftPos=" + std::to_string(left) +
           "\r\nWindowTopPos=" + std::to_string(top) + "\r\n[Language]\r\nActLanguage=" + language + "\r\n";
}

// The first visible window of the program that is not a message box: its main window.
HWND waitForMainWindow(const ProgramRun& run)
{
    HWND found = nullptr;
    waitUntil([&] {
        for (HWND window : windowsOf(run)) {
            if (windowClassOf(window) != messageBoxClass) {
                found = window;
                return true;
            }
        }
        // A process that has ended also stops the wait, with found still null, so callers must
        // check the result.
        return !isRunning(run);
    });
    return found;
}

// Waits for a message box, checks its caption and returns its text after pressing OK.
std::string acceptMessageBox(const ProgramRun& run)
{
    HWND box = waitForMessageBox(run);
    // No case expects this text, so a box that never appears fails the caller's comparison.
    if (!box) return "<no message box>";
    EXPECT_EQ(windowText(box), boxCaption);
    const std::string text = messageBoxText(box);
    EXPECT_TRUE(pressDialogButton(box, IDOK));
    return text;
}

TEST(StartUp, FirstStartCreatesTheSettingsFileWithDefaults)
{
    AppFolder app;
    ProgramRun run(app);
    HWND main = waitForMainWindow(run);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(windowsOf(run, nullptr, messageBoxClass).empty());

    const std::string text = readFileIn(app, settingsFileName).value_or("");
    const char* const inOrder[] = {"[Window]",       "SaveWindowPos=0", "WindowLeftPos=0",
                                   "WindowTopPos=0", "[Language]",      "ActLanguage=English"};
    std::size_t last = 0;
    for (const char* part : inOrder) {
        // The search goes on from the previous match, so a part that stands only before it is not
        // found and the order is checked as well.
        const std::size_t at = text.find(part, last);
        EXPECT_NE(at, std::string::npos) << part << " in order in " << text;
        if (at != std::string::npos) last = at;
    }
    // English comes from the built-in captions, so starting in it neither needs nor creates a
    // language file.
    EXPECT_FALSE(fileExistsIn(app, "English.lng"));

    // Posting returns at once, before the window has handled the message, so the exit is awaited
    // separately.
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitForExit(run), std::optional<DWORD>(0));
    // With saving off the position is stored as 0, 0 wherever the window stood when it was closed.
    EXPECT_EQ(settingValue(app, "Window", "SaveWindowPos"), std::optional<std::string>("0"));
    EXPECT_EQ(settingValue(app, "Window", "WindowLeftPos"), std::optional<std::string>("0"));
    EXPECT_EQ(settingValue(app, "Window", "WindowTopPos"), std::optional<std::string>("0"));
}

// The missing files are removed before the folders are made, so a name in both lists ends up as a
// folder in place of the file.
struct MissingDataCase {
    const char* name;
    std::vector<const char*> missing;
    std::vector<const char*> folders;
    const char* language;
    std::string message;
};

TEST(StartUp, OnlyTheFirstMissingDataFileIsReportedInTheActiveLanguage)
{
    // With two files gone, the one checked first is named: Constants before Types before Apis.
    // Where German.lng is active, the same message must come in German.
    const MissingDataCase cases[] = {
        {"Constants", {"Constants.txt"}, {}, "English", "Data file 'Constants.txt' not found"},
        {"Types", {"Types.txt"}, {}, "English", "Data file 'Types.txt' not found"},
        {"Apis", {"Apis.txt"}, {}, "English", "Data file 'Apis.txt' not found"},
        {"Constants and Apis", {"Constants.txt", "Apis.txt"}, {}, "English", "Data file 'Constants.txt' not found"},
        {"Types and Apis, German", {"Types.txt", "Apis.txt"}, {}, "German", "Datendatei 'Types.txt' fehlt"},
        {"Types is a folder", {"Types.txt"}, {"Types.txt"}, "English", "Data file 'Types.txt' not found"},
        {"Apis is a folder, German", {"Apis.txt"}, {"Apis.txt"}, "German", "Datendatei 'Apis.txt' fehlt"},
        {"English ignores English.lng", {"Apis.txt"}, {}, "English", "Data file 'Apis.txt' not found"},
        {"english in lower case is a language", {"Apis.txt"}, {}, "english", "Datendatei 'Apis.txt' fehlt"},
    };
    for (const MissingDataCase& c : cases) {
        AppFolder app;
        for (const char* file : c.missing) ASSERT_TRUE(removeFileIn(app, file)) << c.name;
        for (const char* folder : c.folders) ASSERT_TRUE(makeFolderIn(app, folder)) << c.name;
        ASSERT_TRUE(writeFileIn(app, "German.lng", germanLanguageFile));
        // Both spellings get the German texts. An English message therefore shows that the exact
        // name English reads no file, while "english" is treated as a language with a file of its
        // own.
        ASSERT_TRUE(writeFileIn(app, "english.lng", germanLanguageFile));
        ASSERT_TRUE(writeFileIn(app, "English.lng", germanLanguageFile));
        ASSERT_TRUE(writeFileIn(app, settingsFileName, settingsWith(c.language)));

        ProgramRun run(app);
        EXPECT_EQ(acceptMessageBox(run), padded(c.message)) << c.name;
        // Only one box was answered, so reaching the exit shows that a second missing file brought
        // up no further message.
        EXPECT_EQ(waitForExit(run), std::optional<DWORD>(0)) << c.name;
        EXPECT_TRUE(windowsOf(run).empty()) << c.name;
    }
}

TEST(StartUp, AFolderWithMoreAttributesThanDirectoryStillCountsAsMissing)
{
    AppFolder app;
    ASSERT_TRUE(removeFileIn(app, "Constants.txt"));
    ASSERT_TRUE(makeFolderIn(app, "Constants.txt"));
    const std::string folder = pathIn(app, "Constants.txt");
    // The hidden bit makes the value differ from FILE_ATTRIBUTE_DIRECTORY alone. A comparison for
    // equality would take this folder for a file; the check has to test the single bit.
    ASSERT_TRUE(SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    // Confirms that the extra attribute was really stored, as the test would prove nothing without
    // it.
    ASSERT_NE(GetFileAttributesA(folder.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

    ProgramRun run(app);
    EXPECT_EQ(acceptMessageBox(run), padded("Data file 'Constants.txt' not found"));
    EXPECT_EQ(waitForExit(run), std::optional<DWORD>(0));
}

TEST(StartUp, AMissingLanguageFileIsReportedOnceAndTheProgramGoesOnInEnglish)
{
    AppFolder app;
    const std::string settings = settingsWith("Klingon");
    ASSERT_TRUE(writeFileIn(app, settingsFileName, settings));
    ProgramRun run(app);
    EXPECT_EQ(acceptMessageBox(run), padded("Language file 'Klingon.lng' not found") + "\r\n" +
                                         padded("Language changed to English"));
    HWND main = waitForMainWindow(run);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(windowsOf(run, nullptr, messageBoxClass).empty());
    // The change to English holds for this run only: the settings file still names Klingon, byte
    // for byte as written.
    EXPECT_EQ(readFileIn(app, settingsFileName), std::optional<std::string>(settings));
    // Unlike a direct call of readLanguageFile, start-up leaves no empty file behind for a missing
    // language.
    EXPECT_FALSE(fileExistsIn(app, "Klingon.lng"));
}

struct LanguageThenDataCase {
    const char* name;
    const char* language;
    std::string languageMessage;
};

TEST(StartUp, AfterTheLanguageMessageTheDataFileMessageIsEnglish)
{
    // The name is shown just as it was stored, so an empty one gives '.lng'. The data file is
    // missing too, which brings up a second box in each case.
    const LanguageThenDataCase cases[] = {
        {"absent file", "Klingon", "Language file 'Klingon.lng' not found"},
        {"empty name", "", "Language file '.lng' not found"},
        // Names that would reach outside the program folder are not opened, even when such a file exists.
        {"parent folder", "..\\Outside", "Language file '..\\Outside.lng' not found"},
        {"slash", "../Outside", "Language file '../Outside.lng' not found"},
        {"sub-folder", "sub\\Inner", "Language file 'sub\\Inner.lng' not found"},
    };
    for (const LanguageThenDataCase& c : cases) {
        AppFolder app;
        ASSERT_TRUE(removeFileIn(app, "Constants.txt"));
        // This file and sub\Inner.lng exist and hold German texts; if either were read, the
        // data-file message would no longer be English.
        ASSERT_TRUE(writeFileIn(app, "..\\Outside.lng", germanLanguageFile));
        ASSERT_TRUE(makeFolderIn(app, "sub"));
        ASSERT_TRUE(writeFileIn(app, "sub\\Inner.lng", germanLanguageFile));
        ASSERT_TRUE(writeFileIn(app, settingsFileName, settingsWith(c.language)));

        ProgramRun run(app);
        EXPECT_EQ(acceptMessageBox(run), padded(c.languageMessage) + "\r\n" + padded("Language changed to English"))
            << c.name;
        EXPECT_EQ(acceptMessageBox(run), padded("Data file 'Constants.txt' not found")) << c.name;
        EXPECT_EQ(waitForExit(run), std::optional<DWORD>(0)) << c.name;
        // The exit routine writes only window keys, so the rejected language name stays in the
        // settings file.
        EXPECT_EQ(settingValue(app, "Language", "ActLanguage"), std::optional<std::string>(c.language)) << c.name;
        // Lies beside the app folder and not in it, so it is removed here before the next case
        // starts.
        removeFileIn(app, "..\\Outside.lng");
    }
}

struct PositionCase {
    const char* name;
    int save, left, top;
    const char* expectedLeft;
    const char* expectedTop;
};

TEST(StartUp, AMissingDataFileEndsThroughTheExitRoutine)
{
    // No window exists yet, so exitProgram gets a null position. With save 1 it leaves -123 and
    // 4567 untouched; with save 0 it overwrites 50 and 60 with zeros.
    const PositionCase cases[] = {
        {"saved position kept", 1, -123, 4567, "-123", "4567"},
        {"unsaved position cleared", 0, 50, 60, "0", "0"},
    };
    for (const PositionCase& c : cases) {
        AppFolder app;
        ASSERT_TRUE(removeFileIn(app, "Apis.txt"));
        ASSERT_TRUE(writeFileIn(app, settingsFileName, settingsWith("English", c.save, c.left, c.top)));
        ProgramRun run(app);
        EXPECT_EQ(acceptMessageBox(run), padded("Data file 'Apis.txt' not found")) << c.name;
        EXPECT_EQ(waitForExit(run), std::optional<DWORD>(0)) << c.name;
        EXPECT_EQ(settingValue(app, "Window", "SaveWindowPos"),
                  std::optional<std::string>(std::to_string(c.save))) << c.name;
        EXPECT_EQ(settingValue(app, "Window", "WindowLeftPos"), std::optional<std::string>(c.expectedLeft)) << c.name;
        EXPECT_EQ(settingValue(app, "Window", "WindowTopPos"), std::optional<std::string>(c.expectedTop)) << c.name;
    }
}

TEST(StartUp, ABareProgramNameUsesTheCurrentDirectory)
{
    AppFolder app;
    ASSERT_TRUE(removeFileIn(app, "Types.txt"));
    LaunchOptions bare;
    // A command line without a backslash gives an empty program folder, so the settings path
    // becomes .\KivDAZIvudaz.ini and the data files are looked up by bare name.
    bare.commandLine = programExeName;
    ProgramRun run(app, bare);
    EXPECT_EQ(acceptMessageBox(run), padded("Data file 'Types.txt' not found"));
    EXPECT_EQ(waitForExit(run), std::optional<DWORD>(0));
    // No settings file was written beforehand, so finding the default language here shows that the
    // program created one in the app folder.
    EXPECT_EQ(settingValue(app, "Language", "ActLanguage"), std::optional<std::string>("English"));
    std::array<char, MAX_PATH> windowsFolder{};
    GetWindowsDirectoryA(windowsFolder.data(), MAX_PATH);
    const std::string strayFile = std::string(windowsFolder.data()) + "\\" + settingsFileName;
    // The profile functions would put a file given by bare name into the Windows folder; none may
    // turn up there.
    EXPECT_EQ(GetFileAttributesA(strayFile.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
