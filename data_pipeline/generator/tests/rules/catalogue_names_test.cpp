// The names a program writes: the plain names of A and W structures, the names that macros rename
// structures to, and one entry for names that differ in letter case only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include "data_pipeline/generator/rules/case_collisions.h"
#include "data_pipeline/generator/rules/entry_choice.h"
#include "data_pipeline/generator/rules/plain_type_names.h"
#include "data_pipeline/generator/units/header_units.h"

namespace {

namespace fs = std::filesystem;

// Small headers in the forms the MinGW-w64 headers give plain names and spellings in another case.
class CatalogueNames : public ::testing::Test {
protected:
    // Runs anew for each test: it writes the headers, parses them and fills the fields below, in
    // the order in which the steps feed one another. All headers must be written before
    // topLevelHeaders lists the folder.
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("catalogue_names_" + std::to_string(getpid()));
        fs::create_directories(folder);
        write("windows.h",
              "#define __MINGW_NAME_AW(func) func##A\n#define __MINGW_NAME_UAW(func) func##_A\n"
              "typedef struct tagPOINT { long x; long y; } POINT;\n"
              "typedef struct tagRECT { long left; long top; long right; long bottom; } RECT;\n"
              "typedef struct fd_set { unsigned int fd_count; unsigned int fd_array[4]; } fd_set;\n"
              "typedef struct fd_set FD_SET;\n"
              "typedef struct { long v; } Handle_Info;\n#define Max_Items 5\n");
        // Plain names reach their structure by several routes. LV_ITEM, for one, expands to
        // LVITEM, then to __MINGW_NAME_AW(LVITEM) and so to LVITEMA, while DIM reaches the W form
        // through a macro with an argument.
        write("listview.h",
              "typedef struct tagLVITEMA { unsigned int mask; char *pszText; } LVITEMA, *LPLVITEMA;\n"
              "typedef struct tagLVITEMW { unsigned int mask; unsigned short *pszText; } LVITEMW, *LPLVITEMW;\n"
              "#define LVITEM __MINGW_NAME_AW(LVITEM)\n#define LPLVITEM __MINGW_NAME_AW(LPLVITEM)\n"
              "#define LV_ITEM LVITEM\n#define LV_ITEMA LVITEMA\n#define LV_ITEMW LVITEMW\n"
              "#undef INTERFACE\n#define INTERFACE LVITEMA\n"
              "typedef struct tagTVITEMA { long a; } TVITEMA;\ntypedef struct tagTVITEMW { long a; } TVITEMW;\n"
              "typedef TVITEMA TVITEM;\n"
              "typedef struct { long a; } STILLA;\ntypedef struct { long a; } STILLW;\n#define STILL STILLW\n"
              "#define WIDE_FORM(name) name##W\n"
              "typedef struct { long b; } DIMA;\ntypedef struct { long b; } DIMW;\n#define DIM WIDE_FORM(DIM)\n");
        write("richtext.h",
              "typedef struct { long cbSize; char szFaceName[8]; } CHARFORMATA;\n"
              "typedef struct { long cbSize; unsigned short szFaceName[8]; } CHARFORMATW;\n"
              "#ifdef UNICODE\n#define CHARFORMAT CHARFORMATW\n#else\n#define CHARFORMAT CHARFORMATA\n#endif\n");
        write("secauth.h",
              "typedef struct { long user; } AUTH_IDENTITY_A;\ntypedef struct { long user; } AUTH_IDENTITY_W;\n"
              "#define AUTH_IDENTITY __MINGW_NAME_UAW(AUTH_IDENTITY)\n");
        // Of these macros only NM_LISTVIEW, OLD_LISTVIEW and WSA_POINT should become types; the
        // others each show a reason for leaving a rename out.
        write("renames.h",
              "typedef struct tagNMLISTVIEW { long iItem; POINT ptAction; } NMLISTVIEW, *LPNMLISTVIEW;\n"
              "#define NM_LISTVIEW NMLISTVIEW\n#define OLD_LISTVIEW NM_LISTVIEW\n#define LPNM_LISTVIEW LPNMLISTVIEW\n"
              "#define WSA_POINT POINT\n#define point POINT\n#define __nm_listview NMLISTVIEW\n"
              "#undef METHOD_PREFIX\n#define METHOD_PREFIX NMLISTVIEW\n"
              "typedef struct INotesVtbl { long q; } INotesVtbl;\n#define IOldNotesVtbl INotesVtbl\n#define NOTES_TABLE INotesVtbl\n"
              "typedef long LONG_T;\n#define NM_LONG LONG_T\n");
        // Rect differs from the RECT of windows.h in more than letter case: it holds Width and
        // Height where RECT holds right and bottom, so a member of type Rect must not end up as a
        // RECT.
        write("shapes.h",
              "typedef struct { long X; long Y; } Point;\n"
              "typedef struct { long X; long Y; long Width; long Height; } Rect;\ntypedef Rect GpRect;\n"
              "typedef struct { Point at; Point corners[2]; Rect bounds; } Shape;\n"
              "typedef struct { fd_set readers; } WAITER;\n"
              "typedef struct { short v; } HANDLE_INFO;\n#define MAX_ITEMS 6\n");

