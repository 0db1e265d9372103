/*
 * Tests the source text made from a catalogue entry's category, name and definition. A table of
 * cases runs through the function that returns a new string; two further tests cover appending to
 * existing text and copying unusual bytes. Constants are copied as they are, types become one line
 * per comma-separated member, and functions become a declaration with library, alias and
 * parameters.
 */
#include <gtest/gtest.h>

#include "catalogue/declaration_renderer.h"

namespace {

// The fields are C strings and so cannot carry a NUL byte; a name with one has a test of its own
// below.
struct RenderCase {
    Category category;
    const char* name;
    const char* definition;
    const char* expected;
};

TEST(DeclarationRenderer, RendersEveryForm)
{
    // In the type x.l,y.s16 the comma separates two members and the dot separates name from code;
    // l gives LONG, and s gives STRING * with the rest of the code, 16. Case matters: Long and S32
    // are copied as type names, while long gives LONG. A function's fields are library, alias
    // suffix, then parameters: user32,A forms the alias from MessageBox and A, and an empty suffix
    // leaves ALIAS out. An empty field still makes a member line in a type, but directly after the
    // suffix it means no parameters.
    const RenderCase cases[] = {
        // Constants: verbatim, commas and spaces included.
        {Category::Const, "MAX_PATH", "260", "$DEFINE MAX_PATH 260\r\n"},
        {Category::Const, "X", "1, 2 ,3", "$DEFINE X 1, 2 ,3\r\n"},
        {Category::Const, "EMPTY", "", "$DEFINE EMPTY \r\n"},

        // Types: the worked example and every member code.
        {Category::Types, "POINTAPI", "x.l,y.s16", "TYPE POINTAPI\r\n  x AS LONG\r\n  y AS STRING * 16\r\nEND TYPE\r\n"},
        {Category::Types, "T", "a.b,c.d", "TYPE T\r\n  a AS BYTE\r\n  c AS DOUBLE\r\nEND TYPE\r\n"},
        {Category::Types, "T", "a.s", "TYPE T\r\n  a AS STRING * \r\nEND TYPE\r\n"},
        {Category::Types, "T", "a.sz", "TYPE T\r\n  a AS STRING * z\r\nEND TYPE\r\n"},
        {Category::Types, "T", "a.long", "TYPE T\r\n  a AS LONG\r\nEND TYPE\r\n"},
        {Category::Types, "T", "a.Long", "TYPE T\r\n  a AS Long\r\nEND TYPE\r\n"},
        {Category::Types, "T", "a.S32", "TYPE T\r\n  a AS S32\r\nEND TYPE\r\n"},
        {Category::Types, "T", "pt.POINTAPI", "TYPE T\r\n  pt AS POINTAPI\r\nEND TYPE\r\n"},
        {Category::Types, "T", "a.l.extra", "TYPE T\r\n  a AS LONG\r\nEND TYPE\r\n"},
        // Malformed: no ".", empty fields, empty definition.
        {Category::Types, "T", "noType", "TYPE T\r\n  noType AS \r\nEND TYPE\r\n"},
        {Category::Types, "T", "a.l,,b.l,", "TYPE T\r\n  a AS LONG\r\n   AS \r\n  b AS LONG\r\n   AS \r\nEND TYPE\r\n"},
        {Category::Types, "T", "", "TYPE T\r\n   AS \r\nEND TYPE\r\n"},

        // Functions: the worked examples.
        {Category::Api, "MessageBox", "user32,A,hWnd.l,lpText.l,lpCaption.l,uType.l",
         "DECLARE FUNCTION MessageBox LIB \"user32\" ALIAS \"MessageBoxA\" _\r\n"
         "       (hWnd AS LONG, _\r\n"
         "        lpText AS LONG, _\r\n"
         "        lpCaption AS LONG, _\r\n"
         "        uType AS LONG) AS LONG\r\n"},
        {Category::Api, "MessageBox", "user32,A", "DECLARE FUNCTION MessageBox LIB \"user32\" ALIAS \"MessageBoxA\" AS LONG\r\n"},
        {Category::Api, "MessageBox", "user32,,x.l", "DECLARE FUNCTION MessageBox LIB \"user32\" _\r\n       (x AS LONG) AS LONG\r\n"},
        // Parameters know only "l"; other codes are type names.
        {Category::Api, "F", "k,,x.d,y.b,z.SINGLE", "DECLARE FUNCTION F LIB \"k\" _\r\n       (x AS d, _\r\n        y AS b, _\r\n        z AS SINGLE) AS LONG\r\n"},
        {Category::Api, "F", "k,,x.s16", "DECLARE FUNCTION F LIB \"k\" _\r\n       (x AS s16) AS LONG\r\n"},
        {Category::Api, "F", "k,,x.lpVoid", "DECLARE FUNCTION F LIB \"k\" _\r\n       (x AS LONG) AS LONG\r\n"},
        // No library, no alias, no parameters.
        {Category::Api, "Sleep", "kernel32", "DECLARE FUNCTION Sleep LIB \"kernel32\" AS LONG\r\n"},
        {Category::Api, "F", "", "DECLARE FUNCTION F LIB \"\" AS LONG\r\n"},
        {Category::Api, "F", "k,", "DECLARE FUNCTION F LIB \"k\" AS LONG\r\n"},
        {Category::Api, "F", "k,W,", "DECLARE FUNCTION F LIB \"k\" ALIAS \"FW\" AS LONG\r\n"},
        // An empty third field ends the declaration even when later fields are present.
        {Category::Api, "F", "k,A,,x.l", "DECLARE FUNCTION F LIB \"k\" ALIAS \"FA\" AS LONG\r\n"},
        // A parameter without a type, and empty fields after the first parameter.
        {Category::Api, "F", "k,,x,,", "DECLARE FUNCTION F LIB \"k\" _\r\n       (x AS , _\r\n         AS , _\r\n         AS ) AS LONG\r\n"},
    };
    for (const RenderCase& c : cases) {
        EXPECT_EQ(renderDeclaration(c.category, c.name, c.definition), c.expected)
            << "category " << static_cast<int>(c.category) << ", " << c.name << "|" << c.definition;
    }
}

TEST(DeclarationRenderer, AppendKeepsWhatWasThere)
{
    // The X shows that text is added at the end and the output is not cleared first.
    std::string out = "X";
    appendDeclaration(out, Category::Const, "A", "1");
    appendDeclaration(out, Category::Const, "B", "2");
    EXPECT_EQ(out, "X$DEFINE A 1\r\n$DEFINE B 2\r\n");
}

TEST(DeclarationRenderer, CopiesBytesVerbatim)
{
    // The length 4 is given because the constructor would otherwise stop at the NUL and lose the
    // m; the E9 byte and the tab must come through unchanged too.
    const std::string name("N\xe9\0m", 4);
    EXPECT_EQ(renderDeclaration(Category::Const, name, "\t1"), "$DEFINE " + name + " \t1\r\n");
}

}  // namespace
