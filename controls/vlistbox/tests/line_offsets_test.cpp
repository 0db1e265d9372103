#include "controls/vlistbox/line_offsets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OffsetCase {
    const char* name;
    std::string text;
    std::vector<std::int32_t> offsets;
    std::vector<std::string> items;  // items 0 ... offsets.size() - 1
};

class LineOffsets : public testing::TestWithParam<OffsetCase> {};

TEST_P(LineOffsets, TableAndItemTexts) {
    const OffsetCase& c = GetParam();
    std::vector<std::int32_t> offsets{99, 98};  // left over from an earlier text
    buildLineOffsets(c.text, offsets);
    EXPECT_EQ(offsets, c.offsets);
    ASSERT_EQ(c.items.size(), offsets.size());
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        EXPECT_EQ(itemText(c.text, offsets, static_cast<std::int32_t>(i)), c.items[i]) << "item " << i;
    }
    // Indexes the table does not cover read as empty, however large the owner's count.
    EXPECT_EQ(itemText(c.text, offsets, static_cast<std::int32_t>(offsets.size())), "");
    EXPECT_EQ(itemText(c.text, offsets, 1'000'000), "");
    EXPECT_EQ(itemText(c.text, offsets, -1), "");
}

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
// batches without losing or doubling a line.
TEST(LineOffsets, ManyLines) {
    std::string text;
    std::vector<std::int32_t> expected{0};
    for (int i = 0; i < 3000; ++i) {
        text += (i % 3 == 0) ? "n\r" : "name";
        text += "\r\n";
        expected.push_back(static_cast<std::int32_t>(text.size()));
    }
    std::vector<std::int32_t> offsets;
    buildLineOffsets(text, offsets);
    EXPECT_EQ(offsets, expected);
    EXPECT_EQ(itemText(text, offsets, 2999), "name");
    EXPECT_EQ(itemText(text, offsets, 3), "n\r");
}

}  // namespace