        const ParseSettings settings{folder.string(), VIEWER_CLANG_RESOURCE_DIR, ""};
        const std::vector<std::string> headers = topLevelHeaders(folder.string());
        const std::set<std::string> topLevel(headers.begin(), headers.end());
        std::vector<UnitJob> jobs = runUnits(settings, headers, (folder / "windows.pch").string());
        std::vector<SeveralDefinitions> several;
        types = chosenTypes(jobs, topLevel, several);
        // Runs before checkTypes because it adds the macro names to types, and checkTypes makes
        // its lines from what types holds by then.
        plainNames = addPlainNameTypes(jobs, topLevel, types);
        TypesResult result = checkTypes(types);
        leftOutReasonOf = result.leftOutReasonOf;
        // Removes the dropped spellings from result.lines and mends the members that used them, so
        // the maps filled after it hold the final lines only.
        typeCase = keepOneTypePerCaselessName(result.lines);
        for (const DataLine& line : result.lines) typeLines.emplace(line.name, line);
        ConstantsResult constants = constantLines(constantsOfUnits(jobs), topLevel);
        constantCase = keepOnePerCaselessName(constants.lines);
        for (const DataLine& line : constants.lines) constantLines_.emplace(line.name, line);
        for (const auto& [name, line] : typeLines) listed.insert(name);
        // Needs the finished set of listed names: a pair's reason stays empty where its plain name
        // came through the steps above.
        pairs = ansiWidePairs(plainNames, types, listed, result.leftOutReasonOf);
    }

    // GoogleTest calls this after a failed assertion too, so the next test in the process finds no
    // old headers under the same folder name.
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    // Gives definition and origin in one string, or (none), so that a table row can expect
    // presence and absence alike. The lookup respects letter case, which lets a test tell Point
    // from POINT.
    std::string type(const std::string& name) const
    {
        const auto found = typeLines.find(name);
        return found == typeLines.end() ? "(none)" : found->second.definition + " | " + found->second.origin;
    }
    std::string designators(const std::string& name) const
    {
        const auto found = typeLines.find(name);
        return found == typeLines.end() ? "(none)" : found->second.designators;
    }

    fs::path folder;
    std::map<std::string, TypeCandidate> types;
    PlainNames plainNames;
    // Reasons from checkTypes for types without a line, copied before the choice between
    // spellings, so a type dropped for its letter case adds nothing here.
    std::map<std::string, std::string> leftOutReasonOf;
    CaseCollisions typeCase;
    CaseCollisions constantCase;
    std::map<std::string, DataLine> typeLines;
    // The trailing underscore keeps the member from hiding the function constantLines, which SetUp
    // calls.
    std::map<std::string, DataLine> constantLines_;
    std::set<std::string> listed;
    std::vector<AnsiWidePair> pairs;
};

