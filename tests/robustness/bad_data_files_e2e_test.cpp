#include <gtest/gtest.h>

#include <string>

#include "tests/robustness/robust_viewer.h"

namespace {

constexpr std::size_t randomFileSize = 256 * 1024;
constexpr std::size_t hugeLineSize = 10 * 1024 * 1024;
constexpr std::size_t emptyLineCount = 1000000;

struct BadDataFile {
    const char* what;
    std::string bytes;
    // A file that takes long to show is put into Constants.txt alone.
    bool inEveryFile = true;
};

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// A line of words and blanks, without any of the separators of the three grammars.
std::string hugeLine()
{
    std::string line = "HUGE|";
    line += repeated("abcdefg ", hugeLineSize / 8);
    line += "\r\nAFTER|1\r\n";
    return line;
}

// Random text over the characters that mean something to the loader and the three grammars.
std::string randomSeparators(std::size_t size)
{
    constexpr std::string_view alphabet("\r\n|,.lsbd0A \0", 14);
    std::string text = pseudoRandomBytes(size, 17);
    for (char& c : text) c = alphabet[static_cast<unsigned char>(c) % alphabet.size()];
    return text;
}

std::vector<BadDataFile> badDataFiles()
{
    using namespace std::string_literals;
    return {
        {"random bytes", pseudoRandomBytes(randomFileSize, 9)},
        {"NUL bytes", "A\0B|1\0002\r\n\0\0\0\r\nC|\0\r\n\0|\0|\0"s},
        {"random separators", randomSeparators(randomFileSize)},
        {"a 10 MB line", hugeLine(), false},
        {"1,000,000 empty lines", repeated("\r\n", emptyLineCount)},
        {"only bars on one line", std::string(5000, '|')},
        {"only bars on several lines", "|||\r\n|\r\n||\r\n|"},
        {"lone CR and LF", "A\rB|1\n2\r\n\r\r\n\n\nX|\r\nY|y\n"},
        {"a 0-byte file", ""},
    };
}

class BadDataFileTest : public testing::TestWithParam<BadDataFile> {};

// The same bytes in all three files: each category reads and renders them its own way.
TEST_P(BadDataFileTest, EveryCategoryShowsWhatTheFileHoldsAndTheProgramGoesOn)
{
    const BadDataFile& bad = GetParam();
    Viewer viewer;
    NamedFiles files{{"Constants.txt", bad.bytes}};
    std::vector<Category> categories{Category::Const};
    if (bad.inEveryFile) {
        files.insert(files.end(), {{"Types.txt", bad.bytes}, {"Apis.txt", bad.bytes}});
        categories = {Category::Types, Category::Api, Category::Const};
    }
    ASSERT_TRUE(startViewer(viewer, files));
    const std::int32_t count = entryCountOf(bad.bytes);

    for (Category category : categories) {
        SCOPED_TRACE(static_cast<int>(category));
        if (category != Category::Const || bad.inEveryFile) {
            ASSERT_TRUE(showCategory(viewer, category, count)) << counterOf(viewer.main);
        }
        EXPECT_EQ(counterOf(viewer.main), expectedCounter(category, count));
        if (count == 0) {
            EXPECT_EQ(shownPreview(viewer.main), "");
            continue;
        }
        const std::string first = expectedPreview(category, bad.bytes, 0);
        EXPECT_TRUE(waitUntil([&] { return shownPreview(viewer.main) == first; }))
            << shownPreview(viewer.main).substr(0, 200);
        ASSERT_TRUE(selectLastEntry(viewer, count));
        const std::string last = expectedPreview(category, bad.bytes, count - 1);
        EXPECT_TRUE(waitUntil([&] { return shownPreview(viewer.main) == last; }))
            << shownPreview(viewer.main).substr(0, 200);
    }
    EXPECT_TRUE(windowsOf(*viewer.run, nullptr, messageBoxClass).empty());
    EXPECT_TRUE(responds(viewer.main));
    EXPECT_TRUE(closesCleanly(viewer));
}

// The preview colours only the first 255 characters of a line; the rest of a longer line is shown
// in full, black.
TEST(PreviewLine, ALineLongerThan255CharactersIsShownWholeAndColouredOnlyAtItsStart)
{
    const std::string value = std::string(280, 'x') + " LONG";
    const std::string constants = "LONGLINE|" + value + "\r\n";
    Viewer viewer;
    ASSERT_TRUE(startViewer(viewer, {{"Constants.txt", constants}}));
    HWND preview = control(viewer.main, idPreviewEdit);
    const std::string expected = "$DEFINE LONGLINE " + value;
    ASSERT_GT(expected.size(), 255u);
    ASSERT_TRUE(waitUntil([&] { return shownPreview(viewer.main) == expected; })) << shownPreview(viewer.main);
    // $DEFINE at the start of the line is a keyword.
    EXPECT_TRUE(waitUntil([&] { return pixelsOfColour(screenRectOfClient(preview), keywordBlue) > 0; }));

    // The end of the line, with its LONG beyond character 255, scrolled into view.
    clickWindowAt(preview, POINT{5, 5});
    ASSERT_TRUE(waitUntil([&] { return focusedControl(*viewer.run) == preview; }));
    pressKey(VK_END);
    EXPECT_TRUE(waitUntil([&] { return pixelsOfColour(screenRectOfClient(preview), keywordBlue) == 0; }));
    EXPECT_EQ(shownPreview(viewer.main), expected);
    EXPECT_TRUE(closesCleanly(viewer));
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadDataFileTest, testing::ValuesIn(badDataFiles()),
                         [](const testing::TestParamInfo<BadDataFile>& info) { return testNameOf(info.param.what); });

}  // namespace
