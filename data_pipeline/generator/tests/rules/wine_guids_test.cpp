/*
 * Builds two small header sets and a metadata extract, merges them, and checks which constants,
 * structures and GUIDs end up in the data lines and from which source. The fixture's setup does
 * the whole run: the first set is parsed into lines, the second is parsed and compared with those
 * lines, entries that the first set lacks are added to them, and the GUIDs are chosen last against
 * the extended constants. The tests then just read the resulting members. A separate test covers
 * the text form of a GUID.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data_pipeline/generator/kinds/guid_definitions.h"
#include "data_pipeline/generator/more_functions/second_header_set.h"
#include "data_pipeline/generator/rules/entry_choice.h"
#include "data_pipeline/generator/rules/guid_choice.h"
#include "data_pipeline/generator/rules/wine_entries.h"
#include "data_pipeline/generator/sources/metadata_guids.h"
#include "data_pipeline/generator/units/guid_units.h"

namespace {

namespace fs = std::filesystem;

// GUID's structure and a DEFINE_GUID that only INITGUID makes a definition, as both header sets write them.
constexpr const char* guidBase =
    "typedef unsigned long DWORD;\n"
    "typedef struct _GUID { unsigned long Data1; unsigned short Data2, Data3; unsigned char Data4[8]; } GUID;\n"
    "typedef GUID IID;\n"
    "#ifdef INITGUID\n#define DEFINE_GUID(n,l,w1,w2,b1,b2,b3,b4,b5,b6,b7,b8) const GUID n = {l,w1,w2,{b1,b2,b3,b4,b5,b6,b7,b8}}\n"
    "#else\n#define DEFINE_GUID(n,l,w1,w2,b1,b2,b3,b4,b5,b6,b7,b8) extern const GUID n\n#endif\n"
    "#define DEFINE_OLEGUID(n,l,w1,w2) DEFINE_GUID(n,l,w1,w2,0xC0,0,0,0,0,0,0,0x46)\n";

// MinGW-w64's side, Wine's side and the metadata for every rule of Wine's constants and
// structures and of the GUIDs: a name of each kind that only Wine defines (taken), one MinGW-w64
// defines too, one the metadata gives another value or size, Wine's own names, a structure of a
// left-out member type; GUIDs of a header (directly and through a macro built on DEFINE_GUID),
// of Wine's headers alone, of the metadata alone (a constant and an interface), one two sources
// give different values, one named like a constant.
class WineEntriesAndGuids : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so the tests share no state and each pays for the full
    // parse of both sets.
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("wine_guids_" + std::to_string(getpid()));
        const fs::path first = root / "first";
        const fs::path second = root / "second";
        for (const fs::path& folder : {first, second / "windows"}) fs::create_directories(folder);
        write(first / "windows.h", std::string(guidBase) + "#define FIRST_CONST 1\ntypedef struct { DWORD a; } FIRST_TYPE;\n"
                                                           "DEFINE_OLEGUID(IID_IDispatch, 0x00020400, 0, 0);\n");
        write(first / "ids.h", "DEFINE_GUID(IID_Shared, 0x11111111, 0x2222, 0x3333, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB);\n"
                               "DEFINE_GUID(IID_Differs, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);\n");
        // The third header has a constant but no GUID. It is there for the count of GUID units,
        // which stays at two: windows.h and ids.h.
        write(first / "plain.h", "#define PLAIN_VALUE 3\n");
        write(second / "windows" / "windows.h",
              std::string(guidBase) +
                  "#define FIRST_CONST 2\n#define SECOND_ONLY_CONST 0x10\n#define SECOND_CONFLICT 5\n#define WINE_GUARD_VALUE 1\n"
                  "#define LDR_WINE_INTERNAL 2\n#define first_type 4\n"
                  "typedef struct { DWORD a; DWORD b; } SECOND_ONLY_PAIR;\ntypedef struct { DWORD a; } SIZE_DIFFERS;\n"
                  "typedef struct { SIZE_DIFFERS inner; } HOLDS_DIFFERS;\n"
                  "DEFINE_GUID(IID_Shared, 0x11111111, 0x2222, 0x3333, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB);\n"
                  "DEFINE_GUID(IID_Differs, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12);\n"
                  "DEFINE_GUID(IID_WineOnly, 0xABCDEF01, 0x2345, 0x6789, 1, 2, 3, 4, 5, 6, 7, 8);\n");
        // The first text has lines of name, kind, value and namespace, the second of structure
        // name, size and namespace. The value 16 confirms Wine's 0x10, 6 contradicts its 5, and
        // size 8 contradicts the single DWORD in SIZE_DIFFERS. FIRST_CONST is given a GUID
        // although the headers define it as a number.
        const MetadataValues metadata = parseMetadataValues(
            "FIRST_CONST|String|00000000-0000-0000-0000-000000000001|Fixture\n"
            "FOLDERID_Meta|String|fdd39ad0-238f-46af-adb4-6c85480369c7|UI.Shell\nSECOND_CONFLICT|Int32|6|Fixture\n"
            "SECOND_ONLY_CONST|UInt32|16|Fixture\n",
            "SIZE_DIFFERS|8|Fixture\n");
        // A line that cannot be read is counted and skipped; here that is the one without bars.
        int unread = 0;
        const std::vector<MetadataGuid> interfaces = parseInterfaceGuids(
            "IID_IMetaOnly|00000001-0000-0000-c000-000000000046|System.Com\nIID_Shared|11111111-2222-3333-4455-66778899aabb|Fixture\n"
            "IID_Shared|99999999-2222-3333-4455-66778899aabb|Fixture.Other\nIID_TwoInMetadata|00000002-0000-0000-c000-000000000046|A\n"
            "IID_TwoInMetadata|00000003-0000-0000-c000-000000000046|B\n"
            "NO GUID LINE\n",
            unread);
        EXPECT_EQ(unread, 1);

        const ParseSettings settings{first.string(), VIEWER_CLANG_RESOURCE_DIR, ""};
        const std::vector<std::string> headers = topLevelHeaders(first.string());
        std::vector<UnitJob> jobs = runUnits(settings, headers, (root / "first.pch").string());
        const std::set<std::string> topLevel = parsingHeaders(jobs);
        std::vector<SeveralDefinitions> several;
        // The candidates are chosen before the lines are made from them. Both are kept, because
        // the comparison with the second set takes the candidates as well as the lines.
        types = chosenTypes(jobs, topLevel, several);
        typeLines = checkTypes(types).lines;
        constantLines_ = constantLines(constantsOfUnits(jobs), topLevel).lines;
        // The GUIDs are read in a pass of their own with a separate precompiled header. Without
        // INITGUID the macro only declares a name, and no value could be read from it.
        mingwGuids = readGuidUnits(settings, jobs, (root / "first_guids.pch").string());

        const std::optional<SecondHeaderFolders> folders = secondHeaderFolders(second.string());
        // A fatal failure during setup makes the framework skip the test body, so no test reads
        // half-filled members. TearDown still runs and removes the folder.
        ASSERT_TRUE(folders);
        SecondSetUnits units = parseSecondHeaderSet(*folders, VIEWER_CLANG_RESOURCE_DIR, (root / "second.pch").string());
        // Holds pointers to the fixture's members, not copies of them, so they must be filled by
        // now. The export index stays empty because the headers declare no functions.
        const FirstSetResults firstSet{{}, &exports, {}, &constantLines_, &typeLines, &types};
        // The comparison has to see the first set's lines before addWineEntries adds to them.
        const SecondSetReport report = secondSetReport(second.string(), units, firstSet);
        wineGuids = readGuidUnits(secondSetParseSettings(*folders, VIEWER_CLANG_RESOURCE_DIR), units.jobs,
                                  (root / "second_guids.pch").string());
        const std::set<std::string> wineTopLevel = parsingHeaders(units.jobs);

        // Adds the accepted entries to constantLines_ and typeLines in place. The names defined by
        // the first set's units are passed too, so that a name can be recognised as taken.
        wine = addWineEntries(constantLines_, typeLines, types, report.constants, report.types, namesDefinedByUnits(jobs), &metadata);
        const GuidSources sources{{&mingwGuids, &topLevel}, {&wineGuids, &wineTopLevel}, metadataGuidConstants(metadata), interfaces, true};
        // Comes last, so that a GUID is checked against the constants of both sets.
        guids = chooseGuids(sources, constantLines_);
    }

    void TearDown() override { fs::remove_all(root); }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // Returns a pointer into the vector, valid until the vector changes, or null if no line has
    // the name. The tests use the null to show that an entry was left out.
    static const DataLine* line(const std::vector<DataLine>& lines, const std::string& name)
    {
        for (const DataLine& candidate : lines) {
            if (candidate.name == name) return &candidate;
        }
        return nullptr;
    }

    fs::path root;
    ExportIndex exports;
    std::map<std::string, TypeCandidate> types;
    std::vector<DataLine> typeLines;
    // The trailing underscore keeps the member from hiding the function constantLines, which SetUp
    // calls by its plain name.
    std::vector<DataLine> constantLines_;
    SetGuids mingwGuids;
    SetGuids wineGuids;
    WineEntries wine;
    GuidChoice guids;
};

TEST_F(WineEntriesAndGuids, AConstantAndAStructureOnlyWineDefinesAreTakenWithWinesSource)
{
    const DataLine* constant = line(constantLines_, "SECOND_ONLY_CONST");
    ASSERT_TRUE(constant);
    // The hexadecimal spelling of 0x10 is kept and written in the dialect's form.
    EXPECT_EQ(constant->definition, "&H10");
    EXPECT_EQ(constant->origin, "windows.h");
    EXPECT_EQ(constant->source, EntrySource::Wine);
    const DataLine* pair = line(typeLines, "SECOND_ONLY_PAIR");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->definition, "a.l,b.l");
    EXPECT_EQ(pair->designators, "a,b");
    EXPECT_EQ(pair->source, EntrySource::Wine);
    EXPECT_EQ(wine.constantsConfirmed, 1u);  // the metadata has SECOND_ONLY_CONST's value
    // MinGW-w64's FIRST_CONST stands; first_type is FIRST_TYPE in another letter case.
    EXPECT_EQ(line(constantLines_, "FIRST_CONST")->definition, "1");
    EXPECT_FALSE(line(constantLines_, "first_type"));
}

TEST_F(WineEntriesAndGuids, WinesOwnNamesAndWhatTheMetadataGivesOtherwiseAreLeftOut)
{
    for (const char* name : {"WINE_GUARD_VALUE", "LDR_WINE_INTERNAL", "SECOND_CONFLICT"}) EXPECT_FALSE(line(constantLines_, name)) << name;
    for (const char* name : {"SIZE_DIFFERS", "HOLDS_DIFFERS"}) EXPECT_FALSE(line(typeLines, name)) << name;
    // SECOND_CONFLICT is the one constant whose value the metadata contradicts, 5 against 6.
    ASSERT_EQ(wine.otherValue.size(), 1u);
    EXPECT_EQ(wine.otherValue[0].name, "SECOND_CONFLICT");
    EXPECT_EQ(wine.otherValue[0].metadata, "Int32 6 (Fixture)");
    // HOLDS_DIFFERS is not counted here: the metadata has no size for it, and it goes because its
    // member's type went.
    ASSERT_EQ(wine.otherSize.size(), 1u);
    EXPECT_EQ(wine.otherSize[0].metadata, "SIZE_DIFFERS 8 (Fixture)");
    // WINE_GUARD_VALUE and LDR_WINE_INTERNAL, one with the mark at the start and one with it
    // inside the name.
    EXPECT_EQ(wine.constantsLeftOut.at("Wine's own name (wine_..., __wine_..., WINE_..., __WINE..., WINELIB_..., ..._WINE_...)"), 2);
    EXPECT_EQ(wine.typesLeftOut.at("member of a left-out type"), 1);
}

TEST_F(WineEntriesAndGuids, GuidsOfEachSourceInTheRegistryFormAndDisagreementsLeftOut)
{
    struct Expected {
        const char* name;
        const char* value;
        const char* origin;
        EntrySource source;
    };
    // The value is a quoted string in capital letters. For IID_IDispatch the macro supplies C0,
    // six zeros and 46 as the last eight bytes, which gives C000-000000000046. In IID_WineOnly the
    // bytes 1 to 8 become 0102-030405060708, two digits each. A GUID from the metadata has no
    // header, so its origin is empty.
    const Expected expected[] = {
        {"IID_IDispatch", "\"{00020400-0000-0000-C000-000000000046}\"", "windows.h", EntrySource::MinGW},  // through DEFINE_OLEGUID
        {"IID_Shared", "\"{11111111-2222-3333-4455-66778899AABB}\"", "ids.h", EntrySource::MinGW},
        {"IID_WineOnly", "\"{ABCDEF01-2345-6789-0102-030405060708}\"", "windows.h", EntrySource::Wine},
        {"FOLDERID_Meta", "\"{FDD39AD0-238F-46AF-ADB4-6C85480369C7}\"", "", EntrySource::Metadata},
        {"IID_IMetaOnly", "\"{00000001-0000-0000-C000-000000000046}\"", "", EntrySource::Metadata},
    };
    for (const Expected& entry : expected) {
        const DataLine* found = line(guids.lines, entry.name);
        ASSERT_TRUE(found) << entry.name;
        EXPECT_EQ(found->definition, entry.value) << entry.name;
        EXPECT_EQ(found->origin, entry.origin) << entry.name;
        EXPECT_EQ(found->source, entry.source) << entry.name;
        EXPECT_TRUE(found->isGuid) << entry.name;
    }
    // The exact count shows that nothing else got in, such as IID_Differs, IID_TwoInMetadata or
    // FIRST_CONST.
    EXPECT_EQ(guids.lines.size(), std::size(expected));
    // IID_Shared stands: one of the metadata's namespaces has the headers' value; IID_TwoInMetadata,
    // two values of the metadata alone, does not.
    ASSERT_EQ(guids.disagreements.size(), 2u);
    EXPECT_EQ(guids.disagreements[1].name, "IID_TwoInMetadata");
    EXPECT_EQ(guids.disagreements[0].name, "IID_Differs");
    // The two definitions differ in the last byte, 11 against 12, hence 0B and 0C. Each value is
    // listed with its source and header so that a reader can look it up.
    EXPECT_EQ(guids.disagreements[0].values, (std::vector<std::string>{"MinGW-w64 {00000001-0002-0003-0405-060708090A0B} (ids.h)",
                                                                       "Wine {00000001-0002-0003-0405-060708090A0C} (windows.h)"}));
    EXPECT_EQ(guids.leftOut.at("a constant of the catalogue has the name (letter case aside)"), 1);  // FIRST_CONST
    // A header without a word of a GUID is not read again.
    EXPECT_EQ(mingwGuids.units, 2u);
}

TEST(GuidTexts, TheRegistryFormOfElevenNumbersAndOfTheMetadatasText)
{
    // The numbers are the arguments of DEFINE_GUID in order: one of 32 bits, two of 16 bits, then
    // eight bytes.
    EXPECT_EQ(guidText({0x00020400, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}), "{00020400-0000-0000-C000-000000000046}");
    EXPECT_FALSE(guidText({1, 2, 3}));                                 // not eleven
    EXPECT_FALSE(guidText({1, 0x10000, 3, 4, 5, 6, 7, 8, 9, 10, 11}));  // Data2 wider than 16 bits
    EXPECT_FALSE(guidText({1, 2, 3, 0x100, 5, 6, 7, 8, 9, 10, 11}));    // a byte of Data4 wider than 8
    // Both spellings, with and without braces, lead to the same text in capitals.
    EXPECT_EQ(registryGuidText("fdd39ad0-238f-46af-adb4-6c85480369c7"), "{FDD39AD0-238F-46AF-ADB4-6C85480369C7}");
    EXPECT_EQ(registryGuidText("{fdd39ad0-238f-46af-adb4-6c85480369c7}"), "{FDD39AD0-238F-46AF-ADB4-6C85480369C7}");
    // In turn: a last group one digit short, another character in place of a hyphen, a letter that
    // is no hexadecimal digit, and no text.
    for (const char* text : {"fdd39ad0-238f-46af-adb4-6c85480369c", "fdd39ad0x238f-46af-adb4-6c85480369c7", "gdd39ad0-238f-46af-adb4-6c85480369c7", ""}) {
        EXPECT_FALSE(registryGuidText(text)) << text;
    }
}

}  // namespace