TEST_F(CatalogueNames, APlainNameThatAMacroResolvesToTheAnsiFormIsAType)
{
    struct Case {
        const char* name;
        const char* listed;  // definition | origin
    };
    const Case cases[] = {
        {"LVITEM", "mask.l,pszText.l | listview.h"},        // __MINGW_NAME_AW
        {"CHARFORMAT", "cbSize.l,szFaceName.s8 | richtext.h"},  // #define to the A name outside UNICODE
        {"AUTH_IDENTITY", "user.l | secauth.h"},           // __MINGW_NAME_UAW: the _A form
        {"LV_ITEM", "mask.l,pszText.l | listview.h"},       // defined as another plain name
        {"TVITEM", "a.l | listview.h"},                     // a typedef: a type of its own already
        {"LPLVITEM", "(none)"},                             // a pointer typedef is no structure
        {"LV_ITEMA", "mask.l,pszText.l | listview.h"},      // set to the A name directly: a rename, no plain name
        {"INTERFACE", "(none)"},
        {"STILL", "a.l | listview.h"},                      // names the W form in the ANSI view: a rename of it
        {"DIM", "(none)"},                                  // the W form through a macro of several tokens
    };
    for (const Case& c : cases) EXPECT_EQ(type(c.name), c.listed) << c.name;
    EXPECT_EQ(designators("LVITEM"), "mask,pszText");
    // These names are listed too, but not as plain names: TVITEM has its own typedef and the other
    // two are renames, so ansiFormOf must not hold them.
    for (const char* name : {"TVITEM", "LV_ITEMA", "STILL"}) EXPECT_EQ(plainNames.ansiFormOf.count(name), 0u) << name;
    // The stored name is the end of the chain, LVITEMA, and not the LVITEM that the macro names
    // first.
    EXPECT_EQ(plainNames.ansiFormOf.at("LV_ITEM"), "LVITEMA");
}

// A pair needs two structures that differ in the A or W ending and a plain name for them. An empty
// reason means that the plain name is listed, by whatever route, so STILL has none although it
// stands for the W form.
TEST_F(CatalogueNames, EveryAnsiWidePairWithAPlainNameSaysWhetherItIsListed)
{
    std::map<std::string, std::string> reasons;
    for (const AnsiWidePair& pair : pairs) reasons[pair.plain + " " + pair.ansi + " " + pair.wide] = pair.missingReason;
    EXPECT_EQ(reasons, (std::map<std::string, std::string>{
                           {"AUTH_IDENTITY AUTH_IDENTITY_A AUTH_IDENTITY_W", ""},
                           {"CHARFORMAT CHARFORMATA CHARFORMATW", ""},
                           {"DIM DIMA DIMW", "the macro names DIMW in the ANSI view"},
                           {"LVITEM LVITEMA LVITEMW", ""},
                           {"STILL STILLA STILLW", ""},
                           {"TVITEM TVITEMA TVITEMW", ""},
                       }));
}

