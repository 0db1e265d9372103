/*
 * Starts the viewer with a damaged language file and checks the captions of five controls against
 * what the lookup gives for the same bytes. Each row of the table supplies one file, which is
 * written beside settings that select it. The expected text comes from the program's own lookup
 * function, so the test covers loading and showing, not the lookup rules themselves. Afterwards
 * the viewer must still switch category, show no message and keep the language setting.
 */
#include <gtest/gtest.h>

#include <string>

#include "localisation/caption_lookup.h"
#include "tests/robustness/robust_viewer.h"

namespace {

constexpr const char* testLanguage = "Testish";
constexpr std::size_t randomFileSize = 64 * 1024;
constexpr std::size_t hugeCaptionSize = 100 * 1024;

struct BadLanguageFile {
    const char* what;
    std::string bytes;
};

std::vector<BadLanguageFile> badLanguageFiles()
{
    using namespace std::string_literals;
    // The s suffix on the NUL row keeps the bytes after each NUL, which a plain literal would lose
    // on becoming a std::string. In the LF row no line ends with CR-LF, so no key matches and
    // English is expected.
    return {
        {"random bytes", pseudoRandomBytes(randomFileSize, 23)},
        // The mark becomes part of the first key, which then matches nothing.
        {"a byte-order mark", "\xEF\xBB\xBF" "BTNCOPY=Kopieren\r\nBTNCLEAR=Leeren\r\n"},
        {"LF line ends", "BTNCOPY=Kopieren\nBTNCLEAR=Leeren\nLBLPREVIEW=Vorschau\n"},
        {"a 100 KB caption", "BTNCOPY=" + std::string(hugeCaptionSize, 'K') + "\r\nLBLPREVIEW=Vorschau\r\n"},
        {"NUL bytes", "BTNCLEAR=Lee\0ren\r\n\0LBLPREVIEW=Vorschau\r\n"s},
    };
}

struct CaptionedControl {
    int id;
    const char* key;
};

constexpr CaptionedControl captionedControls[] = {
    {idBtnCopy, "BTNCOPY"},     {idBtnClear, "BTNCLEAR"},     {idBtnSearch, "BTNSEARCH"},
    {idLblPreview, "LBLPREVIEW"}, {idLblCopylist, "LBLCOPYLIST"},
};

// A control shows its caption as far as a window text can hold it: up to the first NUL.
std::string expectedCaption(const std::string& languageFile, const char* key)
{
    const std::string text = lookupCaption(languageFile, buildBuiltInTable(), testLanguage, key);
    // Going through c_str() cuts at the first NUL: "Lee\0ren" becomes "Lee", although the lookup
    // returns all seven characters.
    return std::string(text.c_str());
}

class BadLanguageFileTest : public testing::TestWithParam<BadLanguageFile> {};

TEST_P(BadLanguageFileTest, EachCaptionComesFromTheFileWhereALineMatchesElseFromEnglish)
{
    const BadLanguageFile& bad = GetParam();
    // The language name is also the file's name without ".lng", so the two must agree or the bad
    // file is not the one selected.
    const std::string settings =
        std::string("[Window]\r\nSaveWindowPos=0\r\n[Language]\r\nActLanguage=") + testLanguage + "\r\n";
    Viewer viewer;
    ASSERT_TRUE(startViewer(viewer, {{settingsFileName, settings}, {std::string(testLanguage) + ".lng", bad.bytes}}));
    for (const CaptionedControl& captioned : captionedControls) {
        const std::string expected = expectedCaption(bad.bytes, captioned.key);
        EXPECT_EQ(windowText(control(viewer.main, captioned.id)), expected) << captioned.key;
    }
    ASSERT_TRUE(showCategory(viewer, Category::Types, entryCountOf(plainTypes)));
    EXPECT_TRUE(windowsOf(*viewer.run, nullptr, messageBoxClass).empty());
    EXPECT_TRUE(closesCleanly(viewer));
    // Read after the program has closed, so that whatever it writes on exit is included.
    EXPECT_EQ(settingValue(viewer.app, "Language", "ActLanguage"), std::optional<std::string>(testLanguage));
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadLanguageFileTest, testing::ValuesIn(badLanguageFiles()),
                         [](const testing::TestParamInfo<BadLanguageFile>& info) { return testNameOf(info.param.what); });

}  // namespace
