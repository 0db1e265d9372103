/*
 * Checks how a value or layout is settled when two header sets and a metadata extract disagree,
 * and that the reason is recorded. The fixture's setup parses both sets, lays selected structures
 * out again as C++, compares the sets and then applies the decisions, which rewrite the first
 * set's lines and fill an audit. The tests compare the final lines and the rules in the audit.
 * Separate tests cover reading the metadata and the reviewed values, including lines that are
 * refused.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data_pipeline/generator/more_functions/cplusplus_units.h"
#include "data_pipeline/generator/more_functions/second_header_set.h"
#include "data_pipeline/generator/output/data_file_writer.h"
#include "data_pipeline/generator/rules/entry_choice.h"
#include "data_pipeline/generator/rules/function_proof.h"
#include "data_pipeline/generator/rules/witness_choice.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* dword = "typedef unsigned long DWORD;\n";

// MinGW-w64's side, Wine's side and the metadata for every rule: a constant that Wine and the
// metadata give alike (also as -1 against 0xFFFFFFFF), one the metadata alone gives otherwise, one
// where it agrees with MinGW-w64, one it lacks, one for each kind of reviewed line, one that
// differs in bit 31 only, the Windows version; a structure of two witnesses and another name of it
// that the metadata lacks, one that a structure of MinGW-w64's layout holds, and a header that lays
// two structures out otherwise for C++.
class WitnessChoice : public ::testing::Test {
protected:
    // Runs the whole decision anew for each test of the fixture, so a test may read the members
    // without regard to the others.
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("witness_choice_" + std::to_string(getpid()));
        const fs::path first = root / "first";
        const fs::path second = root / "second";
        for (const fs::path& folder : {first, second / "windows", second / "msvcrt"}) fs::create_directories(folder);
        write(first / "windows.h", std::string(dword) +
                                       "#define TWO_WITNESSES 0\n#define SIGNED_WITNESSES 1\n#define METADATA_ALONE 5\n"
                                       "#define METADATA_AGREES 2\n#define METADATA_LACKS 7\n#define REVIEWED_CODE (-746 + 3)\n"
                                       "#define KEPT_BY_REVIEW 10\n#define SETS_AGREE 4\n#define ONLY_BIT31 0x80000001\n"
                                       "#define WINVER 0x0A00\n"
                                       "typedef struct { DWORD a; } PAIR;\ntypedef PAIR PAIR_LATEST;\n"
                                       "typedef struct { DWORD a; } HELD;\n"
                                       "typedef struct { HELD inner; DWORD b; } HOLDER;\n");
        // DEST is 8 bytes in C, a union of 4 and the tail of 4, but 16 in C++, where ROW brings
        // 12. CONLY is 4 bytes in C and 12 in C++. The metadata below gives 16 and 4, so C++ fits
        // the first and C the second.
        write(first / "layout.h", "typedef struct { DWORD x; DWORD y; DWORD z; } ROW;\n"
                                  "typedef struct {\n#ifdef __cplusplus\n  ROW row;\n#else\n  union { DWORD x; DWORD y; };\n#endif\n"
                                  "  DWORD tail;\n} DEST;\n"
                                  "typedef struct {\n#ifdef __cplusplus\n  ROW row;\n#else\n  DWORD x;\n#endif\n} CONLY;\n");
        // Wine's windows.h includes this header by name alone, so the parse works only if the
        // msvcrt folder is searched as well.
        write(second / "msvcrt" / "crtbase.h", dword);
        write(second / "windows" / "windows.h",
              "#include <crtbase.h>\n#define TWO_WITNESSES 0x1\n#define SIGNED_WITNESSES 0xFFFFFFFF\n#define METADATA_ALONE 5\n"
              "#define METADATA_AGREES 3\n#define METADATA_LACKS 8\n#define REVIEWED_CODE (-750 + 3)\n#define KEPT_BY_REVIEW 11\n"
              "#define SETS_AGREE 4\n#define ONLY_BIT31 0x80000001\n#define WINVER 0x0500\n"
              "typedef struct { DWORD a; DWORD b; } PAIR;\ntypedef PAIR PAIR_LATEST;\ntypedef struct { DWORD a; DWORD b; } HELD;\n"
              "typedef struct { HELD inner; DWORD b; } HOLDER;\n");
        // METADATA_AGREES has two namespaces with different values, one matching each header set.
        // WINVER is 1280, which is Wine's 0x0500, and still must not replace the first set's
        // value.
        metadata = parseMetadataValues("KEPT_BY_REVIEW|Int32|11|Fixture\n"
                                       "METADATA_AGREES|Int32|2|Fixture\nMETADATA_AGREES|Int32|3|Fixture.Newer\n"
                                       "METADATA_ALONE|Int32|6|Fixture\nONLY_BIT31|Int32|1|Fixture\n"
                                       "ONLY_METADATA|Int32|9|Fixture\nSIGNED_WITNESSES|Int32|-1|Fixture\n"
                                       "TWO_WITNESSES|UInt32|1|Fixture\nWINVER|UInt32|1280|Fixture\n",
                                       "CONLY|4|Fixture\nDEST|16|Fixture\nHELD|8|Fixture\nPAIR|8|Fixture\nONLY_METADATA_TYPE|4|Fixture\n");
        std::vector<std::string> errors;
        // The four lines cover the outcomes. -747 is what Wine's (-750 + 3) gives, against -743 in
        // the first set; 10 confirms the first set's own value; 4 is what both sets have; 9 is in
        // neither, since they give 7 and 8.
        const std::vector<ReviewedValue> reviewed =
            parseReviewedValues("# a comment\nREVIEWED_CODE|-747|wine|Wine's header and the SDK's\n"
                                "KEPT_BY_REVIEW|10|mingw|Wine's header cannot be compiled\n"
                                "SETS_AGREE|4|wine|the sets agree\nMETADATA_LACKS|9|wine|neither set gives 9\n",
                                errors);
        // A fatal failure here, or at the folders below, makes the framework skip the test body;
        // TearDown still cleans up.
        ASSERT_TRUE(errors.empty());

        const ParseSettings settings{first.string(), VIEWER_CLANG_RESOURCE_DIR, ""};
        const std::vector<std::string> headers = topLevelHeaders(first.string());
        const std::set<std::string> topLevel(headers.begin(), headers.end());
        std::vector<UnitJob> jobs = runUnits(settings, headers, (root / "first.pch").string());
        std::vector<SeveralDefinitions> severalTypes;
        types = chosenTypes(jobs, topLevel, severalTypes);
        typeLines = checkTypes(types).lines;
        // Picks, by header, the structures whose size in C is not the metadata's. It needs the
        // finished C lines, and its result limits what the next step parses as C++.
        cplusplusWanted = typesToLayOutAsCplusplus(typeLines, types, metadata);
        const CplusplusDeclarations cplusplus = readCplusplusUnits(settings, jobs, {}, (root / "cplusplus.pch").string(), cplusplusWanted);
        // The whole result is kept, because decideConstants also takes its list of names with
        // several definitions.
        ConstantsResult constants = constantLines(constantsOfUnits(jobs), topLevel);
        constantLines_ = constants.lines;

        const std::optional<SecondHeaderFolders> folders = secondHeaderFolders(second.string());
        ASSERT_TRUE(folders);
        SecondSetUnits units = parseSecondHeaderSet(*folders, VIEWER_CLANG_RESOURCE_DIR, (root / "second.pch").string());
        // Points at the fixture's members instead of copying them, so they must be filled before
        // this and still be undecided when the report is made.
        const FirstSetResults firstSet{{}, &exports, {}, &constantLines_, &typeLines, &types};
        // Must come before the decisions, which overwrite the first set's lines that it compares.
        const SecondSetReport report = secondSetReport(second.string(), units, firstSet);

        // Replaces entries in constantLines_ and records the rule for each decided name in the
        // audit.
        decideConstants(constantLines_, report.constants, metadata, reviewed, constants.several, audit);
        decideTypes(typeLines, types, report.types, cplusplus.types, metadata, reviewed, severalTypes, audit);
        // Has to follow both decisions, since a reviewed line counts as unused only when neither
        // has needed it.
        reportUnusedReviews(reviewed, audit);
    }

    void TearDown() override { fs::remove_all(root); }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    // A missing name is reported as a failure and answered with an empty static line, so the
    // caller can hold the reference and the remaining checks still run.
    static const DataLine& line(const std::vector<DataLine>& lines, const std::string& name)
    {
        static const DataLine none;
        for (const DataLine& candidate : lines) {
            if (candidate.name == name) return candidate;
        }
        ADD_FAILURE() << "no line " << name;
        return none;
    }

    static std::map<std::string, WitnessRule> rules(const std::vector<WitnessEntry>& entries)
    {
        std::map<std::string, WitnessRule> byName;
        // If a name occurred twice, its first rule would be kept.
        for (const WitnessEntry& entry : entries) byName.emplace(entry.name, entry.rule);
        return byName;
    }

    fs::path root;
    MetadataValues metadata;
    ExportIndex exports;
    std::map<std::string, TypeCandidate> types;
    std::vector<DataLine> typeLines;
    // Named with an underscore because constantLines is the function that SetUp calls, which a
    // member of that name would hide.
    std::vector<DataLine> constantLines_;
    std::map<std::string, std::set<std::string>> cplusplusWanted;
    WitnessAudit audit;
};

TEST_F(WitnessChoice, AConstantOfTwoWitnessesIsWinesDefinitionAndEveryOtherStaysMinGWs)
{
    struct Expected {
        const char* name;
        const char* text;  // the catalogue's line after the decision
        EntrySource source;
    };
    // A decision to take Wine's side needs a second voice: the metadata or a reviewed line.
    // METADATA_ALONE stays at 5 because both sets have 5 and just the metadata says 6. ONLY_BIT31
    // stays because the metadata's 1 differs from 0x80000001 in the top bit alone.
    const Expected expected[] = {
        {"TWO_WITNESSES", "&H1", EntrySource::Wine},            // Wine's spelling: its own literal is hex
        {"SIGNED_WITNESSES", "&HFFFFFFFF", EntrySource::Wine},  // Int32 -1 is 0xFFFFFFFF
        {"REVIEWED_CODE", "-747", EntrySource::Wine},
        {"METADATA_ALONE", "5", EntrySource::MinGW},
        {"METADATA_AGREES", "2", EntrySource::MinGW},  // though another namespace has Wine's value
        {"METADATA_LACKS", "7", EntrySource::MinGW},   // its reviewed value is neither set's
        {"KEPT_BY_REVIEW", "10", EntrySource::MinGW},
        {"ONLY_BIT31", "&H80000001", EntrySource::MinGW},
        {"WINVER", "&HA00", EntrySource::MinGW},
    };
    for (const Expected& entry : expected) {
        const DataLine& result = line(constantLines_, entry.name);
        EXPECT_EQ(result.definition, entry.text) << entry.name;
        EXPECT_EQ(result.source, entry.source) << entry.name;
    }
    EXPECT_EQ(line(constantLines_, "TWO_WITNESSES").origin, "windows.h");  // Wine's headers

    // A rule is recorded for kept values as well as replaced ones, so the audit shows why 7, 10 or
    // 0x0A00 still stands.
    const std::map<std::string, WitnessRule> expectedRules = {
        {"KEPT_BY_REVIEW", WitnessRule::ReviewedKept},       {"METADATA_AGREES", WitnessRule::ConfirmedByMetadata},
        {"METADATA_ALONE", WitnessRule::MetadataAlone},      {"METADATA_LACKS", WitnessRule::MetadataLacksName},
        {"ONLY_BIT31", WitnessRule::MetadataBit31},          {"REVIEWED_CODE", WitnessRule::Reviewed},
        {"SIGNED_WITNESSES", WitnessRule::WineByWitnesses},  {"TWO_WITNESSES", WitnessRule::WineByWitnesses},
        {"WINVER", WitnessRule::WindowsVersion},
    };
    EXPECT_EQ(rules(audit.constants), expectedRules);  // SETS_AGREE: no source differs
    // ONLY_METADATA, which neither header set defines.
    EXPECT_EQ(audit.metadataOnlyConstants, 1u);
    // A reviewed line needs a difference of the sets and one set's value to decide anything.
    EXPECT_EQ(audit.reviewedErrors, (std::vector<std::string>{
                                        "METADATA_LACKS: the reviewed set's headers do not give the reviewed value 9",
                                        "SETS_AGREE: decides nothing (the header sets agree, or the rules decide it)",
                                    }));
}

TEST_F(WitnessChoice, AStructureOfTwoWitnessesIsWinesLayoutUnlessAStructureOfMinGWsHoldsIt)
{
    EXPECT_EQ(line(typeLines, "PAIR").definition, "a.l,b.l");
    EXPECT_EQ(line(typeLines, "PAIR").designators, "a,b");
    EXPECT_EQ(line(typeLines, "PAIR").source, EntrySource::Wine);
    // The metadata has no size under this name. It follows PAIR because it is another name for the
    // same structure; left behind, the two would have different layouts.
    EXPECT_EQ(line(typeLines, "PAIR_LATEST").definition, "a.l,b.l");
    EXPECT_EQ(line(typeLines, "PAIR_LATEST").source, EntrySource::Wine);
    // HOLDER keeps MinGW-w64's layout (the metadata lacks it), so HELD keeps its own.
    EXPECT_EQ(line(typeLines, "HELD").definition, "a.l");
    EXPECT_EQ(line(typeLines, "HELD").source, EntrySource::MinGW);
    const std::map<std::string, WitnessRule> byName = rules(audit.types);
    EXPECT_EQ(byName.at("PAIR"), WitnessRule::WineByWitnesses);
    EXPECT_EQ(byName.at("PAIR_LATEST"), WitnessRule::WineBySameStructure);
    EXPECT_EQ(byName.at("HELD"), WitnessRule::Refused);
    EXPECT_EQ(byName.at("HOLDER"), WitnessRule::MetadataLacksName);
    // ONLY_METADATA_TYPE, which no header declares.
    EXPECT_EQ(audit.metadataOnlyTypes, 1u);
}

TEST_F(WitnessChoice, TheCplusplusLayoutWhereTheMetadataHasItsSize)
{
    // Only the structures whose metadata size their C layout lacks are laid out again as C++ (not CONLY).
    EXPECT_EQ(cplusplusWanted, (std::map<std::string, std::set<std::string>>{{"layout.h", {"DEST"}}, {"windows.h", {"HELD", "PAIR"}}}));
    const DataLine& dest = line(typeLines, "DEST");
    // ROW's 12 bytes and the tail's 4 make the 16 that the metadata gives.
    EXPECT_EQ(dest.definition, "row.ROW,tail.l");
    EXPECT_EQ(dest.designators, "row,tail");
    EXPECT_EQ(dest.origin, "layout.h");
    EXPECT_EQ(dest.source, EntrySource::MinGWCplusplus);
    EXPECT_EQ(line(typeLines, "CONLY").definition, "x.l");
    EXPECT_EQ(rules(audit.types).at("DEST"), WitnessRule::CplusplusByWitness);

    // Written inside the fixture's folder, so TearDown removes it too.
    const fs::path origins = root / "origins.txt";
    ASSERT_TRUE(writeOriginsFile(origins.string(), {}, {line(constantLines_, "TWO_WITNESSES")},
                                 {line(typeLines, "DEST"), line(typeLines, "PAIR"), line(typeLines, "ROW")}));
    std::ifstream in(origins);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A type's line carries its designators, a constant's does not. The last field names the
    // source where it is not the first set's plain C reading, so ROW ends after its designators.
    EXPECT_EQ(text, "const|TWO_WITNESSES|windows.h|wine\n"
                    "type|DEST|layout.h|row,tail||c++\n"
                    "type|PAIR|windows.h|a,b||wine\n"
                    "type|ROW|layout.h|x,y,z\n");
}

TEST(MetadataValues, IntegerKindsAsThirtyTwoBitPatternsAndStringsUnescaped)
{
    struct Case {
        const char* kind;
        const char* value;
        std::optional<std::uint32_t> bits;
    };
    // A negative number is widened with its sign, so the Int16 -2 becomes 0xFFFFFFFE. The limits
    // are those of 32 bits: 4294967296 is one too large and -2147483649 one too small, while
    // 2147483648 fits as an unsigned pattern. Floating-point kinds and strings have no bits even
    // if their text is a whole number, and 12x fails on its last character.
    const Case cases[] = {
        {"Int32", "-1", 0xFFFFFFFFu},          {"UInt32", "4294967295", 0xFFFFFFFFu}, {"Int16", "-2", 0xFFFFFFFEu},
        {"Int64", "4294967296", std::nullopt}, {"Int64", "-2147483649", std::nullopt}, {"UInt64", "2147483648", 0x80000000u},
        {"Single", "1", std::nullopt},         {"Double", "0.5", std::nullopt},       {"String", "12", std::nullopt},
        {"Int32", "12x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(metadataBits({c.kind, c.value, "Fixture"}), c.bits) << c.kind << " " << c.value;
    // A backslash keeps a bar from ending the field; \\, \n and \x41 become a backslash, a line
    // break and the letter A. The line without bars is dropped, and so is the size that is no
    // number. A repeated name keeps its entries side by side instead of replacing the first.
    const MetadataValues values = parseMetadataValues("A_TEXT|String|a\\|b\\\\c\\n\\x41|Fixture\nBAD LINE\nA_TEXT|Int32|3|Other\n",
                                                      "S|12|Fixture\nS|16|Other\nNOT_A_SIZE|x|Fixture\n");
    ASSERT_EQ(values.constants.at("A_TEXT").size(), 2u);
    EXPECT_EQ(metadataText(values.constants.at("A_TEXT")[0]), std::optional<std::string>("a|b\\c\nA"));
    EXPECT_EQ(metadataText(values.constants.at("A_TEXT")[1]), std::nullopt);
    EXPECT_EQ(values.typeSizes.at("S").size(), 2u);
    EXPECT_EQ(values.typeSizes.count("NOT_A_SIZE"), 0u);
}

TEST(MetadataValues, TheExtractsFilesPlainOrCompressed)
{
    const fs::path folder = fs::temp_directory_path() / ("metadata_values_" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The folder exists but is empty, which gives no result instead of an empty one.
    EXPECT_FALSE(readMetadataValues(folder.string()));
    std::ofstream(folder / "types.txt") << "S|12|Fixture\n";
    EXPECT_FALSE(readMetadataValues(folder.string()));  // no constants.txt yet
    // The two files need not have the same form: here the sizes are plain and the constants
    // compressed.
    gzFile compressed = gzopen((folder / "constants.txt.gz").string().c_str(), "wb");
    ASSERT_TRUE(compressed);
    const std::string text = "C|UInt32|7|Fixture\n";
    gzwrite(compressed, text.data(), static_cast<unsigned>(text.size()));
    // Closing writes out what is still buffered, so it must come before the file is read.
    gzclose(compressed);
    const std::optional<MetadataValues> values = readMetadataValues(folder.string());
    // The folder goes before the assertion, which would leave the function early and skip the
    // removal.
    fs::remove_all(folder);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->constants.at("C").front().value, "7");
    EXPECT_EQ(values->typeSizes.at("S").front().size, 12);
}

TEST(ReviewedValues, EveryLineNeedsANameAValueAKnownSetAndItsEvidence)
{
    std::vector<std::string> errors;
    // Only the first three bars divide a line, so the evidence may hold further ones. Comments and
    // blank lines are passed over without an error.
    const std::vector<ReviewedValue> values =
        parseReviewedValues("# comment\n\nGOOD|-747|wine|evidence with a | bar\nKEEP|28|mingw|evidence\nNO_EVIDENCE|1|wine|\n"
                            "OTHER_SET|1|msvc|evidence\nSHORT|1\n|1|wine|evidence\r\n",
                            errors);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].evidence, "evidence with a | bar");
    EXPECT_EQ(values[1].set, "mingw");
    // An error quotes its line and gives the reason, and reading goes on with the next line. The
    // carriage return of the last line is gone from the quoted text. An empty name is reported
    // like a line with too few fields.
    EXPECT_EQ(errors, (std::vector<std::string>{"NO_EVIDENCE|1|wine|: no evidence", "OTHER_SET|1|msvc|evidence: no header set msvc",
                                                "SHORT|1: not NAME|VALUE|SET|EVIDENCE", "|1|wine|evidence: not NAME|VALUE|SET|EVIDENCE"}));
}

}  // namespace