TEST_F(CatalogueNames, AMacroThatRenamesAStructureIsATypeOfItsLayoutAndOfItsHeader)
{
    struct Case {
        const char* name;
        const char* listed;  // definition | origin
    };
    const Case cases[] = {
        {"NM_LISTVIEW", "iItem.l,ptAction.POINT | renames.h"},   // no A and W forms
        {"OLD_LISTVIEW", "iItem.l,ptAction.POINT | renames.h"},  // through another rename
        {"WSA_POINT", "x.l,y.l | renames.h"},                    // a type of windows.h, seen through the macro's header
        {"LPNM_LISTVIEW", "(none)"},                             // a pointer typedef
        {"point", "(none)"},                                     // POINT in another letter case
        {"__nm_listview", "(none)"},                             // reserved to the compiler
        {"METHOD_PREFIX", "(none)"},                             // its header #undefs it: a working name
        {"IOldNotesVtbl", "(none)"},                             // a COM ...Vtbl name
        {"NOTES_TABLE", "(none)"},                               // renames a type left out
        {"NM_LONG", "(none)"},                                   // no structure
    };
    for (const Case& c : cases) EXPECT_EQ(type(c.name), c.listed) << c.name;
    EXPECT_EQ(designators("NM_LISTVIEW"), "iItem,ptAction");
    EXPECT_EQ(plainNames.renamed.at("OLD_LISTVIEW"), "NMLISTVIEW");
    EXPECT_EQ(plainNames.ansiFormOf.count("NM_LISTVIEW"), 0u);
    // Both are undefined by their header just before it defines them, and INTERFACE is caught
    // although its value is the structure LVITEMA.
    EXPECT_EQ(plainNames.workingMacros, (std::set<std::string>{"INTERFACE", "METHOD_PREFIX"}));
    // The macro is refused because of what it names, so the reason speaks of INotesVtbl and not of
    // the macro's own spelling.
    EXPECT_EQ(leftOutReasonOf.at("NOTES_TABLE"), "renames a left-out type");
}

// The origin is part of what is checked: v.l from windows.h shows that the long of Handle_Info was
// kept and not the short of HANDLE_INFO in shapes.h.
TEST_F(CatalogueNames, OfTwoSpellingsWindowsHeaderKeepsItsOwn)
{
    EXPECT_EQ(type("Handle_Info"), "v.l | windows.h");
    EXPECT_EQ(type("HANDLE_INFO"), "(none)");
    EXPECT_EQ(type("POINT"), "x.l,y.l | windows.h");
    EXPECT_EQ(type("Point"), "(none)");
    EXPECT_EQ(constantLines_.count("Max_Items"), 1u);
    EXPECT_EQ(constantLines_.count("MAX_ITEMS"), 0u);
    ASSERT_EQ(constantCase.choices.size(), 1u);
    EXPECT_EQ(constantCase.choices[0].kept, "Max_Items");
    EXPECT_EQ(constantCase.choices[0].dropped, "MAX_ITEMS");
    // Both of windows.h and of one header: the capital spelling. The other names of the dropped
    // structure are listed with it.
    EXPECT_EQ(type("FD_SET"), "fd_count.l,fd_array(0 TO 3).l | windows.h");
    // Keyed by kept and dropped spelling, so the order of the choices does not matter. POINT has
    // two entries, one for the structure Point and one for the macro point.
    std::map<std::string, std::string> alsoListedAs;
    for (const CaseChoice& choice : typeCase.choices) alsoListedAs[choice.kept + ":" + choice.dropped] = choice.alsoListedAs;
    EXPECT_EQ(alsoListedAs, (std::map<std::string, std::string>{
                                {"FD_SET:fd_set", "FD_SET"},
                                {"Handle_Info:HANDLE_INFO", ""},
                                {"POINT:Point", ""},
                                {"POINT:point", "POINT,WSA_POINT"},  // renames of POINT
                                {"RECT:Rect", "GpRect"},
                            }));
}

TEST_F(CatalogueNames, AMemberThatNamedADroppedTypeNamesAnotherNameOfItOrIsWrittenOutInPlace)
{
    // fd_set and Rect: a kept name of the same structure; Point: its fields in place.
    EXPECT_EQ(type("WAITER"), "readers.FD_SET | shapes.h");
    // Point has no other name to fall back on, so its uses become fields: at gives at_X and at_Y,
    // and corners[2] gives four names with the index in them. Rect still has GpRect, so bounds
    // stays a single member.
    EXPECT_EQ(type("Shape"),
              "at_X.l,at_Y.l,corners_0_X.l,corners_0_Y.l,corners_1_X.l,corners_1_Y.l,bounds.GpRect | shapes.h");
    EXPECT_EQ(designators("Shape"), "at.X,at.Y,corners[0].X,corners[0].Y,corners[1].X,corners[1].Y,bounds");
    EXPECT_EQ(typeCase.typesMended, (std::vector<std::string>{"Shape", "WAITER"}));
    // These are readers in WAITER and bounds in Shape.
    EXPECT_EQ(typeCase.membersRenamed, 2);
    // These are at and corners: an array counts as one member, however many fields it is written
    // out into.
    EXPECT_EQ(typeCase.membersInPlace, 2);
    EXPECT_TRUE(typeCase.typesLeftOut.empty());
}

