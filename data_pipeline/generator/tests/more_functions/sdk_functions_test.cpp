#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>
#include <zlib.h>

#include "data_pipeline/generator/more_functions/sdk_functions.h"
#include "data_pipeline/generator/output/data_file_writer.h"
#include "data_pipeline/generator/rules/function_proof.h"
#include "data_pipeline/generator/sources/extract_files.h"

namespace {

namespace fs = std::filesystem;

// A header for every way a header declares a name: a listed stdcall prototype, a cdecl prototype
// whose import is stdcall (the SDK's declaration stands in), a variadic one, a function-like macro,
// an A/W pair (its plain name), a W form alone, a marshalling helper.
constexpr const char* fixtureHeader =
    "#define WINAPI __stdcall\ntypedef unsigned long DWORD;\ntypedef int BOOL;\ntypedef void* HANDLE;\n"
    "typedef const char* LPCSTR;\ntypedef const unsigned short* LPCWSTR;\n"
    "BOOL WINAPI HeaderDeclared(HANDLE h);\nint CdeclInHeader(HANDLE h);\nint VariadicInHeader(LPCSTR format, ...);\n"
    "#define MacroDeclared(h) HeaderDeclared(h)\nBOOL WINAPI HeaderPairA(LPCSTR s);\nBOOL WINAPI HeaderPairW(LPCWSTR s);\n"
    "BOOL WINAPI WideOnlyW(LPCWSTR s);\nDWORD WINAPI HELPER_UserSize(DWORD* flags, DWORD start, HANDLE* h);\n";

// The extract's lines: one for each rule and refusal, and one that does not read.
constexpr const char* fixtureFunctions =
    "CdeclInHeader|kernel32|Test.Api|4|h:HANDLE:.l\n"
    "HELPER_UserSize|ole32|Test.Api|12|flags:UINT*:.l;start:UINT:.l;h:HANDLE*:.l\n"
    "HEADERDECLARED|user32|Test.Api|4|h:HANDLE:.l\n"
    "HeaderDeclared|user32|Test.Api|4|h:HANDLE:.l\n"
    "HeaderPair|user32|Test.Api|4|s:const CHAR*:.l\n"
    "MacroDeclared|user32|Test.Api|4|h:HANDLE:.l\n"
    "SdkCdecl|wldap32|Test.Api|4|ld:void*:.l\n"
    "SdkOnly|wininet|Networking.WinInet|8|hInternet:void*:.l;param1:UINT:.l\n"
    "SdkOtherLibrary|shell32|Test.Api|4|h:HANDLE:.l\n"
    "SdkPairA|comctl32|Test.Api|4|text:const CHAR*:.l\n"
    "SdkPairW|comctl32|Test.Api|4|text:const WCHAR*:.l\n"
    "SdkPoint|user32|Test.Api|12|window:HWND:.l;pt:POINT:_x.l _y.l\n"
    "SdkUmbrella|kernel32|Test.Api|4|h:HANDLE:.l\n"
    "SdkWrongSize|user32|Test.Api|8|a:UINT:.l;b:UINT:.l\n"
    "VariadicInHeader|user32|Test.Api|4|format:const CHAR*:.l\n"
    "WideOnlyA|user32|Test.Api|4|s:const CHAR*:.l\n"
    "WineDeclared|user32|Test.Api|4|h:HANDLE:.l\n"
    "Broken|user32|Test.Api|4|h:HANDLE\n";

// The exports of one archive as the generator reads them: what is no system library's is dropped.
void addSystemExports(ExportIndex& exports, const std::string& archive, const std::vector<ImportedFunction>& functions)
{
    std::vector<ImportedFunction> kept;
    for (const ImportedFunction& function : functions) {
        if (isSystemLibrary(archive, function.dllName)) kept.push_back(function);
    }
    addExports(exports, kept);
}

class SdkOnlyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("sdk_functions_" + std::to_string(getpid()));
        fs::create_directories(root);
        std::ofstream(root / "windows.h") << fixtureHeader;
        const ParseSettings settings{root.string(), VIEWER_CLANG_RESOURCE_DIR, ""};
        const std::vector<UnitJob> jobs = runUnits(settings, topLevelHeaders(root.string()), (root / "windows.pch").string());
        const HeaderSetDeclarations first = declarationsOfUnits(jobs);
        HeaderSetDeclarations second;
        second.functions["WineDeclared"].name = "WineDeclared";

