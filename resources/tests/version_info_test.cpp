/*
 * Reads the version resource out of the built executable and compares it with the project's
 * version and names. SetUp loads the whole resource into block before each test, and the tests
 * query it with VerQueryValueA. The pointers they get back lead into block, so it must stay
 * unchanged while they are used. The three tests cover the binary fixed part, the language and
 * code page, and the named strings.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace {

constexpr DWORD fixedInfoSignature = 0xFEEF04BD;
constexpr WORD usEnglish = 0x0409;
constexpr WORD windows1252 = 1252;
constexpr int versionParts = 4;

// An empty vector stands for every failure: no file, no resource, or a read that went wrong. A
// size of 0 skips the second call.
std::vector<char> versionInfoOfBuiltExecutable()
{
    const std::string path = builtExecutablePath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, block.data())) block.clear();
    return block;
}

// project() may give fewer than four numbers; the resource has all four, the missing ones 0.
std::string fourPartVersion(std::string version)
{
    int parts = 1;
    for (char c : version) parts += c == '.';
    for (; parts < versionParts; ++parts) version += ".0";
    return version;
}

std::string fixedVersionText(DWORD mostSignificant, DWORD leastSignificant)
{
    return std::to_string(HIWORD(mostSignificant)) + "." + std::to_string(LOWORD(mostSignificant)) + "." +
           std::to_string(HIWORD(leastSignificant)) + "." + std::to_string(LOWORD(leastSignificant));
}

class VersionResource : public testing::Test {
protected:
    void SetUp() override
    {
        block = versionInfoOfBuiltExecutable();
        // A fatal failure in SetUp keeps the test body from running, so the tests can query block
        // without checking it again.
        ASSERT_FALSE(block.empty()) << "no version resource in " << builtExecutablePath();
    }

    // Empty pointer when the block has no such value.
    const char* stringValue(const std::string& name)
    {
        // The table name is the language and the code page in hex: 0409 for US English and 04E4,
        // which is 1252. It must agree with the pair checked in the Translation test.
        const std::string path = "\\StringFileInfo\\040904E4\\" + name;
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block.data(), path.c_str(), &value, &length) || length == 0) return nullptr;
        return static_cast<const char*>(value);
    }

    std::vector<char> block;
};

TEST_F(VersionResource, FixedPartCarriesTheProjectVersionForFileAndProduct)
{
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    // The length is checked before the cast, so no field is read beyond the value.
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, fixedInfoSignature);
    const std::string expected = fourPartVersion(VIEWER_PROJECT_VERSION);
    EXPECT_EQ(fixedVersionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS), expected);
    EXPECT_EQ(fixedVersionText(fixed->dwProductVersionMS, fixed->dwProductVersionLS), expected);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    // Only flags whose bit is set in the mask are valid, so the others are left out of the check.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);
}

TEST_F(VersionResource, TranslationIsUsEnglishInWindows1252)
{
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    // Exactly one pair of 16-bit numbers, 4 bytes, language first and code page second; a second
    // translation would fail here.
    ASSERT_EQ(length, 2 * sizeof(WORD));
    const auto* translation = static_cast<const WORD*>(value);
    EXPECT_EQ(translation[0], usEnglish);
    EXPECT_EQ(translation[1], windows1252);
}

TEST_F(VersionResource, StringsNameTheProgramAndItsVersion)
{
    const std::string version = fourPartVersion(VIEWER_PROJECT_VERSION);
    const struct {
        const char* name;
        std::string expected;
    } exact[] = {
        {"FileVersion", version},
        {"ProductVersion", version},
        {"ProductName", "Kiv DAZ Ivudaz"},
        {"InternalName", "KivDAZIvudaz.exe"},
        {"OriginalFilename", "KivDAZIvudaz.exe"},
    };
    for (const auto& entry : exact) {
        const char* text = stringValue(entry.name);
        // Stops the test, because building a std::string from a null pointer is undefined.
        ASSERT_NE(text, nullptr) << entry.name;
        EXPECT_EQ(std::string(text), entry.expected) << entry.name;
    }
    // The wording of these two is free; they only have to be present and not empty.
    for (const char* name : {"FileDescription", "LegalCopyright"}) {
        const char* text = stringValue(name);
        ASSERT_NE(text, nullptr) << name;
        EXPECT_GT(std::string(text).size(), 0u) << name;
    }
}

}  // namespace
