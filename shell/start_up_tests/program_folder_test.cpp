/*
 * Checks the two path functions on plain strings, with no file or process involved.
 */
#include "shell/program_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramFolder, FirstArgumentUpToItsLastBackslash)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\"C:\\Program Files\\Kiv\\KivDAZIvudaz.exe\" extra \"args\"", "C:\\Program Files\\Kiv\\"},
        {"C:\\Kiv\\KivDAZIvudaz.exe", "C:\\Kiv\\"},
        {"C:\\Kiv\\KivDAZIvudaz.exe D:\\other\\file", "C:\\Kiv\\"},
        {"KivDAZIvudaz.exe", ""},
        {"\"KivDAZIvudaz.exe\" C:\\other\\", ""},
        {"", ""},
        {"\"C:\\a b\\KivDAZIvudaz.exe", "C:\\a b\\"},
        {"\\\\server\\share\\KivDAZIvudaz.exe", "\\\\server\\share\\"},
        {"C:/Kiv/KivDAZIvudaz.exe", ""},
    };
    for (const auto& [commandLine, folder] : cases) EXPECT_EQ(programFolderOf(commandLine), folder) << commandLine;
}

TEST(SettingsPath, FolderAndFileNameCutToTheBuffer)
{
    EXPECT_EQ(settingsPathFor("C:\\Kiv\\", 511), "C:\\Kiv\\KivDAZIvudaz.ini");
    // A bare file name would make the profile functions use the Windows folder.
    EXPECT_EQ(settingsPathFor("", 511), ".\\KivDAZIvudaz.ini");
    // The folder has 3 + 600 + 1 = 604 characters, so the cut at 511 falls inside it and nothing
    // of the file name is left.
    const std::string longFolder = "C:\\" + std::string(600, 'f') + "\\";
    const std::string path = settingsPathFor(longFolder, 511);
    EXPECT_EQ(path.size(), 511u);
    EXPECT_EQ(path, longFolder.substr(0, 511));
}

}  // namespace
