/*
 * Checks how text in the form name|definition is cut into entries and how the entries are read
 * back by index. The table of small texts and the large generated text go through clearCatalogue,
 * appendCatalogueBytes and finishCatalogue in that order, with one CatalogueReader per load
 * carrying the state from block to block. The remaining loads use parseCatalogueText, which takes
 * a whole text in one call. Expected entries are kept by the tests as their own strings, so every
 * comparison is against text that never went through the catalogue.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

namespace {

struct Entry {
    std::string name;
    std::string definition;
};

// Reads the entries through the index lookups rather than from the stored texts, so a wrong line
// start shows up here as well as a wrong split.
std::vector<Entry> entriesOf(const Catalogue& catalogue)
{
    std::vector<Entry> entries;
    for (std::int32_t i = 0; i < catalogue.entryCount; ++i)
        entries.push_back({std::string(entryName(catalogue, i)), std::string(entryDefinition(catalogue, i))});
    return entries;
}

// The title also becomes the test's name, with an underscore for each character that is not
// alphanumeric, so two titles must still differ after that replacement.
struct LoadCase {
    const char* title;
    std::string fileText;
    std::vector<Entry> expected;
};

class CatalogueLoad : public ::testing::TestWithParam<LoadCase> {};

// Each file is also fed in blocks of every size from 1 byte up, so that a CR-LF or a "|" split
// across two reads is handled like one inside a block.
TEST_P(CatalogueLoad, SplitsLinesAndFields)
{
    const LoadCase& c = GetParam();
    // One more than the text length, so that the empty file still gets one pass and the last pass
    // offers a block larger than the text. For "A|1\r\nB|2\r\n", 10 bytes, the sizes run from 1 to
    // 11.
    const std::size_t largest = c.fileText.size() + 1;
    for (std::size_t blockSize = 1; blockSize <= largest; ++blockSize) {
        Catalogue catalogue;
        clearCatalogue(catalogue);
        CatalogueReader reader;
        // For the empty file this loop appends nothing and finishCatalogue must cope alone. The
        // last block may be short, as substr stops at the end of the text.
        for (std::size_t at = 0; at < c.fileText.size(); at += blockSize)
            appendCatalogueBytes(catalogue, reader, std::string_view(c.fileText).substr(at, blockSize));
        finishCatalogue(catalogue, reader);

        // An assertion and not an expectation, because the loop below indexes c.expected by the
        // entries found and would run past its end if there were more.
        ASSERT_EQ(catalogue.entryCount, static_cast<std::int32_t>(c.expected.size())) << "block size " << blockSize;
        const std::vector<Entry> entries = entriesOf(catalogue);
        std::string names, definitions;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].name, c.expected[i].name) << "entry " << i << ", block size " << blockSize;
            EXPECT_EQ(entries[i].definition, c.expected[i].definition) << "entry " << i << ", block size " << blockSize;
            // In the stored texts each field is followed by CR-LF, even where the file's last line
            // had none: "MAX_PATH|260\r\nWM_USER|1024" must give the names
            // "MAX_PATH\r\nWM_USER\r\n" and the definitions "260\r\n1024\r\n".
            names += c.expected[i].name + "\r\n";
            definitions += c.expected[i].definition + "\r\n";
        }
        EXPECT_EQ(catalogue.names, names);
        EXPECT_EQ(catalogue.definitions, definitions);
    }
}

// Only a CR directly followed by an LF ends a line, so a CR held back at the end of a block has to
// be given to the field if something else, or nothing, follows. The NUL case passes explicit
// lengths because a plain literal would stop at its first NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueLoad,
    ::testing::Values(
        LoadCase{"empty file", "", {}},
        LoadCase{"last line without CR-LF", "MAX_PATH|260\r\nWM_USER|1024", {{"MAX_PATH", "260"}, {"WM_USER", "1024"}}},
        LoadCase{"file ending in CR-LF has no extra entry", "A|1\r\nB|2\r\n", {{"A", "1"}, {"B", "2"}}},
        LoadCase{"blank line in the middle is an entry", "A|1\r\n\r\nB|2\r\n", {{"A", "1"}, {"", ""}, {"B", "2"}}},
        LoadCase{"only a CR-LF", "\r\n", {{"", ""}}},
        LoadCase{"line without a bar is all name", "JustAName\r\n", {{"JustAName", ""}}},
        LoadCase{"text after a second bar is ignored", "a|b|c\r\n", {{"a", "b"}}},
        LoadCase{"many bars", "a|b|c|d|e", {{"a", "b"}}},
        LoadCase{"empty name", "|value\r\n", {{"", "value"}}},
        LoadCase{"lone LF stays inside the line", "a\nb|c\nd\r\n", {{"a\nb", "c\nd"}}},
        LoadCase{"lone CR stays inside the line", "a\rb|c\r\r\n", {{"a\rb", "c\r"}}},
        LoadCase{"CR at the very end", "a|b\r", {{"a", "b\r"}}},
        LoadCase{"LF-CR is not a line end", "a\n\rb", {{"a\n\rb", ""}}},
        LoadCase{"duplicates stay separate, no sorting", "b|2\r\na|1\r\nb|3", {{"b", "2"}, {"a", "1"}, {"b", "3"}}},
        LoadCase{"nothing is trimmed", " x | y \r\n", {{" x ", " y "}}},
        LoadCase{"commas are part of the definition", "MessageBox|user32,A,hWnd.l\r\n", {{"MessageBox", "user32,A,hWnd.l"}}},
        LoadCase{"NUL bytes are ordinary", std::string("a\0b|c\0", 6), {{std::string("a\0b", 3), std::string("c\0", 2)}}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores. The cast is needed because
        // isalnum is undefined for negative char values.
        for (const char* p = info.param.title; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A block with more bars and line ends than one batch of the scan holds, and long fields that
// pass the staging of the texts, in one piece and in blocks that split fields and CR-LFs.
TEST(Catalogue, ManyStopsAndLongFieldsInOneBlock)
{
    std::string fileText;
    std::vector<Entry> expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "N" + std::to_string(i) + (i % 5 == 0 ? "\r" : "");
        const std::string definition = i % 1000 == 7 ? std::string(40000, 'd') : std::to_string(i);
        fileText += name + "|" + definition + (i % 7 == 0 ? "|ignored|x" : "") + "\r\n";
        expected.push_back({name, definition});
    }
    // The whole text at once, then blocks that cut it. At 4099 bytes a block, one 40000-byte
    // definition is spread over at least ten blocks, so a field has to be gathered across many
    // calls.
    for (std::size_t blockSize : {fileText.size(), std::size_t{65536}, std::size_t{4099}}) {
        Catalogue catalogue;
        clearCatalogue(catalogue);
        CatalogueReader reader;
        for (std::size_t at = 0; at < fileText.size(); at += blockSize)
            appendCatalogueBytes(catalogue, reader, std::string_view(fileText).substr(at, blockSize));
        finishCatalogue(catalogue, reader);
        const std::vector<Entry> entries = entriesOf(catalogue);
        ASSERT_EQ(entries.size(), expected.size()) << "block size " << blockSize;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ASSERT_EQ(entries[i].name, expected[i].name) << "entry " << i << ", block size " << blockSize;
            ASSERT_EQ(entries[i].definition, expected[i].definition) << "entry " << i << ", block size " << blockSize;
        }
    }
}

// Read on from a cursor, entries come out as looked up one by one, whatever the order: one after
// another, with gaps across the noted line starts, backwards, the same twice, out of range.
TEST(Catalogue, CursorGivesTheEntriesInAnyOrder)
{
    std::string fileText;
    std::vector<Entry> written;
    // Five full strides and three entries more, so the last valid index is 5 * lineStartStride +
    // 2. Every fourth name ends in two CRs, which puts "N4\r\r\r\n" in the stored text: only the
    // last CR belongs to the line end.
    for (int i = 0; i < 5 * lineStartStride + 3; ++i) {
        written.push_back({"N" + std::to_string(i) + (i % 4 == 0 ? "\r\r" : ""), "D" + std::to_string(i) + (i % 3 == 0 ? "\n" : "")});
        fileText += written.back().name + "|" + written.back().definition + "\r\n";
    }
    Catalogue catalogue;
    parseCatalogueText(catalogue, fileText);
    const auto stride = lineStartStride;
    // Holds a repeated index, a step back from the fourth stride to entry 2, and both sides of the
    // valid range. The out-of-range indexes are followed by 7 and 0, so a cursor must still work
    // after a lookup that found nothing.
    const std::vector<std::int32_t> order{0, 1, 2, stride - 1, stride, stride + 1, 3 * stride + 5, 3 * stride + 5,
                                          2, 4 * stride, 5 * stride + 2, 5 * stride + 3, -1, 7, 0};
    // Names and definitions are separate texts, so each needs its own cursor. Both live across the
    // whole loop, since a fresh cursor for each index would not test reading on.
    LineCursor names, definitions;
    for (const std::int32_t index : order) {
        // The text written for the entry, or none outside the entries.
        const bool inRange = index >= 0 && index < static_cast<std::int32_t>(written.size());
        const Entry expected = inRange ? written[static_cast<std::size_t>(index)] : Entry{};
        const std::string_view name = entryName(catalogue, index, names);
        const std::string_view definition = entryDefinition(catalogue, index, definitions);
        EXPECT_EQ(name, expected.name) << "entry " << index;
        EXPECT_EQ(definition, expected.definition) << "entry " << index;
        EXPECT_EQ(name, entryName(catalogue, index)) << "entry " << index;
        EXPECT_EQ(definition, entryDefinition(catalogue, index)) << "entry " << index;
    }
    // Spelled-out texts, apart from the comparisons in the loop. The last one expects no CRs,
    // which holds only while 5 * stride + 2 is not a multiple of 4, as with a stride of 64, where
    // it is 322.
    EXPECT_EQ(entryName(catalogue, 4), "N4\r\r");
    EXPECT_EQ(entryDefinition(catalogue, 3 * stride), "D" + std::to_string(3 * stride) + "\n");
    EXPECT_EQ(entryName(catalogue, 5 * stride + 2), "N" + std::to_string(5 * stride + 2));
}

// With two entries, index 2 is the first one past the end.
TEST(Catalogue, IndexOutsideTheEntriesGivesEmptyText)
{
    Catalogue catalogue;
    parseCatalogueText(catalogue, "A|1\r\nB|2");
    EXPECT_EQ(entryName(catalogue, -1), "");
    EXPECT_EQ(entryName(catalogue, 2), "");
    EXPECT_EQ(entryDefinition(catalogue, 2), "");
    EXPECT_EQ(entryName(catalogue, 1), "B");
}

// Index 1 was valid after the first load, so it would still answer "B" if line starts or text were
// left over from it.
TEST(Catalogue, ReloadReplacesTheContent)
{
    Catalogue catalogue;
    parseCatalogueText(catalogue, "A|1\r\nB|2\r\nC|3");
    parseCatalogueText(catalogue, "Z|9");
    EXPECT_EQ(catalogue.entryCount, 1);
    EXPECT_EQ(namesText(catalogue), "Z\r\n");
    EXPECT_EQ(entryName(catalogue, 1), "");
}

// The catalogue is const and was neither cleared nor parsed, so its initial values alone must make
// a lookup answer with empty text.
TEST(Catalogue, EmptyCatalogueAnswersWithoutLoading)
{
    const Catalogue catalogue;
    EXPECT_EQ(catalogue.entryCount, 0);
    EXPECT_EQ(entryName(catalogue, 0), "");
}

// EXPECT_STREQ compares the characters, where EXPECT_EQ on C strings would compare addresses.
TEST(Catalogue, DataFileNames)
{
    EXPECT_STREQ(dataFileName(Category::Const), "Constants.txt");
    EXPECT_STREQ(dataFileName(Category::Types), "Types.txt");
    EXPECT_STREQ(dataFileName(Category::Api), "Apis.txt");
}

}  // namespace