// Definition and header are the same for each line, so in the table below only the name and the
// rank can decide.
DataLine rankedLine(const char* name, bool ofBaseHeader, bool superseded, int headers)
{
    DataLine line{name, "1", "h.h"};
    line.rank = {ofBaseHeader, superseded, headers};
    return line;
}

TEST(CaseCollisions, TheRuleInOrder)
{
    struct Case {
        const char* rule;
        std::vector<DataLine> lines;
        const char* kept;
    };
    // The first three winners would lose by a later rule, which fixes the order. so_old, for one,
    // is in fewer headers than SO_OLD and has no capitals, yet it wins because SO_OLD is
    // superseded. With equal ranks the name that sorts first by byte value stays, so CDOLow goes
    // before CdoLow and cdoLow.
    const Case cases[] = {
        {"windows.h's own", {rankedLine("Error", true, false, 1), rankedLine("ERROR", false, false, 3)}, "Error"},
        {"not superseded", {rankedLine("SO_OLD", false, true, 2), rankedLine("so_old", false, false, 1)}, "so_old"},
        {"more headers", {rankedLine("CDOLOW", false, false, 1), rankedLine("CdoLow", false, false, 2)}, "CdoLow"},
        {"capital first", {rankedLine("PRIx16", false, false, 1), rankedLine("PRIX16", false, false, 1)}, "PRIX16"},
        {"three spellings", {rankedLine("cdoLow", false, false, 1), rankedLine("CdoLow", false, false, 1),
                             rankedLine("CDOLow", false, false, 1)}, "CDOLow"},
    };
    for (const Case& c : cases) {
        std::vector<DataLine> lines = c.lines;
        const CaseCollisions collisions = keepOnePerCaselessName(lines);
        ASSERT_EQ(lines.size(), 1u) << c.rule;
        EXPECT_EQ(lines[0].name, c.kept) << c.rule;
        // One choice is recorded per dropped spelling: three spellings give two.
        EXPECT_EQ(collisions.choices.size(), c.lines.size() - 1) << c.rule;
    }
    // Repeats of one exact name are no collision (sortAndKeepFirst keeps the first).
    std::vector<DataLine> repeated = {rankedLine("SAME", false, false, 1), rankedLine("SAME", false, false, 1)};
    EXPECT_TRUE(keepOnePerCaselessName(repeated).choices.empty());
    EXPECT_EQ(repeated.size(), 2u);
}

// The loss spreads along the members: Box gives way to BOX, HOLDER has a Box member that cannot be
// written out, and OUTER holds a HOLDER. Of the four lines only BOX remains.
TEST(CaseCollisions, ATypeWhoseMemberCannotBeWrittenInPlaceIsLeftOutWithWhatUsesIt)
{
    DataLine kept{"BOX", "a.l", "w.h", "a"};
    kept.rank.ofBaseHeader = true;
    // Writing a member in place needs a designator for each field, and here b has none to pair
    // with.
    DataLine dropped{"Box", "a.l,b.l", "g.h", "a"};  // one designator for two members
    DataLine user{"HOLDER", "box.Box", "g.h", "box"};
    DataLine outer{"OUTER", "holder.HOLDER,n.l", "g.h", "holder,n"};
    std::vector<DataLine> lines = {kept, dropped, user, outer};
    const CaseCollisions collisions = keepOneTypePerCaselessName(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, "BOX");
    EXPECT_EQ(collisions.typesLeftOut.size(), 2u);
    EXPECT_EQ(collisions.typesLeftOut.count("HOLDER"), 1u);
    EXPECT_EQ(collisions.typesLeftOut.count("OUTER"), 1u);
}

}  // namespace
