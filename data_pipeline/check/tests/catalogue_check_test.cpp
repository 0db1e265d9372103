/*
 * Exercises the catalogue check from its parsers up to whole runs with a cross compiler. The
 * parser cases pass short strings to one function and compare what it returns. The runs write
 * small headers into a temporary folder, build the entries with readCatalogueInputs from
 * constants, types and origins given as text, pass them to checkCatalogue and compare the reported
 * differences and counters. Two fixtures do this once per suite and share the result through
 * static pointers; other runs are done inside one test. Runs that need a compiler are skipped when
 * the build names none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include <unistd.h>

#include "data_pipeline/check/catalogue_check.h"
#include "data_pipeline/check/catalogue_entries.h"
#include "data_pipeline/check/check_unit.h"
#include "data_pipeline/check/compiler_run.h"

namespace {

// Fixes which spellings are accepted as a constant and which 32 bits they stand for. Decimal
// numbers may run from -2147483648 to 4294967295, so negative and unsigned values share one bit
// pattern: -1 and 4294967295 both give 0xFFFFFFFF.
TEST(ConstantValues, TheDataFileForms)
{
    // When read is false the remaining fields are not compared. For a text, bits is expected to be
    // 0, and for a number, text is expected to be empty.
    struct Case {
        const char* definition;
        bool read;
        bool isText;
        std::uint32_t bits;
        const char* text;
    };
    const Case cases[] = {
        {"&H1", true, false, 1, ""},
        {"&H80010000", true, false, 0x80010000u, ""},
        {"&HFFFFFFFF", true, false, 0xFFFFFFFFu, ""},
        {"&H100000000", false, false, 0, ""},  // nine digits: wider than the program's LONG
        {"&Hff", false, false, 0, ""},         // the generator writes upper case only
        {"&H", false, false, 0, ""},
        {"260", true, false, 260, ""},
        {"-1", true, false, 0xFFFFFFFFu, ""},
        {"-2147483648", true, false, 0x80000000u, ""},
        {"-2147483649", false, false, 0, ""},
        {"4294967295", true, false, 0xFFFFFFFFu, ""},
        {"4294967296", false, false, 0, ""},
        {"1.5", false, false, 0, ""},
        {"\"Software\\Microsoft\"", true, true, 0, "Software\\Microsoft"},
        {"\"\"", true, true, 0, ""},
        {"\"", false, false, 0, ""},
        {"", false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        const auto value = parseConstantValue(c.definition);
        // The assertion ends the test on a mismatch, so after the next line value is known to hold
        // something and can be dereferenced.
        ASSERT_EQ(value.has_value(), c.read);
        if (!value) continue;
        EXPECT_EQ(value->isText, c.isText);
        EXPECT_EQ(value->bits, c.bits);
        EXPECT_EQ(value->text, c.text);
    }
}

// Fixes how the size of each member follows from its code when members are laid end to end, and
// which definitions are refused with an error message.
TEST(PackedMembers, SizesByTheFirstCharacterOfTheCodeAndNestedTypes)
{
    // OUTER names INNER, which stands after it, so nested types have to be found regardless of
    // their order. LOOP contains itself and has no finite size, so it has to be refused instead of
    // being followed without end.
    const std::vector<std::pair<std::string, std::string>> types = {
        {"POINTAPI", "x.l,y.l"},
        {"OUTER", "pt.POINTAPI,inner.INNER"},
        {"INNER", "pts(0 TO 1).POINTAPI,w.WORD"},
        {"LOOP", "next.LOOP"},
    };
    struct Case {
        const char* definition;
        // The size of a member covers its whole array, bounds included: name(0 TO 31).s2 is 32
        // elements of 2 bytes, 64 in all, and x(0 TO 0).l is one element of 4.
        std::vector<std::uint32_t> sizes;  // empty: not read
    };
    // The nested sizes add up from the table above: POINTAPI is 4 + 4 = 8, INNER is 2 * 8 + 2 =
    // 18, and OUTER is 8 + 18 = 26. A code that names no known type goes by its first letter, so
    // lfoo counts as l with 4 bytes.
    const Case cases[] = {
        {"a.l,b.b,c.d,d.s260,e.WORD,f.SHORT,g.SINGLE", {4, 1, 8, 260, 2, 2, 4}},
        {"pad_10(0 TO 1).b,name(0 TO 31).s2,x(0 TO 0).l", {2, 64, 4}},
        {"pt.POINTAPI,o.OUTER", {8, 8 + 18}},
        {"lpfnHook.lfoo", {4}},           // shown as LONG: what the program gets
        {"addr.sockaddr_in6_old", {}},    // shown as STRING * ockaddr_in6_old
        {"x.MISSING", {}},
        {"x.LOOP", {}},
        {"x(0 TO ).l", {}},
        {"x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        std::string error;
        const auto members = packedMembers(c.definition, types, error);
        ASSERT_EQ(members.has_value(), !c.sizes.empty()) << error;
        if (!members) {
            // A refusal has to come with a reason, since the caller has nothing else to show for
            // it.
            EXPECT_FALSE(error.empty());
            continue;
        }
        std::vector<std::uint32_t> sizes;
        for (const PackedMember& member : *members) sizes.push_back(member.size);
        EXPECT_EQ(sizes, c.sizes);
    }
}

// One reading of all three files that mixes good entries with one example of each fault: a
// constant without an origin, a value that cannot be read, members that differ in letter case
// only, and a number of designators that does not match the number of members.
TEST(CatalogueInputs, EntriesWithTheirOriginsAndTheFilesOwnFaults)
{
    const std::string constants = "A|&H10\r\nB|\"text\"\r\nE|-3\r\nNO_ORIGIN|1\r\nBAD|&Hxyz\r\n";
    // T is laid out as a at 0, four bytes of padding at 4 and q at 8, which makes 16 bytes. OLD
    // has no padding, so its 4 + 1 bytes give 5.
    const std::string types =
        "T|a.l,pad_4(0 TO 3).b,q.d\r\nCASE|flags.l,Flags.l\r\nCOUNT|a.l,b.l\r\nOLD|a.l,b.b\r\n";
    // The designators after the header match the members by position. An empty one marks padding
    // with no C member behind it, and "+4" says that the catalogue's member starts 4 bytes into
    // the C member.
    const std::string origins =
        "define|SECURITY_WIN32|\ndefine|NTDDI_VERSION|0x0A00000B\n"
        "const|A|first.h,second.h\nconst|B|second.h\nenum|E|e.h\nconst|BAD|second.h\nconst|UNUSED|x.h\n"
        "type|T|t.h|a,,u.QuadPart+4\ntype|CASE|t.h|flags,Flags\ntype|COUNT|t.h|a\ntype|OLD|t.h\n";
    const CatalogueInputs inputs = readCatalogueInputs(constants, types, origins);

    ASSERT_EQ(inputs.definitions.size(), 2u);
    EXPECT_EQ(inputs.definitions[0].name, "SECURITY_WIN32");
    EXPECT_EQ(inputs.definitions[0].value, "");
    EXPECT_EQ(inputs.definitions[1].name, "NTDDI_VERSION");
    EXPECT_EQ(inputs.definitions[1].value, "0x0A00000B");
    // A, B, E, T and OLD remain, constants before types and each group in file order. The entries
    // with faults are left out, which is why the indexes used below have no gaps for them.
    ASSERT_EQ(inputs.entries.size(), 5u);
    const CheckEntry& a = inputs.entries[0];
    EXPECT_EQ(a.kind, EntryKind::Number);
    EXPECT_EQ(a.bits, 0x10u);
    EXPECT_FALSE(a.isEnumerator);
    EXPECT_EQ(a.headers, (std::vector<std::string>{"first.h", "second.h"}));
    EXPECT_EQ(inputs.entries[1].kind, EntryKind::Text);
    EXPECT_EQ(inputs.entries[1].text, "text");
    const CheckEntry& e = inputs.entries[2];
    EXPECT_EQ(e.kind, EntryKind::Number);
    // -3 is kept as its two's complement in 32 bits, 0xFFFFFFFD.
    EXPECT_EQ(e.bits, 0xFFFFFFFDu);
    EXPECT_TRUE(e.isEnumerator);
    EXPECT_EQ(e.headers, std::vector<std::string>{"e.h"});

    const CheckEntry& t = inputs.entries[3];
    EXPECT_EQ(t.name, "T");
    EXPECT_EQ(t.size, 16u);
    ASSERT_EQ(t.members.size(), 3u);
    EXPECT_EQ(t.members[1].designator, "");
    EXPECT_EQ(t.members[2].designator, "u.QuadPart");
    // The "+4" is split off the designator and kept as a number, so the designator itself remains
    // a plain C member path.
    EXPECT_EQ(t.members[2].partFrom, 4u);
    EXPECT_EQ(t.members[2].offset, 8u);
    EXPECT_EQ(t.members[2].size, 8u);

    const CheckEntry& old = inputs.entries[4];
    EXPECT_EQ(old.size, 5u);
    EXPECT_TRUE(old.members.empty());  // the origins give no designators: its size only
    EXPECT_TRUE(inputs.typesHaveDesignators);

    std::set<std::string> faults;
    // Collecting the names in a set makes the comparison independent of the order of the
    // differences; it also hides a name that is reported twice.
    for (const CatalogueDifference& difference : inputs.differences) faults.insert(difference.name);
    EXPECT_EQ(faults, (std::set<std::string>{"NO_ORIGIN", "BAD", "CASE", "COUNT"}));
    // UNUSED has an origin but no constant. That is counted and is not a difference, as its
    // absence from the set above shows.
    EXPECT_EQ(inputs.originsWithoutEntry, 1u);
}

// The later name of a pair is the one reported, and the message points to the earlier one. The
// constant POINT and the type POINT do not clash, because names are compared within one file.
TEST(CatalogueInputs, NamesOfOneFileThatDifferInLetterCaseOnlyAreDifferences)
{
    // As the generator sorts them: without regard to case, exact order breaking ties. A constant
    // and a type of one name are in files of their own.
    const std::string constants = "PRIX16|\"X\"\r\nPRIx16|\"x\"\r\nPOINT|1\r\n";
    const std::string types = "POINT|x.l,y.l\r\nPoint|X.l,Y.l\r\nRECT|left.l,top.l,right.l,bottom.l\r\n";
    const std::string origins =
        "const|PRIX16|inttypes.h\nconst|PRIx16|inttypes.h\nconst|POINT|p.h\n"
        "type|POINT|windef.h|x,y\ntype|Point|gdiplus.h|X,Y\ntype|RECT|windef.h|left,top,right,bottom\n";
    const CatalogueInputs inputs = readCatalogueInputs(constants, types, origins);
    std::vector<std::string> lines;
    for (const CatalogueDifference& difference : inputs.differences) lines.push_back(differenceLine(difference));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "PRIx16|inttypes.h|catalogue: \"x\"|compiler: the same name as PRIX16 (letter case aside)",
                         "Point|gdiplus.h|catalogue: X.l,Y.l|compiler: the same name as POINT (letter case aside)",
                     }));
}

// Picks the error lines out of a compiler's output and splits each into file, line and message.
// The "In file included from" line and the note are passed over, so seven lines give five errors.
TEST(CompilerErrors, PlaceAndMessageOfEveryErrorLine)
{
    // The lines cover the shapes a place can take: file with line and column, file with line
    // alone, and a program name with no line. A fatal error counts as an error, and its prefix is
    // not part of the message.
    const std::string output =
        "In file included from unit_3.c:2:\n"
        "/usr/include/x.h:12:5: error: unknown type name 'QOS'\n"
        "unit_3.c:9:1: error: static assertion failed: \"\"\n"
        "unit_3.c:10:31: note: each undeclared identifier is reported only once\n"
        "unit_3.c:11: error: 'A' undeclared here (not in a function)\n"
        "unit_3.c:12:10: fatal error: nope.h: No such file or directory\n"
        "cc1: error: unrecognized command-line option '-fnope'\n";
    const std::vector<CompilerError> errors = compilerErrors(output);
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0].file, "/usr/include/x.h");
    EXPECT_EQ(errors[0].line, 12u);
    EXPECT_EQ(errors[0].message, "unknown type name 'QOS'");
    EXPECT_EQ(errors[1].line, 9u);
    EXPECT_EQ(errors[1].message, "static assertion failed: \"\"");
    EXPECT_EQ(errors[2].line, 11u);
    EXPECT_EQ(errors[3].message, "nope.h: No such file or directory");
    EXPECT_EQ(errors[4].file, "cc1");
    // An error of the compiler itself, such as a wrong option, has no line in any source; 0 stands
    // for that.
    EXPECT_EQ(errors[4].line, 0u);
}

// Turns an assembly listing into the bytes behind each label, which is how values can be read
// without running a Windows program. The leading underscore of a label is dropped from the key,
// and the directives for sections, symbols and alignment add no bytes here.
TEST(AssemblyData, BytesOfEveryDataDirective)
{
    const std::string listing =
        "\t.globl\t_kivchk_s_1\n"
        "\t.section .rdata,\"dr\"\n"
        "_kivchk_s_1:\n"
        "\t.ascii \"a\\\"b\\\\c\\1\\12\\11\\377x\\0\"\n"
        "\t.globl\t_kivchk_v_2\n"
        "\t.align 4\n"
        "_kivchk_v_2:\n"
        "\t.long\t-5\n"
        "\t.long\t0x12345678\n"
        "\t.space 4\n"
        "\t.byte 7,8\n"
        "_empty:\n"
        "\t.string \"\"\n";
    const std::map<std::string, std::string> data = assemblyData(listing);
    // The length has to be given because the text contains a zero byte; without it the string
    // would end before that byte. The octal escapes \1, \12, \11, \377 and \0 are one byte each,
    // which with a, quote, b, backslash, c and x makes 11.
    EXPECT_EQ(data.at("kivchk_s_1"), std::string("a\"b\\c\x01\n\t\xFFx\0", 11));
    const std::string& words = data.at("kivchk_v_2");
    // Two .long directives give 8 bytes, .space adds 4 zero bytes and .byte adds 2, so 14.
    // dataWord counts in words of 4 bytes, low byte first: word 2 is the bytes 8 to 11.
    ASSERT_EQ(words.size(), 14u);
    EXPECT_EQ(dataWord(words, 0), 0xFFFFFFFBu);
    EXPECT_EQ(dataWord(words, 1), 0x12345678u);
    EXPECT_EQ(dataWord(words, 2), 0u);
    EXPECT_EQ(words.substr(12), "\x07\x08");
    // .string appends a terminating zero, unlike .ascii, so an empty string still takes one byte.
    EXPECT_EQ(data.at("empty"), std::string(1, '\0'));
}

// A folder of headers, data files and origins, held against the real cross compiler.
class FixtureCheck : public ::testing::Test {
protected:
    // Runs once for the suite, because the tests look at different sides of the same compiler run.
    // It writes the headers, reads the matching catalogue text and keeps the inputs and the report
    // in the static members.
    static void SetUpTestSuite()
    {
        // Leaving here keeps all three pointers null, and SetUp then skips each test.
        if (std::string(VIEWER_CROSS_C_COMPILER).empty()) return;
        // The process number keeps test programs that run at the same time out of each other's
        // folders. A folder left by an earlier process with the same number is removed before use.
        folder = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("catalogue_check_fixture_" + std::to_string(::getpid())));
        std::filesystem::remove_all(*folder);
        std::filesystem::create_directories(*folder / "include");
        const auto header = [](const char* name, const char* text) { writeWholeFile(*folder / "include" / name, text); };
        // The layouts rest on the alignment of 8-byte members: in FIXTURE_GAP, a takes 4 bytes and
        // q starts at 8, giving 16 in all. In FIXTURE_FLEX_PAST, items starts at 12 and C's size
        // is 16, but one element of 12 bytes ends at 24. The #error shows whether the definitions
        // of the origins arrive before the header is read.
        header("kivchk_fixture.h",
               "#define FIXTURE_RIGHT 0x10\n"
               "#define FIXTURE_WRONG 5\n"
               "#define FIXTURE_NEGATIVE (-2)\n"
               "#define FIXTURE_WIDE 0x100000001LL\n"
               "#define FIXTURE_FLOAT 1.0\n"
               "#define FIXTURE_WINDOW ((HWND)0xFFFF)\n"
               "#define FIXTURE_TEXT \"Software\\\\Fixture\"\n"
               "#define FIXTURE_TEXT_WRONG \"abd\"\n"
               "#define FIXTURE_WIDE_TEXT L\"abc\"\n"
               "typedef struct { DWORD a; double b; } FIXTURE_RIGHT_TYPE;\n"
               "typedef struct { DWORD a; double b; } FIXTURE_WRONG_TYPE;\n"
               "typedef union { ULONGLONG QuadPart; struct { DWORD Low; DWORD High; } u; } FIXTURE_QUAD;\n"
               "struct fixture_tag { BYTE x; WORD y; };\n"
               "struct fixture_declared;\n"
               "typedef struct fixture_declared FIXTURE_DECLARED;\n"
               "typedef struct { DWORD a; double c; } FIXTURE_BAD_MEMBER;\n"
               "typedef struct { DWORD a; LONGLONG q; } FIXTURE_GAP;\n"
               "typedef struct { float f; DWORD n; double d; float one[1]; } FIXTURE_NUMBERS;\n"
               "enum { FIXTURE_KIND_RIGHT = 0x20, FIXTURE_KIND_WRONG };\n"
               "enum { FIXTURE_KIND_LOW = -1, FIXTURE_KIND_HIGH = 0xFFFFFFFF };\n"
               "typedef struct { BYTE c; DWORD n; } FIXTURE_ITEMA;\n"
               "typedef struct { WCHAR c; DWORD n; } FIXTURE_ITEMW;\n"
               "#define FIXTURE_ITEM __MINGW_NAME_AW(FIXTURE_ITEM)\n"
               "#ifndef FIXTURE_INCLUDER\n#error define FIXTURE_INCLUDER to include this header\n#endif\n"
               "#define FIXTURE_DEFINED_LEVEL (FIXTURE_LEVEL + 1)\n"
               "typedef struct { DWORD n; DWORD items[]; } FIXTURE_FLEX;\n"
               "typedef struct { DWORD a; BYTE b; BYTE tail[]; } FIXTURE_FLEX_TAIL;\n"
               "typedef struct { double d; char c; struct { DWORD x[3]; } items[]; } FIXTURE_FLEX_PAST;\n"
               "typedef FIXTURE_FLEX_TAIL FIXTURE_FLEX_WRONG;\n"
               "typedef FIXTURE_FLEX FIXTURE_FLEX_UNMARKED;\n"
               "typedef FIXTURE_FLEX FIXTURE_FLEX_NO_ARRAY;\n");
        // Both headers define FIXTURE_SHARED with different values, so an entry is right only if
        // its value comes from the header its origin names. FIXTURE_DERIVED needs the other header
        // first: 0x100 + 1 is 0x101.
        header("kivchk_first.h", "#define FIXTURE_BASE 0x100\n#define FIXTURE_SHARED 1\n");
        header("kivchk_second.h", "#define FIXTURE_SHARED 2\n#define FIXTURE_DERIVED (FIXTURE_BASE + 1)\n");
        // The macro itself is correct and stands before the faulty line. Its entry still cannot be
        // checked, because a unit that includes this header does not compile.
        header("kivchk_broken.h", "#define FIXTURE_BROKEN 1\nfixture_no_type broken;\n");

        // FIXTURE_WIDE is given as 1, which equals the low 32 bits of the header's 0x100000001. A
        // check that cut the value to 32 bits would let it pass, so the wider value has to be
        // noticed.
        const std::string constants =
            "FIXTURE_RIGHT|&H10\r\nFIXTURE_WRONG|6\r\nFIXTURE_NEGATIVE|-2\r\nFIXTURE_WIDE|1\r\nFIXTURE_FLOAT|1\r\n"
            "FIXTURE_WINDOW|&HFFFF\r\nFIXTURE_TEXT|\"Software\\Fixture\"\r\nFIXTURE_TEXT_WRONG|\"abc\"\r\n"
            "FIXTURE_WIDE_TEXT|\"abc\"\r\nFIXTURE_UNDEFINED|1\r\nFIXTURE_SHARED|2\r\nFIXTURE_DERIVED|&H101\r\n"
            "FIXTURE_BROKEN|1\r\nMAX_PATH|260\r\nFIXTURE_KIND_RIGHT|&H20\r\nFIXTURE_KIND_WRONG|&H20\r\n"
            "FIXTURE_KIND_LOW|-1\r\nFIXTURE_KIND_HIGH|&HFFFFFFFF\r\nFIXTURE_DEFINED_LEVEL|&H21\r\n"
            "LOAD_LIBRARY_SEARCH_SYSTEM32_NO_FORWARDER|&H4000\r\n";
        // The padding members are part of what is checked. FIXTURE_RIGHT_TYPE puts 4 bytes before
        // b so that it lands at 8, while FIXTURE_WRONG_TYPE leaves them out and puts b at 4.
        // FIXTURE_FLEX_WRONG errs the other way, with 3 bytes of padding before a tail that C
        // places at 5.
        const std::string types =
            "FIXTURE_RIGHT_TYPE|a.l,pad_4(0 TO 3).b,b.d\r\nFIXTURE_WRONG_TYPE|a.l,b.d\r\n"
            "FIXTURE_QUAD|LowPart.l,HighPart.l\r\nfixture_tag|x.b,pad_1.b,y.WORD\r\nFIXTURE_NO_TYPE|a.l\r\n"
            "FIXTURE_DECLARED|a.l\r\nFIXTURE_BAD_MEMBER|a.l,pad_4(0 TO 3).b,c.d\r\nFIXTURE_GAP|a.l,q_lo.l,q_hi.l\r\n"
            "FIXTURE_NUMBERS|f.l,n.SINGLE,d.d,one.SINGLE,pad_20(0 TO 3).b\r\nFIXTURE_ITEM|c.b,pad_1(0 TO 2).b,n.l\r\n"
            "FIXTURE_FLEX|n.l,items(0 TO 0).l\r\nFIXTURE_FLEX_TAIL|a.l,b.b,tail.s1,pad_6(0 TO 1).b\r\n"
            "FIXTURE_FLEX_PAST|d.d,c.b,pad_9(0 TO 2).b,items_0_x(0 TO 2).l\r\nFIXTURE_FLEX_WRONG|a.l,b.b,pad_5(0 TO 2).b,tail.s1\r\n"
            "FIXTURE_FLEX_UNMARKED|n.l,items(0 TO 0).l\r\nFIXTURE_FLEX_NO_ARRAY|n.l,items(0 TO 0).l\r\n";
        // A type line may name an array of unspecified length in its last field. For such a type
        // the expected size is C's size or the end of the array's first element, whichever is
        // later. FIXTURE_FLEX_UNMARKED leaves the field out and FIXTURE_FLEX_NO_ARRAY names a
        // member that is no array.
        const std::string origins =
            "define|FIXTURE_INCLUDER|\ndefine|FIXTURE_LEVEL|0x20\n"
            "define|NTDDI_VERSION|0x0A00000B\ndefine|_WIN32_WINNT|0x0A00\ndefine|_WIN32_IE|0x0A00\n"
            "const|FIXTURE_RIGHT|kivchk_fixture.h\nconst|FIXTURE_WRONG|kivchk_fixture.h\n"
            "const|FIXTURE_NEGATIVE|kivchk_fixture.h\nconst|FIXTURE_WIDE|kivchk_fixture.h\n"
            "const|FIXTURE_FLOAT|kivchk_fixture.h\nconst|FIXTURE_WINDOW|kivchk_fixture.h\n"
            "const|FIXTURE_TEXT|kivchk_fixture.h\nconst|FIXTURE_TEXT_WRONG|kivchk_fixture.h\n"
            "const|FIXTURE_WIDE_TEXT|kivchk_fixture.h\nconst|FIXTURE_UNDEFINED|kivchk_fixture.h\n"
            "const|FIXTURE_SHARED|kivchk_second.h\nconst|FIXTURE_DERIVED|kivchk_first.h,kivchk_second.h\n"
            "const|FIXTURE_BROKEN|kivchk_broken.h\nconst|MAX_PATH|\n"
            "enum|FIXTURE_KIND_RIGHT|kivchk_fixture.h\nenum|FIXTURE_KIND_WRONG|kivchk_fixture.h\n"
            "enum|FIXTURE_KIND_LOW|kivchk_fixture.h\nenum|FIXTURE_KIND_HIGH|kivchk_fixture.h\n"
            "const|FIXTURE_DEFINED_LEVEL|kivchk_fixture.h\nconst|LOAD_LIBRARY_SEARCH_SYSTEM32_NO_FORWARDER|\n"
            "type|FIXTURE_RIGHT_TYPE|kivchk_fixture.h|a,,b\ntype|FIXTURE_WRONG_TYPE|kivchk_fixture.h|a,b\n"
            "type|FIXTURE_QUAD|kivchk_fixture.h|QuadPart+0,u.High\ntype|fixture_tag|kivchk_fixture.h|x,,y\n"
            "type|FIXTURE_NO_TYPE|kivchk_fixture.h|a\ntype|FIXTURE_DECLARED|kivchk_fixture.h|a\n"
            "type|FIXTURE_BAD_MEMBER|kivchk_fixture.h|a,,nope\ntype|FIXTURE_GAP|kivchk_fixture.h|a,q+0,q+4\n"
            "type|FIXTURE_NUMBERS|kivchk_fixture.h|f,n,d,one,\ntype|FIXTURE_ITEM|kivchk_fixture.h|c,,n\n"
            "type|FIXTURE_FLEX|kivchk_fixture.h|n,items[0]|items\ntype|FIXTURE_FLEX_TAIL|kivchk_fixture.h|a,b,tail[0],|tail\n"
            "type|FIXTURE_FLEX_PAST|kivchk_fixture.h|d,c,,items[0].x|items\n"
            "type|FIXTURE_FLEX_WRONG|kivchk_fixture.h|a,b,,tail[0]|tail\n"
            "type|FIXTURE_FLEX_UNMARKED|kivchk_fixture.h|n,items[0]\ntype|FIXTURE_FLEX_NO_ARRAY|kivchk_fixture.h|n,items[0]|n\n";
        inputs = new CatalogueInputs(readCatalogueInputs(constants, types, origins));

        CheckSettings settings;
        settings.compiler = VIEWER_CROSS_C_COMPILER;
        settings.includeFolders = {(*folder / "include").string()};
        settings.workFolder = *folder / "work";
        settings.jobs = 2;
        // The report is assigned last, so a report that is not null means that the inputs and the
        // folder exist as well.
        report = new CheckReport(checkCatalogue(*inputs, settings));
    }
    static void TearDownTestSuite()
    {
        // The folder on disk has to go before the path that names it is deleted. The guard is
        // needed because the path is null when the suite was skipped; deleting null pointers needs
        // no guard.
        if (folder) std::filesystem::remove_all(*folder);
        delete report;
        delete inputs;
        delete folder;
    }

    // The skip has to be raised for each test. The suite's set-up leaves nothing but the null
    // report to tell that there was no compiler.
    void SetUp() override
    {
        if (!report) GTEST_SKIP() << "no cross compiler (VIEWER_CROSS_C_COMPILER) to hold the fixture against";
    }

    // Static because the suite's set-up and tear-down are static and each test gets a new fixture
    // object. The suite owns what they point to, and the tests read it without changing it.
    static std::filesystem::path* folder;
    static CatalogueInputs* inputs;
    static CheckReport* report;
};

std::filesystem::path* FixtureCheck::folder = nullptr;
CatalogueInputs* FixtureCheck::inputs = nullptr;
CheckReport* FixtureCheck::report = nullptr;

// The full list of differences is compared, so an extra line fails the test just as a missing one
// does.
TEST_F(FixtureCheck, EveryWrongValueAndLayoutIsReportedWithBothValues)
{
    std::vector<std::string> lines;
    for (const CatalogueDifference& difference : report->differences) lines.push_back(differenceLine(difference));
    // Sorting removes the dependence on the order in which the differences are reported. A dot
    // sorts before a bar, so the lines of a type's members come before the line of the type
    // itself, and an underscore does too, so FIXTURE_WIDE_TEXT precedes FIXTURE_WIDE.
    std::sort(lines.begin(), lines.end());
    // Several lines contain the compiler's message word for word, so another wording in the
    // compiler changes the expected text. For FIXTURE_FLEX_WRONG the catalogue's tail ends at 8 +
    // 1 = 9, while the compiler's ends at 5 + 1 = 6, less than C's size of 8, so 8 is shown.
    const std::vector<std::string> expected = {
        "FIXTURE_BAD_MEMBER.c|kivchk_fixture.h|catalogue: nope: offset 8, size 8|compiler: error: "
        "'kivchk_t_21' {aka 'FIXTURE_BAD_MEMBER'} has no member named 'nope'",
        // The array the origins name must be one; without it C's size alone is the rule.
        "FIXTURE_FLEX_NO_ARRAY|kivchk_fixture.h|catalogue: n.l,items(0 TO 0).l|compiler: error: subscripted value is neither array "
        "nor pointer nor vector",
        "FIXTURE_FLEX_UNMARKED|kivchk_fixture.h|catalogue: size 8|compiler: size 4",
        "FIXTURE_FLEX_WRONG.tail|kivchk_fixture.h|catalogue: tail[0]: offset 8, size 1|compiler: tail[0]: offset 5, size 1",
        "FIXTURE_FLEX_WRONG|kivchk_fixture.h|catalogue: size 9 (C's, or the end of tail[0] where later)|compiler: size 8 "
        "(C's, or the end of tail[0] where later)",
        "FIXTURE_FLOAT|kivchk_fixture.h|catalogue: 1|compiler: not an integer",
        "FIXTURE_GAP.q_hi|kivchk_fixture.h|catalogue: q+4: offset 8, size 4|compiler: q+4: offset 12 (the C member's size 8)",
        "FIXTURE_GAP.q_lo|kivchk_fixture.h|catalogue: q+0: offset 4, size 4|compiler: q+0: offset 8 (the C member's size 8)",
        "FIXTURE_GAP|kivchk_fixture.h|catalogue: size 12|compiler: size 16",
        "FIXTURE_KIND_WRONG|kivchk_fixture.h|catalogue: &H20|compiler: &H21 (33)",
        "FIXTURE_NUMBERS.f|kivchk_fixture.h|catalogue: f: offset 0, size 4, integer|compiler: f: offset 0, size 4, floating-point",
        "FIXTURE_NUMBERS.n|kivchk_fixture.h|catalogue: n: offset 4, size 4, floating-point|compiler: n: offset 4, size 4, integer",
        "FIXTURE_TEXT_WRONG|kivchk_fixture.h|catalogue: \"abc\"|compiler: \"abd\"",
        "FIXTURE_UNDEFINED|kivchk_fixture.h|catalogue: 1|compiler: error: 'FIXTURE_UNDEFINED' undeclared (first use in this function)",
        "FIXTURE_WIDE_TEXT|kivchk_fixture.h|catalogue: \"abc\"|compiler: error: cannot initialize array of 'char' from a string "
        "literal with type array of 'short unsigned int'",
        "FIXTURE_WIDE|kivchk_fixture.h|catalogue: 1|compiler: wider than 32 bits: 4294967297",
        "FIXTURE_WRONG_TYPE.b|kivchk_fixture.h|catalogue: b: offset 4, size 8|compiler: b: offset 8, size 8",
        "FIXTURE_WRONG_TYPE|kivchk_fixture.h|catalogue: size 12|compiler: size 16",
        "FIXTURE_WRONG|kivchk_fixture.h|catalogue: 6|compiler: &H5 (5)",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(FixtureCheck, RightEntriesPassAndUnreachableOnesAreCountedWithTheirReason)
{
    // Right: RIGHT, NEGATIVE, WINDOW, SHARED (its own header's 2, not the first header's 1),
    // DERIVED (the base of its prerequisite), MAX_PATH (windows.h alone), DEFINED_LEVEL (of the
    // origins' definitions), LOAD_LIBRARY_SEARCH_SYSTEM32_NO_FORWARDER (windows.h's value for the
    // NTDDI_VERSION of the origins, 0x800 for its default), the enumerators KIND_RIGHT, KIND_LOW and KIND_HIGH (of an enum of
    // type long long); wrong: WRONG, WIDE, FLOAT, UNDEFINED, KIND_WRONG. FIXTURE_ITEM, the plain
    // name of an A and W pair, is a macro that names the A form.
    EXPECT_EQ(report->numbersChecked, 16u);
    // The four enumerators are also part of the 16 numbers above: eleven right ones and five wrong
    // ones.
    EXPECT_EQ(report->enumeratorsChecked, 4u);
    // A text that does not compile as a char array, FIXTURE_WIDE_TEXT, counts as checked, because
    // the failure is itself the answer.
    EXPECT_EQ(report->textsChecked, 3u);
    // FIXTURE_FLEX, _TAIL (in C's tail padding) and _PAST (from the tail padding past C's end) are right.
    EXPECT_EQ(report->typesChecked, 14u);
    // Five type lines name such an array, including the two whose entries turn out wrong.
    EXPECT_EQ(report->unspecifiedArraysChecked, 5u);
    // One term for each checked type, in the order of the catalogue. Padding without a designator
    // is not counted, so FIXTURE_RIGHT_TYPE adds 2 although it lists three members.
    EXPECT_EQ(report->membersChecked, 2u + 2u + 2u + 2u + 2u + 3u + 4u + 2u + 2u + 3u + 3u + 3u + 2u + 2u);
    // FIXTURE_BROKEN, FIXTURE_DECLARED and FIXTURE_NO_TYPE account for one reason each. They are
    // missing from the list of differences, which keeps "could not be checked" apart from "wrong".
    EXPECT_EQ(report->unreached, (std::map<std::string, std::size_t>{
                                     {"its headers do not compile with the cross compiler after windows.h", 1},
                                     {"its headers declare it without defining it", 1},
                                     {"no typedef, structure or union of this name in its headers", 1},
                                 }));
    ASSERT_EQ(report->headersNotCompiling.size(), 1u);
    // The header's name leads to the compiler's message, which has to name the unknown type so
    // that the cause can be found.
    EXPECT_NE(report->headersNotCompiling.at("kivchk_broken.h").find("fixture_no_type"), std::string::npos);
    EXPECT_TRUE(report->precompiledHeaderUsed);
}

// Entries that two witnesses took from another header set or language: Wine's headers (a folder
// in Wine's layout, whose C runtime stands in for the compiler's: its own stddef.h) and MinGW-w64's
// C++ layout of a structure that C lays out otherwise.
class OtherSourcesCheck : public ::testing::Test {
protected:
    // Checks the same inputs twice, once with Wine's folder and the C++ compiler and once without
    // them, and keeps both reports for the tests.
    static void SetUpTestSuite()
    {
        // Both compilers are needed: the C++ entry would otherwise be unproven in the first report
        // as well.
        if (std::string(VIEWER_CROSS_C_COMPILER).empty() || std::string(VIEWER_CROSS_CXX_COMPILER).empty()) return;
        folder = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("catalogue_check_sources_" + std::to_string(::getpid())));
        std::filesystem::remove_all(*folder);
        const std::filesystem::path wine = *folder / "wine";
        for (const char* part : {"include", "wine/windows", "wine/msvcrt"}) std::filesystem::create_directories(*folder / part);
        // The size_t of 2 bytes is chosen to differ from the compiler's own. WINE_PAIR would be 8
        // bytes with either one, 4 + 2 and 2 of padding or 4 + 4, so it is the size of b that
        // tells which header was used.
        writeWholeFile(wine / "msvcrt" / "stddef.h", "typedef unsigned short size_t;\ntypedef unsigned long DWORD;\n");
        writeWholeFile(wine / "windows" / "windows.h", "#include <stddef.h>\n#define WINE_RIGHT 2\n#define WINE_WRONG 4\n"
                                                       "typedef struct { DWORD a; size_t b; } WINE_PAIR;\n");
        writeWholeFile(wine / "windows" / "wine_broken.h", "#define WINE_BROKEN 1\nbroken_type x;\n");
        // MinGW-w64's headers define none of Wine's names.
        writeWholeFile(*folder / "include" / "kivchk_layout.h",
                       "typedef struct { DWORD x; DWORD y; DWORD z; } CPP_ROW;\n"
                       "typedef struct {\n#ifdef __cplusplus\n  CPP_ROW row;\n#else\n  union { DWORD x; DWORD y; } u;\n#endif\n"
                       "  DWORD tail;\n} CPP_DEST;\n");
        // CPP_DEST is described as C++ sees it: a row of three 4-byte numbers and a tail make 16
        // bytes. In C the union takes 4 bytes and the whole structure 8.
        const std::string constants = "WINE_RIGHT|2\r\nWINE_WRONG|3\r\nWINE_BROKEN|1\r\n";
        const std::string types = "CPP_DEST|row.CPP_ROW,tail.l\r\nCPP_ROW|x.l,y.l,z.l\r\nWINE_PAIR|a.l,b.WORD,pad_6(0 TO 1).b\r\n";
        // The source stands in the fourth field of a constant and in the fifth of a type, where
        // the fourth is kept for the array of unspecified length; that is why some type lines have
        // an empty field before it.
        const std::string origins =
            "const|WINE_RIGHT|windows.h|wine\nconst|WINE_WRONG|windows.h|wine\nconst|WINE_BROKEN|wine_broken.h|wine\n"
            "type|CPP_DEST|kivchk_layout.h|row,tail||c++\ntype|CPP_ROW|kivchk_layout.h|x,y,z\ntype|WINE_PAIR|windows.h|a,b,||wine\n";
        inputs = new CatalogueInputs(readCatalogueInputs(constants, types, origins));

        CheckSettings settings;
        settings.compiler = VIEWER_CROSS_C_COMPILER;
        settings.cplusplusCompiler = VIEWER_CROSS_CXX_COMPILER;
        settings.wineIncludeDir = wine.string();
        settings.includeFolders = {(*folder / "include").string()};
        settings.workFolder = *folder / "work";
        settings.jobs = 2;
        report = new CheckReport(checkCatalogue(*inputs, settings));
        // Without Wine's folder and the C++ compiler nothing of theirs is proven.
        settings.wineIncludeDir.clear();
        settings.cplusplusCompiler.clear();
        // A folder of its own keeps the files of the second run apart from those of the first.
        settings.workFolder = *folder / "work_without";
        reportWithout = new CheckReport(checkCatalogue(*inputs, settings));
    }
    static void TearDownTestSuite()
    {
        // The order matters as in the other fixture: the files go first, then the path. Both
        // reports belong to the suite.
        if (folder) std::filesystem::remove_all(*folder);
        delete report;
        delete reportWithout;
        delete inputs;
        delete folder;
    }

    // Checking the first report is enough, since the second is made after it in the same set-up.
    void SetUp() override
    {
        if (!report) GTEST_SKIP() << "no cross compilers (VIEWER_CROSS_C_COMPILER, VIEWER_CROSS_CXX_COMPILER) to hold the fixture against";
    }

    // Gives the differences of one report as sorted lines, so that tests can compare them or pick
    // one by its index.
    static std::vector<std::string> differences(const CheckReport& checked)
    {
        std::vector<std::string> lines;
        for (const CatalogueDifference& difference : checked.differences) lines.push_back(differenceLine(difference));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    static std::filesystem::path* folder;
    static CatalogueInputs* inputs;
    static CheckReport* report;
    static CheckReport* reportWithout;
};

std::filesystem::path* OtherSourcesCheck::folder = nullptr;
CatalogueInputs* OtherSourcesCheck::inputs = nullptr;
CheckReport* OtherSourcesCheck::report = nullptr;
CheckReport* OtherSourcesCheck::reportWithout = nullptr;

TEST_F(OtherSourcesCheck, WinesEntriesInUnitsOfWinesHeadersAndCplusplusLayoutsInCplusplusUnits)
{
    // WINE_RIGHT, WINE_PAIR (a 2-byte size_t: Wine's runtime, not the compiler's) and CPP_DEST (16
    // bytes as C++, 8 as C) pass.
    EXPECT_EQ(differences(*report), (std::vector<std::string>{
                                        "WINE_BROKEN|wine_broken.h (Wine's headers)|catalogue: 1|compiler: not proven: its headers do "
                                        "not compile with the cross compiler after windows.h",
                                        "WINE_WRONG|windows.h (Wine's headers)|catalogue: 3|compiler: &H4 (4)",
                                    }));
    // WINE_RIGHT and WINE_PAIR are the two. WINE_WRONG was compiled but has another value, so it
    // does not count as proven.
    EXPECT_EQ(report->wineProven, 2u);  // WINE_BROKEN is a difference, not an unreached entry
    EXPECT_EQ(report->cplusplusProven, 1u);
    // CPP_DEST, CPP_ROW and WINE_PAIR. CPP_ROW names no source in its origin and is checked as C.
    EXPECT_EQ(report->typesChecked, 3u);
    EXPECT_TRUE(report->unreached.empty());
}

// An entry whose source is not available has to show up as a difference. Otherwise a run with a
// forgotten option would look like a success.
TEST_F(OtherSourcesCheck, WithoutWinesFolderOrTheCplusplusCompilerTheirEntriesAreNotProven)
{
    const std::vector<std::string> lines = differences(*reportWithout);
    // The four entries of Wine and the one C++ layout. The assertion protects the indexes below;
    // sorting puts CPP_DEST first and WINE_WRONG last.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "CPP_DEST|kivchk_layout.h (C++)|catalogue: row.CPP_ROW,tail.l|compiler: not proven: an entry of a C++ layout, "
                        "and no C++ compiler given");
    EXPECT_EQ(lines[4], "WINE_WRONG|windows.h (Wine's headers)|catalogue: 3|compiler: not proven: an entry of Wine's headers, and no "
                        "Wine include folder given");
    // The same number as with both sources, so a type that could not be proven is counted here
    // too.
    EXPECT_EQ(reportWithout->typesChecked, 3u);
}

// The headers the catalogue was made from stand in for the compiler's own MinGW-w64 set, which is
// then reached neither directly nor through #include_next: the compiler's own stddef.h (offsetof)
// passes on to the set's.
TEST(HeaderSetCheck, TheCataloguesMingwHeadersInPlaceOfTheCompilersOwn)
{
    if (std::string(VIEWER_CROSS_C_COMPILER).empty()) GTEST_SKIP() << "no cross compiler to hold the fixture against";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("catalogue_check_header_set_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "include");
    // This value can be seen only if the stddef.h of the given set is read, while offsetof has to
    // come from the compiler's own. The two constants together show that both files took part.
    writeWholeFile(folder / "include" / "stddef.h", "#define FIXTURE_RUNTIME 5\n");
    // WM_USER is 0x400 in the real Windows headers, so 7 tells which windows.h was read.
    // FIXTURE_OFFSET is 4 because b follows one 4-byte int.
    writeWholeFile(folder / "include" / "windows.h",
                   "#include <stddef.h>\nstruct fixture_pair { int a; int b; };\n#define WM_USER 7\n"
                   "#define FIXTURE_OFFSET offsetof(struct fixture_pair, b)\n");
    const CatalogueInputs inputs =
        readCatalogueInputs("WM_USER|7\r\nFIXTURE_OFFSET|4\r\nFIXTURE_RUNTIME|5\r\n", "",
                            "const|WM_USER|windows.h\nconst|FIXTURE_OFFSET|windows.h\nconst|FIXTURE_RUNTIME|windows.h\n");
    CheckSettings settings;
    settings.compiler = VIEWER_CROSS_C_COMPILER;
    settings.mingwIncludeDir = (folder / "include").string();
    settings.workFolder = folder / "work";
    settings.jobs = 2;
    const CheckReport withSet = checkCatalogue(inputs, settings);
    // The second run differs in the header set and the work folder alone, so its differences are
    // due to the compiler's own headers.
    settings.mingwIncludeDir.clear();
    settings.workFolder = folder / "work_own";
    const CheckReport withOwn = checkCatalogue(inputs, settings);
    // The reports hold what is needed below. Removing the folder before the first assertion means
    // that a failure cannot leave it behind.
    std::filesystem::remove_all(folder);

    // The message after << is evaluated on failure alone, when the list has at least one element;
    // front() on an empty list would be undefined.
    EXPECT_TRUE(withSet.differences.empty()) << differenceLine(withSet.differences.front());
    EXPECT_EQ(withSet.numbersChecked, 3u);
    EXPECT_TRUE(withSet.precompiledHeaderUsed);
    // The compiler's own windows.h has its own WM_USER and none of the fixture's names.
    std::vector<std::string> lines;
    for (const CatalogueDifference& difference : withOwn.differences) lines.push_back(differenceLine(difference));
    std::sort(lines.begin(), lines.end());
    // The two FIXTURE_ names sort before WM_USER, which is therefore at index 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "WM_USER|windows.h|catalogue: 7|compiler: &H400 (1024)");
}

// The C++ units search the standard library's folders the settings name first, in place of the
// C++ compiler's own (the generator's C++ units were given the same), and the MinGW-w64 headers
// in place of its windows.h's folder.
TEST(HeaderSetCheck, TheStandardLibraryFoldersGivenInPlaceOfTheCplusplusCompilersOwn)
{
    if (std::string(VIEWER_CROSS_C_COMPILER).empty() || std::string(VIEWER_CROSS_CXX_COMPILER).empty()) {
        GTEST_SKIP() << "no cross compilers to hold the fixture against";
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("catalogue_check_cxx_library_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    for (const char* part : {"include", "library"}) std::filesystem::create_directories(folder / part);
    // A file named new, without an extension, takes the place of the standard header. Its one
    // macro shows that it was read instead of the compiler's.
    writeWholeFile(folder / "library" / "new", "#define FIXTURE_LIBRARY_VALUE 0x31\n");
    writeWholeFile(folder / "include" / "windows.h", "#define WM_USER 7\n");
    // The value passes through two headers: NEEDS_NEW_VALUE becomes FIXTURE_LIBRARY_VALUE, which
    // the given <new> defines as 0x31.
    writeWholeFile(folder / "include" / "needsnew.h", "#include <new>\n#define NEEDS_NEW_VALUE FIXTURE_LIBRARY_VALUE\n");
    const CatalogueInputs inputs = readCatalogueInputs("NEEDS_NEW_VALUE|&H31\r\n", "", "const|NEEDS_NEW_VALUE|needsnew.h|c++\n");
    CheckSettings settings;
    settings.compiler = VIEWER_CROSS_C_COMPILER;
    settings.cplusplusCompiler = VIEWER_CROSS_CXX_COMPILER;
    settings.mingwIncludeDir = (folder / "include").string();
    settings.cplusplusIncludeDirs = {(folder / "library").string()};
    settings.workFolder = folder / "work";
    settings.jobs = 2;
    const CheckReport withLibrary = checkCatalogue(inputs, settings);
    // Only the library folders are taken away; the MinGW-w64 folder stays, so the change in the
    // result comes from <new>.
    settings.cplusplusIncludeDirs.clear();
    settings.workFolder = folder / "work_own";
    const CheckReport withOwn = checkCatalogue(inputs, settings);
    std::filesystem::remove_all(folder);

    EXPECT_TRUE(withLibrary.differences.empty()) << differenceLine(withLibrary.differences.front());
    EXPECT_EQ(withLibrary.numbersChecked, 1u);
    // The c++ in the origin sends this constant to a C++ unit, and it is counted there as well as
    // among the numbers.
    EXPECT_EQ(withLibrary.cplusplusProven, 1u);
    // The compiler's own <new> defines no FIXTURE_LIBRARY_VALUE.
    EXPECT_EQ(withOwn.cplusplusProven, 0u);
}

// An entry without a source field belongs to MinGW-w64. The field is the fourth for constants and
// enumerators and the fifth for types, so in the line of U the second a is the array and wine is
// the source.
TEST(CatalogueInputs, TheOriginsNameTheSourceOfAnEntry)
{
    const CatalogueInputs inputs = readCatalogueInputs(
        "A|1\r\nB|2\r\nC|3\r\nD|4\r\n", "T|a.l\r\nU|a.l\r\n",
        "const|A|a.h\nenum|B|b.h|wine\nconst|C|c.h|c++\nconst|D|d.h|msvc\ntype|T|t.h|a||c++\ntype|U|u.h|a|a|wine\n");
    // D is absent from the expected map: an unknown source makes a difference and the entry is
    // dropped, instead of being checked against the default headers.
    std::map<std::string, EntrySource> sources;
    for (const CheckEntry& entry : inputs.entries) sources.emplace(entry.name, entry.source);
    EXPECT_EQ(sources, (std::map<std::string, EntrySource>{
                           {"A", EntrySource::MinGW}, {"B", EntrySource::Wine}, {"C", EntrySource::Cplusplus}, {"T", EntrySource::Cplusplus},
                           {"U", EntrySource::Wine}}));
    std::vector<std::string> faults;
    for (const CatalogueDifference& difference : inputs.differences) faults.push_back(differenceLine(difference));
    EXPECT_EQ(faults, (std::vector<std::string>{"D|d.h|catalogue: 4|compiler: the origins name no header set or language msvc"}));
}

// GUIDs: MinGW-w64's DEFINE_GUID in a header of the fixture (with INITGUID a definition, whose 16
// bytes the listing holds) and in Wine's layout (a GUID and its macro of Wine's own), one of each
// right, one wrong, one the SDK metadata alone gives (counted, never compiled).
TEST(GuidCheck, TheBytesTheCompilerLaysOutAgainstTheRegistryForm)
{
    // The C compiler alone is enough here, since none of the entries has a C++ origin.
    if (std::string(VIEWER_CROSS_C_COMPILER).empty()) GTEST_SKIP() << "no cross compiler (VIEWER_CROSS_C_COMPILER)";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("catalogue_check_guids_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    for (const char* part : {"include", "wine/windows", "wine/msvcrt"}) std::filesystem::create_directories(folder / part);
    // The second GUID ends in 0xC7 while the catalogue below says C8, so one wrong byte in the
    // last place has to be found.
    writeWholeFile(folder / "include" / "kivchk_guids.h",
                   "DEFINE_GUID(KIVCHK_RIGHT, 0x00020400, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);\n"
                   "DEFINE_GUID(KIVCHK_WRONG, 0xFDD39AD0, 0x238F, 0x46AF, 0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7);\n");
    writeWholeFile(folder / "wine" / "msvcrt" / "stddef.h", "typedef unsigned int size_t;\n");
    // Like DEFINE_GUID, the macro gives a definition with bytes when INITGUID is set and a bare
    // declaration otherwise. A unit that did not set it would have no bytes to read.
    writeWholeFile(folder / "wine" / "windows" / "windows.h",
                   "#include <stddef.h>\ntypedef struct _GUID { unsigned long Data1; unsigned short Data2, Data3; unsigned char Data4[8]; } GUID;\n"
                   "#ifdef INITGUID\n#define WINE_GUID(n, l) const GUID n = { l, 1, 2, { 3, 4, 5, 6, 7, 8, 9, 10 } }\n"
                   "#else\n#define WINE_GUID(n, l) extern const GUID n\n#endif\nWINE_GUID(WINE_RIGHT, 0x12345678);\n");
    // In the registry form the first three groups are numbers and the rest are the bytes of Data4
    // in order. WINE_RIGHT shows it: 0x12345678, 1 and 2, then 03 04 before the last dash and 05
    // to 0A after it.
    const std::string constants = "KIVCHK_RIGHT|\"{00020400-0000-0000-C000-000000000046}\"\r\n"
                                  "KIVCHK_WRONG|\"{FDD39AD0-238F-46AF-ADB4-6C85480369C8}\"\r\n"
                                  "META_ONLY|\"{00000000-0000-0000-C000-000000000046}\"\r\n"
                                  "WINE_RIGHT|\"{12345678-0001-0002-0304-05060708090A}\"\r\n";
    const std::string origins = "guid|KIVCHK_RIGHT|kivchk_guids.h\nguid|KIVCHK_WRONG|kivchk_guids.h\nguid|META_ONLY||metadata\n"
                                "guid|WINE_RIGHT|windows.h|wine\n";
    const CatalogueInputs inputs = readCatalogueInputs(constants, "", origins);
    // The wrong GUID is well formed, so reading finds no fault; the difference appears once the
    // compiler has laid out the bytes.
    EXPECT_TRUE(inputs.differences.empty());
    EXPECT_EQ(inputs.metadataGuids, 1u);
    CheckSettings settings;
    settings.compiler = VIEWER_CROSS_C_COMPILER;
    settings.wineIncludeDir = (folder / "wine").string();
    settings.includeFolders = {(folder / "include").string()};
    settings.workFolder = folder / "work";
    settings.jobs = 2;
    const CheckReport report = checkCatalogue(inputs, settings);
    std::vector<std::string> lines;
    for (const CatalogueDifference& difference : report.differences) lines.push_back(differenceLine(difference));
    EXPECT_EQ(lines, (std::vector<std::string>{"KIVCHK_WRONG|kivchk_guids.h|catalogue: \"{FDD39AD0-238F-46AF-ADB4-6C85480369C8}\"|"
                                               "compiler: \"{FDD39AD0-238F-46AF-ADB4-6C85480369C7}\""}));
    // The two of the fixture's header and the one of Wine's. META_ONLY is kept out of this number
    // and stands in its own counter.
    EXPECT_EQ(report.guidsChecked, 3u);
    EXPECT_EQ(report.metadataGuids, 1u);
    EXPECT_EQ(report.wineProven, 1u);
    // The expectations above do not end the test when they fail, so this line is reached. An
    // ASSERT placed before it could leave the folder behind.
    std::filesystem::remove_all(folder);
}

// The registry form is accepted in upper case only, and the value has to be a text: the lower-case
// c in G and the bare number of H are both refused.
TEST(CatalogueInputs, AGuidIsARegistryFormText)
{
    const CatalogueInputs inputs = readCatalogueInputs(
        "G|\"{00020400-0000-0000-c000-000000000046}\"\r\nH|5\r\n", "", "guid|G|g.h\nguid|H|h.h\n");
    std::vector<std::string> faults;
    for (const CatalogueDifference& difference : inputs.differences) faults.push_back(differenceLine(difference));
    EXPECT_EQ(faults, (std::vector<std::string>{"G|g.h|catalogue: \"{00020400-0000-0000-c000-000000000046}\"|compiler: not a GUID in the registry form",
                                                "H|h.h|catalogue: 5|compiler: not a GUID in the registry form"}));
    // A refused GUID leaves no entry, so nothing is compiled for it.
    EXPECT_TRUE(inputs.entries.empty());
}

// With no header to compile, the form of the value is all that is tested. M and N would be refused
// as ordinary constants, one for having more than eight hexadecimal digits and the other for its
// exponent.
TEST(CatalogueInputs, ConstantsOfTheMetadataAloneAreReadAndCountedNotCompiled)
{
    const CatalogueInputs inputs = readCatalogueInputs(
        "A|1\r\nM|&HFFFF000000000000\r\nN|1E-05\r\nS|\"x\"\r\nBAD|&Hfff\r\n", "T|a.l\r\n",
        "const|A|a.h\nconst|M||metadata\nconst|N||metadata\nconst|S||metadata\nconst|BAD||metadata\ntype|T|t.h|a||metadata\n");
    ASSERT_EQ(inputs.entries.size(), 1u);
    EXPECT_EQ(inputs.entries[0].name, "A");
    // M, N and S. BAD has lower-case digits and becomes a difference instead of being counted.
    EXPECT_EQ(inputs.metadataConstants, 3u);
    std::vector<std::string> faults;
    for (const CatalogueDifference& difference : inputs.differences) faults.push_back(differenceLine(difference));
    // The header field of BAD is empty because its origin names none. A type is refused whatever
    // its members are, since this source is accepted for constants and GUIDs but not for layouts.
    EXPECT_EQ(faults, (std::vector<std::string>{"BAD||catalogue: &Hfff|compiler: not read: no value of the metadata constants' forms",
                                                "T|t.h|catalogue: a.l|compiler: a type of the SDK metadata alone"}));
}

// Wider than the ordinary forms: up to 16 hexadecimal digits, fractions and exponents are
// accepted.
TEST(ConstantValues, TheFormsOfConstantsOfTheMetadataAlone)
{
    // The last text contains a byte above 0x7F, so texts are not limited to ASCII.
    for (const char* form : {"&H1", "&HFFFF000000000000", "-5", "65535", "0.5", "1E-05", "3.4028234663852886E+38", "\"\"", "\"Jos\xE9\""}) {
        EXPECT_TRUE(isMetadataConstantForm(form)) << form;
    }
    // Each string breaks one rule. The first has 17 hexadecimal digits, one too many for 64 bits;
    // others have a lower-case e, no digit on one side of the point, or no digits after the E.
    for (const char* form : {"&H10000000000000000", "&Hff", "&H", "1e-05", "1.", ".5", "1E", "-", "", "0x10", "inf"}) {
        EXPECT_FALSE(isMetadataConstantForm(form)) << form;
    }
}

}  // namespace
