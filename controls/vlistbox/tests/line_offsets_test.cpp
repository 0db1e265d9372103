#include "controls/vlistbox/line_offsets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// name becomes the suffix of the test's name, so it must be unique and hold only letters, digits
// or underscores.
struct OffsetCase {
    const char* name;
    std::string text;
    std::vector<std::int32_t> offsets;
    std::vector<std::string> items;  // items 0 ... offsets.size() - 1
};

class LineOffsets : public testing::TestWithParam<OffsetCase> {};

TEST_P(LineOffsets, TableAndItemTexts) {
    const OffsetCase& c = GetParam();
    LineIndex index;
    index.offsets = {99, 98};  // left over from an earlier text
    index.scannedTo = 1;
    resetLineIndex(index);
    ASSERT_EQ(c.items.size(), c.offsets.size());
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        EXPECT_EQ(itemText(c.text, index, static_cast<std::int32_t>(i)), c.items[i]) << "item " << i;
    }
    completeLineIndex(c.text, index);
    EXPECT_EQ(index.offsets, c.offsets);
    // Indexes the table does not cover read as empty, however large the owner's count.
    EXPECT_EQ(itemText(c.text, index, static_cast<std::int32_t>(c.offsets.size())), "");
    EXPECT_EQ(itemText(c.text, index, 1'000'000), "");
    EXPECT_EQ(itemText(c.text, index, -1), "");
    EXPECT_EQ(index.offsets, c.offsets);

    // Read backwards from a new table, every item comes out the same.
    LineIndex backwards;
    EXPECT_EQ(itemText(c.text, backwards, 1'000'000), "");
    resetLineIndex(backwards);
    for (std::size_t i = c.items.size(); i-- > 0;) {
        EXPECT_EQ(itemText(c.text, backwards, static_cast<std::int32_t>(i)), c.items[i]) << "item " << i;
    }
}

// In LoneBreaksStayInItem the first real pair sits at 4 and 5, so the second item starts at 6.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineOffsets,
    testing::Values(OffsetCase{"Empty", "", {0}, {""}},
                    OffsetCase{"LastLineEnded", "a\r\nbc\r\n", {0, 3, 7}, {"a", "bc", ""}},
                    OffsetCase{"LastLineOpen", "a\r\nbc", {0, 3}, {"a", "bc"}},
                    OffsetCase{"EmptyItems", "\r\n\r\n", {0, 2, 4}, {"", "", ""}},
                    OffsetCase{"LoneBreaksStayInItem", "a\rb\n\r\nc\r\n", {0, 6, 9}, {"a\rb\n", "c", ""}},
                    OffsetCase{"CrBeforePair", "\r\r\nx", {0, 3}, {"\r", "x"}},
                    OffsetCase{"TrailingLoneCr", "x\r", {0}, {"x\r"}},
                    OffsetCase{"Tabs", "a\tb\r\n", {0, 5}, {"a\tb", ""}}),
    [](const testing::TestParamInfo<OffsetCase>& info) { return info.param.name; });

// More line ends than one batch of the scan holds, lone CRs among them: the table goes on across
// batches without losing or doubling a line, and reading the first items finds only their part.
TEST(LineOffsets, ManyLines) {
    std::string text;
    std::vector<std::int32_t> expected{0};
    for (int i = 0; i < 3000; ++i) {
        text += (i % 3 == 0) ? "n\r" : "name";
        text += "\r\n";
        expected.push_back(static_cast<std::int32_t>(text.size()));
    }
    LineIndex index;
    EXPECT_EQ(itemText(text, index, 3), "n\r");
    EXPECT_LT(index.offsets.size(), expected.size());
    EXPECT_EQ(itemText(text, index, 2999), "name");
    EXPECT_EQ(itemText(text, index, 1500), "n\r");
    EXPECT_EQ(index.offsets, expected);
    EXPECT_EQ(itemText(text, index, 3000), "");

    LineIndex whole;
    completeLineIndex(text, whole);
    EXPECT_EQ(whole.offsets, expected);
}

}  // namespace