        // kernel32 claims SdkOnly first, as the priority order has it; wininet exports it too.
        addSystemExports(exports, "libkernel32.a",
                         {{"_SdkOnly@8", "SdkOnly", "KERNEL32.dll"}, {"_CdeclInHeader@4", "CdeclInHeader", "KERNEL32.dll"}});
        addSystemExports(exports, "libuser32.a",
                         {{"_HeaderDeclared@4", "HeaderDeclared", "USER32.dll"}, {"_HeaderPairA@4", "HeaderPairA", "USER32.dll"},
                          {"_HeaderPairW@4", "HeaderPairW", "USER32.dll"}, {"_WideOnlyW@4", "WideOnlyW", "USER32.dll"},
                          {"_WideOnlyA@4", "WideOnlyA", "USER32.dll"}, {"_MacroDeclared@4", "MacroDeclared", "USER32.dll"},
                          {"_VariadicInHeader@4", "VariadicInHeader", "USER32.dll"}, {"_WineDeclared@4", "WineDeclared", "USER32.dll"},
                          {"_SdkOtherLibrary@4", "SdkOtherLibrary", "USER32.dll"}, {"_SdkPoint@12", "SdkPoint", "USER32.dll"},
                          {"_SdkWrongSize@12", "SdkWrongSize", "USER32.dll"}});
        addSystemExports(exports, "libwininet.a", {{"_SdkOnly@8", "SdkOnly", "WININET.dll"}});
        addSystemExports(exports, "libcomctl32.a",
                         {{"_SdkPairA@4", "SdkPairA", "COMCTL32.dll"}, {"_SdkPairW@4", "SdkPairW", "COMCTL32.dll"}});
        addSystemExports(exports, "libole32.a", {{"_HELPER_UserSize@12", "HELPER_UserSize", "OLE32.dll"}});
        addSystemExports(exports, "libwldap32.a", {{"_SdkCdecl", "SdkCdecl", "WLDAP32.dll"}});
        // An umbrella library's API set proves nothing.
        addSystemExports(exports, "libmincore.a", {{"_SdkUmbrella@4", "SdkUmbrella", "api-ms-win-core-test-l1-1-0.dll"}});

        // The catalogue lists the first set's proven functions and what the second set adds.
        std::vector<DataLine> listed = verifyFunctions(first.functions, exports).lines;
        listed.push_back({"WineDeclared", "user32,,h.l", ""});
        int unreadLines = 0;
        const std::vector<SdkFunction> functions = parseSdkFunctions(fixtureFunctions, unreadLines);
        result = sdkOnlyFunctions(functions, unreadLines, headerFunctionNames({&first, &second}, listed), exports);
        lines = result.apis.lines;
        sortAndKeepFirst(lines);
    }

    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    ExportIndex exports;
    SdkOnlyFunctions result;
    std::vector<DataLine> lines;
};

TEST_F(SdkOnlyFixture, AddsWhatNoHeaderDeclaresProvenByTheMetadatasLibrary)
{
    // SdkOnly by wininet, whose import library exports it besides kernel32's; its param1 is no name
    // and waits for the naming pass as a prototype's unnamed parameter does; a POINT by value in
    // its two slots; an A/W pair of the SDK under the plain name; WideOnlyA beside the header's W form;
    // CdeclInHeader for the header's cdecl prototype whose import is stdcall.
    EXPECT_EQ(dataFileText(lines), "CdeclInHeader|kernel32,,h.l\r\n"
                                   "SdkOnly|wininet,,hInternet.l,p2.l\r\n"
                                   "SdkOtherLibrary|user32,,h.l\r\n"
                                   "SdkPair|comctl32,A,text.l\r\n"
                                   "SdkPairW|comctl32,,text.l\r\n"
                                   "SdkPoint|user32,,window.l,pt_x.l,pt_y.l\r\n"
                                   "WideOnly|user32,A,s.l\r\n");
    EXPECT_EQ(result.standingIn, (std::vector<std::string>{"CdeclInHeader"}));
    EXPECT_EQ(result.fromOtherLibrary, 1);  // SdkOtherLibrary: shell32's import library lacks it, user32's has it
    EXPECT_EQ(result.ansiForms.underPlainName, 1);
    const std::map<std::string, int> perLibrary = {{"comctl32", 2}, {"kernel32", 1}, {"user32", 3}, {"wininet", 1}};
    EXPECT_EQ(result.apis.functionsPerLibrary, perLibrary);
}

TEST_F(SdkOnlyFixture, LeavesOutWhatAHeaderDeclaresAnotherStackSizeCdeclAndUmbrellaLibraries)
{
    // HeaderDeclared in either letter case, HeaderPair (the plain name of a pair), MacroDeclared,
    // VariadicInHeader, the marshalling helper and WineDeclared of the second set.
    EXPECT_EQ(result.declaredByHeaders, 7);
    ASSERT_EQ(result.apis.byteCountDisagreements.size(), 1u);
    const ByteCountDisagreement& wrong = result.apis.byteCountDisagreements[0];
    EXPECT_EQ(wrong.name, "SdkWrongSize");
    EXPECT_EQ(wrong.declaredBytes, 8);
    EXPECT_EQ(wrong.importedBytes, (std::set<std::int32_t>{12}));
    const LeftOutCounts leftOut = {{"byte count differs from the decorated import name", 1},
                                   {"not exported by a system DLL's import library", 1},  // SdkUmbrella
                                   {"the import library's name has no byte count", 1}};   // SdkCdecl
    EXPECT_EQ(result.apis.leftOut, leftOut);
    EXPECT_EQ(result.unreadLines, 1);
    EXPECT_EQ(result.functionsRead, 17);
}

