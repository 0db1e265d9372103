/*
 * Checks what a second header set in Wine's layout adds to a first one, and where the two
 * disagree. SetUp writes both sets into a temporary folder and parses the first into names, types
 * and constants. It then parses the second and has secondSetReport compare it with those results,
 * with an import library index and with the export names of two DLLs. The first set has to be
 * finished before that call, because its results are handed over by address. The fixture's tests
 * read the report from three sides: functions added, functions refused, and constants and
 * structures that differ. A last test covers a folder without the layout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data_pipeline/generator/more_functions/second_header_set.h"
#include "data_pipeline/generator/output/data_file_writer.h"
#include "data_pipeline/generator/rules/entry_choice.h"
#include "data_pipeline/generator/rules/function_proof.h"

namespace {

namespace fs = std::filesystem;

// Both sets use the same base types, the first set inside its windows.h and the second through
// crtbase.h, so a difference in the report comes from the declarations under test and not from the
// types below them.
constexpr const char* commonTypes =
    "#define WINAPI __stdcall\ntypedef unsigned long DWORD;\ntypedef int BOOL;\ntypedef void* HANDLE;\n"
    "typedef const char* LPCSTR;\ntypedef const unsigned short* LPCWSTR;\n";

// A first set and a second one in Wine's layout (windows/ with its C runtime in msvcrt/), with a
// function for every rule: proven by an import library, by its header's DLL alone, of another stack
// size, declared by the first set in some form, Wine's own, in a header of Wine's system calls; and
// a constant and a structure that the two sets define differently.
class SecondHeaderSet : public ::testing::Test {
protected:
    // Runs anew for each test of the fixture, so every test gets freshly written headers and a
    // report of its own.
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Within one process the path repeats, which works because TearDown removes the
        // folder after each test.
        root = fs::temp_directory_path() / ("second_header_set_" + std::to_string(getpid()));
        const fs::path first = root / "first";
        const fs::path second = root / "second";
        for (const fs::path& folder : {first, second / "windows", second / "msvcrt"}) fs::create_directories(folder);
        // The names that the second set repeats are declared here in different ways: as a stdcall,
        // cdecl or variadic prototype, as an A/W pair without its plain name, behind an
        // object-like macro (RenamedThing) and as a function-like macro (MacroThing). Each way has
        // to count as declared.
        write(first / "windows.h", std::string(commonTypes) +
                                       "BOOL WINAPI SharedFunction(HANDLE h);\nint __cdecl CdeclElsewhere(int n);\n"
                                       "int VariadicElsewhere(LPCSTR format, ...);\n"
                                       "BOOL WINAPI MessageThingA(LPCSTR text);\nBOOL WINAPI MessageThingW(LPCWSTR text);\n"
                                       "BOOL WINAPI K32RenamedThing(HANDLE h);\n#define RenamedThing K32RenamedThing\n"
                                       "#define MacroThing(h) SharedFunction(h)\nBOOL WINAPI Plain(HANDLE h);\n"
                                       "#define SAME_FLAG 0x10\n#define DAY_STATE (-746 + 3)\n"
                                       "typedef struct { DWORD a; DWORD b; } PAIR;\ntypedef struct { DWORD a; } SINGLE_ONE;\n");
        // Wine's base types come from its C runtime folder, which the compiler must search.
        write(second / "msvcrt" / "crtbase.h", commonTypes);
        // SAME_FLAG is spelled differently but has the same value, 0x10 = 16. DAY_STATE and PAIR
        // differ in earnest, and SINGLE_ONE is the structure that agrees.
        write(second / "windows" / "windows.h",
              "#include <crtbase.h>\n#define SAME_FLAG 16\n#define DAY_STATE (-750 + 3)\n"
              "typedef struct { DWORD a; } PAIR;\ntypedef struct { DWORD a; } SINGLE_ONE;\n");
        // ImportProven ties this header to comctl32 through its import library, and that DLL is
        // then asked about ExportOnly and NotExported, which no import library has.
        write(second / "windows" / "proven.h",
              "BOOL WINAPI ImportProven(HANDLE window, DWORD index, DWORD flags);\nBOOL WINAPI ExportOnly(HANDLE);\n"
              "BOOL WINAPI WrongSize(DWORD value);\nBOOL WINAPI WineOnlyA(LPCSTR text);\nBOOL WINAPI WineOnlyW(LPCWSTR text);\n"
              "BOOL WINAPI PlainA(HANDLE h);\nBOOL WINAPI PlainW(HANDLE h);\nBOOL WINAPI wine_own_thing(HANDLE h);\n"
              "BOOL WINAPI __wine_other_thing(void);\nBOOL WINAPI NotExported(void);\n");
        // SharedFunction ties this header to user32 although the first set already declares it.
        // That is how SharedNeighbour gets its proof while the other prototypes here are refused
        // as declared.
        write(second / "windows" / "shared.h",
              "BOOL WINAPI SharedFunction(HANDLE h);\nBOOL WINAPI SharedNeighbour(HANDLE h);\nint WINAPI CdeclElsewhere(int n);\n"
              "BOOL WINAPI VariadicElsewhere(LPCSTR format);\nBOOL WINAPI MessageThing(LPCSTR text);\n"
              "BOOL WINAPI RenamedThing(HANDLE h);\nBOOL WINAPI MacroThing(HANDLE h);\nBOOL WINAPI sharedfunction(HANDLE h);\n");
        // No function of this header is in the import index, so there is no DLL to ask, even
        // though both DLLs below export OrphanExport.
        write(second / "windows" / "orphan.h", "BOOL WINAPI OrphanExport(HANDLE h);\n");
        // The name is exported by both DLLs below, so it would be open to refusal or proof if the
        // header were read. The tests expect the header to be skipped as a whole.
        write(second / "windows" / "ntuser.h", "BOOL WINAPI NtUserSomething(HANDLE h);\n");

        const ParseSettings settings{first.string(), VIEWER_CLANG_RESOURCE_DIR, ""};
        const std::vector<std::string> headers = topLevelHeaders(first.string());
        const std::set<std::string> topLevel(headers.begin(), headers.end());
        // The precompiled header lies beside the two sets, not inside them, so it is not among
        // their headers and goes away with the folder.
        std::vector<UnitJob> jobs = runUnits(settings, headers, (root / "first.pch").string());
        std::map<std::string, FunctionCandidate> functions;
        std::vector<FunctionMacro> functionMacros;
        std::vector<MacroDefinition> objectMacros;
        for (UnitJob& job : jobs) {
            // Inserting into the map keeps the first unit's candidate when a later unit has the
            // same name, while the macro lists are simply joined.
            functions.insert(job.functions.begin(), job.functions.end());
            functionMacros.insert(functionMacros.end(), job.functionMacros.begin(), job.functionMacros.end());
            objectMacros.insert(objectMacros.end(), job.macros.begin(), job.macros.end());
        }
        std::vector<SeveralDefinitions> several;
        // The chosen types serve twice: checkTypes makes the catalogue lines from them, and the
        // report receives both the lines and the types.
        firstTypes = chosenTypes(jobs, topLevel, several);
        firstTypeLines = checkTypes(firstTypes).lines;
        firstConstants = constantLines(constantsOfUnits(jobs), topLevel).lines;

        // The number after @ is the count of stack bytes. ImportProven has three parameters of 4
        // bytes and matches @12; WrongSize declares one DWORD, 4 bytes, against @8. Functions that
        // are to be proven or refused by a DLL's exports are left out of this index.
        addExports(exports, {
                                {"_SharedFunction@4", "SharedFunction", "USER32.dll"},
                                {"_ImportProven@12", "ImportProven", "COMCTL32.dll"},
                                {"_WrongSize@8", "WrongSize", "COMCTL32.dll"},
                                {"_WineOnlyA@4", "WineOnlyA", "COMCTL32.dll"},
                                {"_WineOnlyW@4", "WineOnlyW", "COMCTL32.dll"},
                                {"_PlainA@4", "PlainA", "COMCTL32.dll"},
                                {"_PlainW@4", "PlainW", "COMCTL32.dll"},
                            });
        // Each DLL exports every name of the fixture, so that only the rules keep a name out.
        const std::set<std::string> everyName = {"ExportOnly", "WrongSize", "wine_own_thing", "__wine_other_thing", "SharedNeighbour",
                                                 "OrphanExport", "NtUserSomething", "MessageThing", "RenamedThing", "MacroThing"};
        // NotExported is in neither this set nor the import index, so no proof reaches it.
        // WrongSize is in both, which shows that a DLL's export does not outweigh an import name
        // with another byte count.
        dlls = {{"comctl32", everyName}, {"user32", everyName}};
        const FirstSetResults firstSet{declaredFunctionNames(functions, functionMacros, objectMacros), &exports,
                                       [&](const std::string& library) -> const std::set<std::string>* {
                                           // An unknown library gives null. For a known one the
                                           // pointer leads into the fixture's own map, which must
                                           // not change while the report is being made.
                                           const auto found = dlls.find(library);
                                           return found == dlls.end() ? nullptr : &found->second;
                                       },
                                       &firstConstants, &firstTypeLines, &firstTypes};
        const std::optional<SecondHeaderFolders> folders = secondHeaderFolders(second.string());
        // A fatal failure leaves SetUp before the empty optional is dereferenced, and GoogleTest
        // then skips the test's body.
        ASSERT_TRUE(folders);
        SecondSetUnits units = parseSecondHeaderSet(*folders, VIEWER_CLANG_RESOURCE_DIR, (root / "second.pch").string());
        report = secondSetReport(second.string(), units, firstSet);
        lines = report.functions.apis.lines;
        sortAndKeepFirst(lines);
    }

    // GoogleTest calls this even after a fatal failure in SetUp, so the folder does not stay
    // behind.
    void TearDown() override { fs::remove_all(root); }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything parses it. The parent folder must already exist, since a stream does not
    // create it.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    fs::path root;
    ExportIndex exports;
    std::map<std::string, std::set<std::string>> dlls;
    std::map<std::string, TypeCandidate> firstTypes;
    std::vector<DataLine> firstTypeLines;
    std::vector<DataLine> firstConstants;
    SecondSetReport report;
    std::vector<DataLine> lines;
};

// The parameter of ExportOnly has no name in its header, so its line numbers it p1, where
// ImportProven keeps the names of its prototype.
TEST_F(SecondHeaderSet, AddsWhatTheFirstSetLacksWithAProofOfItsOwn)
{
    EXPECT_TRUE(report.headersWithErrors.empty());  // the C runtime folder was searched
    // ImportProven by its import library with the prototype's names, ExportOnly by its header's
    // DLL, SharedNeighbour by the DLL of a header whose import-proven function is the first set's;
    // an A/W pair under its plain name, and PlainA under its full name beside the first set's Plain.
    EXPECT_EQ(dataFileText(lines), "ExportOnly|comctl32,,p1.l\r\n"
                                   "ImportProven|comctl32,,window.l,index.l,flags.l\r\n"
                                   "PlainA|comctl32,,h.l\r\n"
                                   "PlainW|comctl32,,h.l\r\n"
                                   "SharedNeighbour|user32,,h.l\r\n"
                                   "WineOnly|comctl32,A,text.l\r\n"
                                   "WineOnlyW|comctl32,,text.l\r\n");
    const SecondSetFunctions& functions = report.functions;
    EXPECT_EQ(functions.apis.confirmedByDll, (std::vector<std::string>{"ExportOnly", "SharedNeighbour"}));
    const std::map<std::string, int> perLibrary = {{"comctl32", 6}, {"user32", 1}};
    EXPECT_EQ(functions.apis.functionsPerLibrary, perLibrary);
    // This is PlainA. WineOnlyA may take its plain name because the first set has no WineOnly.
    EXPECT_EQ(functions.keptUnderFullName, 1);
}

TEST_F(SecondHeaderSet, LeavesOutTheFirstSetsNamesWinesOwnAndAnotherStackSize)
{
    const SecondSetFunctions& functions = report.functions;
    // SharedFunction, CdeclElsewhere, VariadicElsewhere, MessageThing (the plain name of an A/W
    // pair), RenamedThing, MacroThing and sharedfunction (the same name to the dialect).
    EXPECT_EQ(functions.declaredByFirstSet, 7);
    // These are wine_own_thing and __wine_other_thing. Both DLLs export them, so it is the name
    // that keeps them out.
    EXPECT_EQ(functions.ownInterfaces, 2);
    // Stops the test here when the list is empty, since calling front() on an empty vector is
    // undefined.
    ASSERT_EQ(functions.apis.byteCountDisagreements.size(), 1u);
    const ByteCountDisagreement& wrong = functions.apis.byteCountDisagreements.front();
    EXPECT_EQ(wrong.name, "WrongSize");
    EXPECT_EQ(wrong.declaredIn, "proven.h");
    EXPECT_EQ(wrong.declaredBytes, 4);
    EXPECT_EQ(wrong.importedBytes, std::set<std::int32_t>{8});
    // The last two reasons differ in whether the header led to a DLL: proven.h did and the DLL
    // lacks the name, orphan.h did not. Names refused as the first set's or as Wine's own have
    // their own counters and do not appear here.
    const LeftOutCounts leftOut = {
        {"byte count differs from the decorated import name", 1},
        {"not exported by a system DLL's import library nor by its header's DLL", 1},               // NotExported
        {"not exported by a system DLL's import library; its header declares no import-proven function", 1},  // OrphanExport
    };
    EXPECT_EQ(functions.apis.leftOut, leftOut);
    // Wine's system calls are never read.
    EXPECT_EQ(report.headersNotRead, std::vector<std::string>{"ntuser.h"});
    // These are windows.h, proven.h, shared.h and orphan.h. crtbase.h is reached through an
    // include and is not counted.
    EXPECT_EQ(report.headersRead, 4u);
}

TEST_F(SecondHeaderSet, ListsConstantsAndStructuresThatTheSetsDefineDifferently)
{
    const SecondSetAudit& audit = report.audit;
    EXPECT_EQ(audit.constantsCompared, 2);  // SAME_FLAG is 16 in both
    ASSERT_EQ(audit.constants.size(), 1u);
    const SetDisagreement& constant = audit.constants.front();
    EXPECT_EQ(constant.name, "DAY_STATE");
    // The audit compares evaluated values, not spellings: -746 + 3 = -743 here, and -750 + 3 =
    // -747 in the second set.
    EXPECT_EQ(constant.firstValue, "-743");
    EXPECT_EQ(constant.secondValue, "-747");
    EXPECT_EQ(constant.firstHeaders, "windows.h");
    EXPECT_EQ(constant.secondHeaders, "windows.h");

    // PAIR and SINGLE_ONE are compared by size. PAIR has two DWORDs in the first set, 8 bytes, and
    // one in the second, 4 bytes; SINGLE_ONE is 4 in both.
    EXPECT_EQ(audit.structuresCompared, 2);
    ASSERT_EQ(audit.structures.size(), 1u);
    EXPECT_EQ(audit.structures.front().name, "PAIR");
    EXPECT_EQ(audit.structures.front().firstValue, "8");
    EXPECT_EQ(audit.structures.front().secondValue, "4");
    // The first set's values stay: the audit changes nothing of them.
    EXPECT_EQ(firstTypes.at("PAIR").size, 8);
}

// Also pins the summary for a missing second set: it gives the reason but must not repeat the
// folder's path. The name test at the end tells Wine's own prefixes from a name that merely begins
// with the same letters, such as WineOnly.
TEST(SecondHeaderFolders, WithoutWinesLayoutThereIsNoSecondSet)
{
    EXPECT_FALSE(secondHeaderFolders(""));
    EXPECT_FALSE(secondHeaderFolders(fs::temp_directory_path().string()));
    const std::string summary = secondSetSummary(std::nullopt, "/nowhere");
    EXPECT_NE(summary.find("its folder has no windows/windows.h"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("/nowhere"), std::string::npos) << summary;
    EXPECT_TRUE(isOwnInterfaceName("wine_get_unix_file_name"));
    EXPECT_TRUE(isOwnInterfaceName("__wine_dbg_output"));
    EXPECT_FALSE(isOwnInterfaceName("WineOnly"));
}

}  // namespace
