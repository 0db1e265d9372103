/*
 * Checks the copylist's text functions without a window, from the label of one row to the text of
 * a whole list. Labels and the list are compared with text written out here, single rows with what
 * renderDeclaration gives. The row tests depend on the prefix, the only place where a row keeps
 * its category.
 */
#include <gtest/gtest.h>

#include "catalogue/declaration_renderer.h"
#include "copylist/copylist_text.h"

namespace {

TEST(CopylistText, LabelsCarryTheCategoryPrefix)
{
    EXPECT_EQ(copylistLabel(Category::Const, "MAX_PATH"), "$DEFINE MAX_PATH");
    EXPECT_EQ(copylistLabel(Category::Types, "POINTAPI"), "TYPE POINTAPI");
    EXPECT_EQ(copylistLabel(Category::Api, "GetWindowTextA"), "DECLARE FUNCTION GetWindowTextA");
}

// Each row exports exactly what the preview shows for the same entry.
TEST(CopylistText, EveryRowExportsItsPreviewText)
{
    struct Case {
        Category category;
        const char* name;
        const char* definition;
    };
    const Case cases[] = {
        {Category::Const, "MAX_PATH", "260"},
        {Category::Const, "X", "1, 2 ,3"},
        {Category::Const, "EMPTY", ""},
        {Category::Types, "POINTAPI", "x.l,y.s16"},
        {Category::Types, "T", ""},
        {Category::Api, "MessageBox", "user32,A,hWnd.l,lpText.l,lpCaption.l,uType.l"},
        {Category::Api, "GetTickCount", "kernel32,"},
        // A name holding the prefix text again is kept whole.
        {Category::Api, "DECLARE FUNCTION X", "k,,a.l"},
        {Category::Types, "TYPE", "a.b"},
    };
    for (const Case& c : cases) {
        std::string out;
        // The category goes in only through the label, so a match proves that it was recovered
        // from the prefix along with the name.
        appendItemDeclaration(out, copylistLabel(c.category, c.name), c.definition);
        EXPECT_EQ(out, renderDeclaration(c.category, c.name, c.definition)) << c.name;
    }
}

TEST(CopylistText, LabelsWithoutAPrefixAreLeftOut)
{
    // Each label misses by a little: a prefix one or more letters short, the wrong case, or a
    // blank in front. Starting from "kept" shows that nothing is added and nothing already there
    // is lost.
    for (const char* label : {"", "$DEFIN", "TYP", "DECLARE FUNC", "define X", "type X", " $DEFINE X"}) {
        std::string out = "kept";
        appendItemDeclaration(out, label, "1");
        EXPECT_EQ(out, "kept") << label;
    }
}

TEST(CopylistText, RowsFollowOneAnotherInListOrderWithoutSeparators)
{
    // The unknown row vanishes without leaving a gap, while the repeated MAX_PATH is exported
    // twice.
    const std::vector<CopylistItem> items = {
        {"$DEFINE MAX_PATH", "260"},
        {"TYPE POINTAPI", "x.l,y.l"},
        {"unknown", "dropped"},
        {"DECLARE FUNCTION GetTickCount", "kernel32,"},
        {"$DEFINE MAX_PATH", "260"},
    };
    EXPECT_EQ(copylistText(items),
              "$DEFINE MAX_PATH 260\r\n"
              "TYPE POINTAPI\r\n"
              "  x AS LONG\r\n"
              "  y AS LONG\r\n"
              "END TYPE\r\n"
              "DECLARE FUNCTION GetTickCount LIB \"kernel32\" AS LONG\r\n"
              "$DEFINE MAX_PATH 260\r\n");
    EXPECT_EQ(copylistText({}), "");
}

}  // namespace
