#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data_pipeline/generator/kinds/struct_types.h"
#include "data_pipeline/generator/output/data_file_writer.h"
#include "data_pipeline/generator/sources/parse_unit.h"

namespace {

constexpr const char* fixtureHeader = "fixture.h";

// The types of one header (and of further files it includes) written into a folder of their own,
// parsed as the generator parses the Windows headers (32-bit MinGW-w64 target); windows.h is an
// empty stand-in, or a precompiled one with the given text.
std::map<std::string, TypeCandidate> typesOf(const std::string& headerText, const std::map<std::string, std::string>& included = {},
                                             const std::string& precompiledWindowsText = {})
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("struct_types_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "windows.h") << precompiledWindowsText;
    std::ofstream(folder / fixtureHeader) << headerText;
    for (const auto& [name, text] : included) std::ofstream(folder / name) << text;
    ParseSettings settings{folder.string(), VIEWER_CLANG_RESOURCE_DIR, ""};
    if (!precompiledWindowsText.empty()) {
        const std::string precompiled = (folder / "windows.pch").string();
        if (!precompileBaseHeader(settings, precompiled)) ADD_FAILURE() << "windows.h not precompiled";
        settings.precompiledBase = precompiled;
    }
    ParsedUnit parsed = parseUnit(settings, {fixtureHeader}, "", false);
    std::map<std::string, TypeCandidate> types;
    RecordNames names;
    if (parsed.unit) collectTypes(parsed, {fixtureHeader}, settings.includeDir, types, names);
    disposeUnit(parsed);
    std::filesystem::remove_all(folder);
    return types;
}

struct LayoutCase {
    const char* name;
    const char* header;  // C declarations
    const char* definition;  // nullptr: left out
    const char* designators;
};

void expectLayouts(const LayoutCase* begin, const LayoutCase* end)
{
    std::string header;
    for (const LayoutCase* c = begin; c != end; ++c) header += c->header + std::string("\n");
    const std::map<std::string, TypeCandidate> types = typesOf(header);
    const TypesResult result = checkTypes(types);
    std::map<std::string, DataLine> lines;
    for (const DataLine& line : result.lines) lines.emplace(line.name, line);
    for (const LayoutCase* c = begin; c != end; ++c) {
        const auto found = lines.find(c->name);
        if (!c->definition) {
            EXPECT_EQ(found, lines.end()) << c->name << " kept: " << found->second.definition;
            continue;
        }
        if (found == lines.end()) {
            const auto candidate = types.find(c->name);
            ADD_FAILURE() << c->name << " left out: " << (candidate == types.end() ? "not collected" : candidate->second.leftOutReason);
            continue;
        }
        EXPECT_EQ(found->second.definition, c->definition) << c->name;
        EXPECT_EQ(found->second.designators, c->designators) << c->name;
    }
}

TEST(TypeLayout, MembersGapsAndDesignators)
{
    const LayoutCase cases[] = {
        {"PLAIN", "typedef struct { long x; short w; unsigned short u; char c; unsigned char s[3]; } PLAIN;",
         "x.l,w.SHORT,u.WORD,c.b,s.s3", "x,w,u,c,s"},
        {"GAPS", "typedef struct { char c; int i; short s; } GAPS;", "c.b,pad_1(0 TO 2).b,i.l,s.SHORT,pad_10(0 TO 1).b",
         "c,,i,s,"},
        {"QUAD", "typedef struct { long long q; float f; unsigned int a[2][3]; } QUAD;",
         "q_lo.l,q_hi.l,f.SINGLE,a(0 TO 5).l,pad_36(0 TO 3).b", "q+0,q+4,f,a,"},
        {"INLINE", "typedef struct { struct { short a; union { long b; char c; }; } in; long after; } INLINE;",
         "in_a.SHORT,pad_2(0 TO 1).b,in_b.l,after.l", "in.a,,in.b,after"},
        {"BITS", "typedef struct { unsigned int low : 3, high : 29; unsigned int : 0; unsigned int next : 1; } BITS;",
         "low.l,next.l", ","},
    };
    expectLayouts(std::begin(cases), std::end(cases));
}

TEST(TypeLayout, MemberRecordsUnnamedMembersAndNames)
{
    const LayoutCase cases[] = {
        // An unnamed member of a named structure type (a Microsoft extension that gcc accepts).
        {"HEAD", "typedef struct { long syntax; long length; } HEAD;", "syntax.l,length.l", "syntax,length"},
        {"WITH_HEAD", "typedef struct { HEAD; long dw; } WITH_HEAD;", "syntax.l,length.l,dw.l", "syntax,length,dw"},
        // A structure known only by its typedef is a member of that type, not its members again.
        {"PROP", "typedef struct { union { struct { long id; long flags; }; long long align; }; } PROP;", "id.l,flags.l",
         "id,flags"},
        {"PROP_S", "typedef struct { PROP property; long flags; } PROP_S;", "property.PROP,flags.l,pad_12(0 TO 3).b",
         "property,flags,"},
        {"RANGES", "typedef struct { short lo, hi; } RANGE; typedef struct { RANGE r[2]; } RANGES;", "r(0 TO 1).RANGE", "r"},
        // An 8-byte member of a union is 8-aligned.
        {"VALUE", "typedef struct { long status; union { long l; double d; }; } VALUE;", "status.l,pad_4(0 TO 3).b,d.d",
         "status,,d"},
        // A record type under a compiler-reserved tag is written out in place.
        {"OUTER", "typedef struct { union __inner { long a; short b; } u; } OUTER;", "u_a.l", "u.a"},
        // A type whose name reads as a code (d: DOUBLE, s: a string) cannot stand as a member's code.
        {"DIRENT_HOLDER", "struct dirent { long ino; short len; }; typedef struct { struct dirent d; long after; } DIRENT_HOLDER;",
         "d_ino.l,d_len.SHORT,pad_6(0 TO 1).b,after.l", "d.ino,d.len,,after"},
        // Elements of a structure without a name, one by one; an array of no elements inside a
        // structure has no bytes.
        {"EXTENTS", "typedef struct { long count; char mark[0]; struct { short next, lcn; } extents[2]; } EXTENTS;",
         "count.l,extents_0_next.SHORT,extents_0_lcn.SHORT,extents_1_next.SHORT,extents_1_lcn.SHORT",
         "count,extents[0].next,extents[0].lcn,extents[1].next,extents[1].lcn"},
        // Names equal without regard to case: the later one is renamed to a free name.
        {"CHROMA", "typedef struct { long x, y, Y, Y_2; } CHROMA;", "x.l,y.l,Y_3.l,Y_2.l", "x,y,Y,Y_2"},
        // Bit-fields of another type start a new storage unit.
        {"MIXED", "typedef struct { unsigned char a : 3; unsigned int b : 5; unsigned char c; } MIXED;",
         "a.b,pad_1(0 TO 2).b,b.l,c.b,pad_9(0 TO 2).b", ",,,c,"},
        // A member aligned to 16 under a packing named by a macro, as the C library's headers write
        // it: gcc leaves the packing alone (the union is 16-aligned), clang packs to 8 (32 bytes against 24).
        {"HOLDER",
         "#define PACKING 8\n#pragma pack(push, PACKING)\ntypedef struct __attribute__((aligned(16))) { long w[4]; } WIDE;\n"
         "typedef struct { union { char c; WIDE w; } v; long after; } HOLDER;\n#pragma pack(pop)",
         nullptr, nullptr},
    };
    expectLayouts(std::begin(cases), std::end(cases));
}

TEST(TypeLayout, AnArrayOfUnspecifiedSizeThatEndsTheStructureIsOneElement)
{
    struct SizeCase {
        LayoutCase layout;
        long long size;  // C's, or where the element ends when that is later
        const char* array;
    };
    const SizeCase cases[] = {
        {{"FLEX_PLAIN", "typedef struct { long n; long items[]; } FLEX_PLAIN;", "n.l,items(0 TO 0).l", "n,items[0]"}, 8, "items"},
        {{"FLEX_RECORD", "typedef struct { short a, b; } PAIR; typedef struct { long n, idx; PAIR items[]; } FLEX_RECORD;",
          "n.l,idx.l,items(0 TO 0).PAIR", "n,idx,items[0]"},
         12, "items"},
        // An element type without a name, field by field.
        {{"FLEX_INLINE", "typedef struct { long n; struct { short a; long b; } items[]; } FLEX_INLINE;",
          "n.l,items_0_a.SHORT,pad_6(0 TO 1).b,items_0_b.l", "n,items[0].a,,items[0].b"},
         12, "items"},
        // Begins in C's tail padding: C's size stands.
        {{"FLEX_TAIL", "typedef struct { long a; char b; char c[]; } FLEX_TAIL;", "a.l,b.b,c.s1,pad_6(0 TO 1).b", "a,b,c[0],"}, 8, "c"},
        // Begins in the tail padding and reaches past it.
        {{"FLEX_PAST", "typedef struct { double d; char c; struct { long x[3]; } items[]; } FLEX_PAST;",
          "d.d,c.b,pad_9(0 TO 2).b,items_0_x(0 TO 2).l", "d,c,,items[0].x"},
         24, "items"},
        // GNU's array of no elements ending a structure.
        {{"FLEX_ZERO", "typedef struct { long n; unsigned short text[0]; } FLEX_ZERO;", "n.l,text(0 TO 0).WORD", "n,text[0]"}, 6, "text"},
        // A member structure whose TYPE is longer than it is written in place: where it ends the
        // structure with its element, in a union without.
        {{"INNER_FLEX", "typedef struct { long n; char data[]; } INNER_FLEX;", "n.l,data.s1", "n,data[0]"}, 5, "data"},
        {{"OUTER_FLEX", "typedef struct { long kind; INNER_FLEX inner; } OUTER_FLEX;", "kind.l,inner_n.l,inner_data.s1",
          "kind,inner.n,inner.data[0]"},
         9, "inner.data"},
        {{"UNION_FLEX", "typedef struct { long kind; union { short s; INNER_FLEX f; } u; } UNION_FLEX;", "kind.l,u_f_n.l",
          "kind,u.f.n"},
         8, ""},
    };
    std::vector<LayoutCase> layouts;
    std::string header;
    for (const SizeCase& c : cases) {
        layouts.push_back(c.layout);
        header += c.layout.header + std::string("\n");
    }
    expectLayouts(layouts.data(), layouts.data() + layouts.size());
    const std::map<std::string, TypeCandidate> types = typesOf(header);
    for (const SizeCase& c : cases) {
        const auto found = types.find(c.layout.name);
        ASSERT_NE(found, types.end()) << c.layout.name;
        EXPECT_EQ(found->second.size, c.size) << c.layout.name;
        EXPECT_EQ(found->second.unspecifiedArray, c.array) << c.layout.name;
    }
    // The data line carries the array to the origins.
    const TypesResult result = checkTypes(types);
    const auto line = std::find_if(result.lines.begin(), result.lines.end(), [](const DataLine& l) { return l.name == "FLEX_PAST"; });
    ASSERT_NE(line, result.lines.end());
    EXPECT_EQ(line->unspecifiedArray, "items");
}

TEST(TypeOrigin, ATypedefIsFoundInTheHeaderThatNamesTheCompleteStructure)
{
    const std::map<std::string, TypeCandidate> types =
        typesOf("typedef struct tagREC EARLY;\n#include <record.h>\ntypedef struct tagREC LATE;\n",
                {{"record.h", "typedef struct tagREC { long a; } REC;\n"}});
    ASSERT_EQ(types.count("REC") + types.count("EARLY") + types.count("LATE"), 3u);
    EXPECT_EQ(types.at("REC").header, "record.h");
    EXPECT_EQ(types.at("EARLY").header, "record.h");  // incomplete where it is written
    EXPECT_EQ(types.at("LATE").header, fixtureHeader);
    EXPECT_EQ(types.at("LATE").definition, "a.l");
}

TEST(TypeOrigin, AHeadersOwnNameForAStructureOfThePrecompiledWindowsHeaderIsItsType)
{
    const std::map<std::string, TypeCandidate> types =
        typesOf("typedef BASE_ID CAT_ID;\ntypedef struct { CAT_ID id; long n; } USES_CAT;\n", {},
                "#ifndef BASE_H\n#define BASE_H\ntypedef struct _BASE_ID { long a; short b; } BASE_ID;\n#endif\n");
    ASSERT_TRUE(types.count("CAT_ID"));
    EXPECT_EQ(types.at("CAT_ID").header, fixtureHeader);
    EXPECT_EQ(types.at("CAT_ID").definition, "a.l,b.SHORT,pad_6(0 TO 1).b");
    EXPECT_FALSE(types.count("BASE_ID"));  // windows.h's own unit lists it
    const TypesResult result = checkTypes(types);
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(result.lines[1].name, "USES_CAT");
    EXPECT_EQ(result.lines[1].definition, "id.CAT_ID,n.l");
}

TEST(OriginsFile, DefinitionsComeFirstEnumeratorsAreMarkedAndTypeLinesCarryTheDesignatorsOfTheirMembersAndArray)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("origins_test_" + std::to_string(getpid()));
    ASSERT_TRUE(writeOriginsFile(path.string(), {{"SECURITY_WIN32", "", ""}, {"MPR50", "1", ""}},
                                 {{"MAX_PATH", "260", "windef.h"}, {"VT_BSTR", "8", "wtypes.h", "", true}},
                                 {{"POINT", "x.l,y.l", "windef.h", "x,y"}, {"LI", "a_lo.l,a_hi.l,pad_8.b", "winnt.h", "a+0,a+4,"},
                                  {"LIST", "n.l,items(0 TO 0).POINT", "list.h", "n,items[0]", false, {}, "", "items"}}));
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(text, "define|SECURITY_WIN32|\ndefine|MPR50|1\nconst|MAX_PATH|windef.h\nenum|VT_BSTR|wtypes.h\ntype|POINT|windef.h|x,y\ntype|LI|winnt.h|a+0,a+4,\n"
                    "type|LIST|list.h|n,items[0]|items\n");
}

}  // namespace
