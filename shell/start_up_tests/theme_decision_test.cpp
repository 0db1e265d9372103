/*
 * Checks what decideThemes leaves in themesActive and themeApi. The fixture moves the process into
 * a folder of its own for each test, because the decision looks at the current directory. The
 * tests vary what stands there under the manifest's name (nothing, a file or a hidden folder), and
 * the last one asks Windows where the loaded uxtheme module came from.
 */
#include "shell/dynamic_binding.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>

#include "tests/driver/driver.h"

namespace {

constexpr const char* manifestFileName = "KivDAZIvudaz.exe.manifest";

std::string lowerCase(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// This test executable carries no manifest resource, so only the manifest file in the current
// directory can switch themes on.
class ThemeDecisionTest : public ::testing::Test {
protected:
    AppFolder folder{Fixture::ExecutableOnly};
    std::array<char, MAX_PATH> previousDirectory{};

    void SetUp() override
    {
        ASSERT_EQ(FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)), nullptr);
        GetCurrentDirectoryA(MAX_PATH, previousDirectory.data());
        ASSERT_TRUE(SetCurrentDirectoryA(folder.path.c_str()));
    }
    // Leaves the folder before the fixture destroys it; Windows cannot remove a directory that is
    // a process's current one.
    void TearDown() override { SetCurrentDirectoryA(previousDirectory.data()); }
};

TEST_F(ThemeDecisionTest, AManifestFileBesideTheProgramSwitchesThemesOn)
{
    // Deciding once without the file shows that the later 1 comes from the manifest.
    decideThemes();
    EXPECT_EQ(themesActive, 0);
    ASSERT_TRUE(writeFileIn(folder, manifestFileName, "<assembly/>"));
    decideThemes();
    EXPECT_EQ(themesActive, 1);
    EXPECT_NE(themeApi.OpenThemeData, nullptr);
    EXPECT_NE(themeApi.DrawThemeText, nullptr);
}

TEST_F(ThemeDecisionTest, AFolderNamedLikeTheManifestIsNone)
{
    ASSERT_TRUE(makeFolderIn(folder, manifestFileName));
    const std::string path = pathIn(folder, manifestFileName);
    // The attributes become 0x10 | 0x02 = 0x12, so a check for equality with
    // FILE_ATTRIBUTE_DIRECTORY would miss this folder.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    decideThemes();
    EXPECT_EQ(themesActive, 0);
}

TEST_F(ThemeDecisionTest, TheThemeLibraryComesFromTheSystemFolder)
{
    decideThemes();
    HMODULE library = GetModuleHandleA("uxtheme");
    ASSERT_NE(library, nullptr);
    std::array<char, MAX_PATH> loaded{};
    std::array<char, MAX_PATH> system{};
    GetModuleFileNameA(library, loaded.data(), MAX_PATH);
    GetSystemDirectoryA(system.data(), MAX_PATH);
    EXPECT_EQ(lowerCase(loaded.data()), lowerCase(std::string(system.data()) + "\\uxtheme.dll"));
}

}  // namespace