TEST(SdkMetadata, ReadsEachParametersNameTypeAndSlots)
{
    int unreadLines = 0;
    const std::vector<SdkFunction> functions = parseSdkFunctions(
        "PtInRect|user32|Graphics.Gdi|12|lprc:const RECT*:.l;pt:POINT:_x.l _y.l\n"
        "GetTickCount|kernel32|System.SystemInformation|0|\n"
        "VarCyFromR8|oleaut32|System.Ole|12|dblIn:DOUBLE:.DOUBLE;pcyOut:CY*:.l\n"
        "TooFewFields|user32|12|a:UINT:.l\n"
        "NoSlots|user32|Test.Api|4|a:UINT:\n"
        "NoCode|user32|Test.Api|4|a:UINT:_x.\n"
        "NotANumber|user32|Test.Api|four|a:UINT:.l\n",
        unreadLines);
    EXPECT_EQ(unreadLines, 4);
    ASSERT_EQ(functions.size(), 3u);
    const SdkFunction& ptInRect = functions[0];
    EXPECT_EQ(ptInRect.library, "user32");
    EXPECT_EQ(ptInRect.api, "Graphics.Gdi");
    EXPECT_EQ(ptInRect.byteCount, 12);
    ASSERT_EQ(ptInRect.parameters.size(), 2u);
    EXPECT_EQ(ptInRect.parameters[0].typeText, "const RECT*");
    EXPECT_EQ(ptInRect.parameters[1].name, "pt");
    ASSERT_EQ(ptInRect.parameters[1].slots.size(), 2u);
    EXPECT_EQ(ptInRect.parameters[1].slots[1].suffix, "_y");
    EXPECT_EQ(ptInRect.parameters[1].slots[1].code, "l");
    EXPECT_TRUE(functions[1].parameters.empty());
    EXPECT_EQ(functions[2].parameters[0].slots[0].code, "DOUBLE");
}

TEST(SdkMetadata, OnlyParamAndDigitsIsNoName)
{
    const std::pair<const char*, bool> cases[] = {{"param0", true}, {"param12", true},   {"param", false},  {"paramX", false},
                                                  {"params0", false}, {"hParam0", false}, {"Param0", false}, {"lParam", false}};
    for (const auto& [name, placeholder] : cases) EXPECT_EQ(isPlaceholderName(name), placeholder) << name;
}

TEST(SdkMetadata, ReadsAFilePlainOrGzipCompressed)
{
    const fs::path folder = fs::temp_directory_path() / ("sdk_extract_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "plain.txt") << "A|b\n";
    gzFile packed = gzopen((folder / "packed.txt.gz").string().c_str(), "wb");
    ASSERT_NE(packed, nullptr);
    gzputs(packed, "C|d\n");
    gzclose(packed);
    EXPECT_EQ(readExtractFile(folder.string(), "plain.txt"), std::optional<std::string>("A|b\n"));
    EXPECT_EQ(readExtractFile(folder.string(), "packed.txt"), std::optional<std::string>("C|d\n"));
    EXPECT_FALSE(readExtractFile(folder.string(), "missing.txt"));
    fs::remove_all(folder);
}

TEST(SdkMetadata, SourceDefinitionsByNameOnePerLibrary)
{
    int unreadLines = 0;
    const std::vector<SdkFunction> functions = parseSdkFunctions(
        "GetDeviceID|dsound|Media.Audio.DirectSound|8|pGuidSrc:GUID*:.l;pGuidDest:GUID*:.l\n"
        "GetDeviceID|tbs|System.TpmBaseServices|16|pbWindowsAIK:BYTE*:.l;cbWindowsAIK:UINT:.l;pcbResult:UINT*:.l;"
        "pfProtectedByTPM:BOOL*:.l\n"
        "GetOpenFileNameA|comdlg32|UI.Controls.Dialogs|4|param0:OPENFILENAMEA*:.l\n",
        unreadLines);
    const SourceDefinitions definitions = sdkSourceDefinitions(functions);
    ASSERT_EQ(definitions.at("GetDeviceID").size(), 2u);
    const SourceDefinition& tbs = definitions.at("GetDeviceID")[1];
    EXPECT_EQ(tbs.library, "tbs");
    EXPECT_EQ(tbs.file, "System.TpmBaseServices");
    ASSERT_EQ(tbs.parameters.size(), 4u);
    EXPECT_EQ(tbs.parameters[3].name, "pfProtectedByTPM");
    EXPECT_EQ(tbs.parameters[3].typeText, "BOOL*");
    // The naming pass tells a paramN name from a name; the definition keeps it as the metadata has it.
    EXPECT_EQ(definitions.at("GetOpenFileNameA")[0].parameters[0].name, "param0");
}

}  // namespace
