/*
 * Checks how exports of the import libraries that no header or metadata declares become catalogue
 * lines when Wine's source defines them. SetUp fills an export index with decorated names, scans
 * short source texts into definitions for each library, and runs wineDefinedExports on both. The
 * parameters are then named from the same definitions, and the lines are sorted last. One test
 * reads the finished lines, the other the refusals with their counts and examples.
 */
#include <gtest/gtest.h>

#include "data_pipeline/generator/more_functions/wine_defined_exports.h"
#include "data_pipeline/generator/output/data_file_writer.h"
#include "data_pipeline/generator/rules/parameter_names.h"
#include "data_pipeline/generator/sources/wine_definitions.h"

namespace {

// Wine's source of each DLL: definitions for each rule and refusal.
constexpr const char* user32Source =
    "INT WINAPI MessageBoxTimeoutA( HWND hWnd, LPCSTR text, LPCSTR title, UINT type, WORD langid, DWORD timeout ) {}\n"
    "INT WINAPI MessageBoxTimeoutW( HWND hWnd, LPCWSTR text, LPCWSTR title, UINT type, WORD langid, DWORD timeout ) {}\n"
    "BOOL WINAPI SetWindowCompositionAttribute( HWND hwnd, void *data ) {}\n"
    "BOOL WINAPI FewerBytes( HWND hwnd ) {}\n"
    "BOOL WINAPI UnreadableType( PFOO_CTX context ) {}\n"
    "BOOL WINAPI PointByValue( HWND hwnd, POINT pt ) {}\n"
    "BOOL WINAPI QuadAndDouble( ULONGLONG size, double scale, float factor ) {}\n"
    "BOOL WINAPI Declared( HWND hwnd ) {}\n"
    "BOOL WINAPI InMetadata( HWND hwnd ) {}\n"
    "ULONG WINAPI HWND_UserSize( ULONG *flags, ULONG start, HWND *handle ) {}\n"
    "BOOL WINAPI ByOrdinal( HWND hwnd ) {}\n"
    "BOOL WINAPI Unnamed( HWND ) {}\n"
    "BOOL WINAPI OrdinalInWine( HWND hwnd ) {}\n";
// The parameter is called info here and pdvi in comctl32, so the name in the finished line tells
// which DLL's definition was used.
constexpr const char* shell32Source = "HRESULT WINAPI DllGetVersion( DLLVERSIONINFO *info ) {}\n";
// OnlyInComctl is imported from shell32 in the fixture but defined only here, which makes it the
// case of a definition in another DLL's folder.
constexpr const char* comctl32Source =
    "HRESULT WINAPI DllGetVersion( DLLVERSIONINFO *pdvi ) {}\nBOOL WINAPI OnlyInComctl( HWND hwnd ) {}\n";

// Files each definition under its function name with its library, so a name that several DLLs
// define has one entry for each, in the order of the calls. The loop's range is a member of the
// returned temporary, which lives until the loop ends, so the parameters can be moved out of it.
void addDefinitions(SourceDefinitions& definitions, const std::string& library, const char* source)
{
    for (DefinitionInSource& found : scanDefinitions(source).definitions) {
        definitions[found.name].push_back({library, "dlls/" + library + "/main.c", std::move(found.parameters)});
    }
}

class WineDefinedFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // shell32 claims DllGetVersion before comctl32, as the priority order has it.
        addExports(exports, {{"_DllGetVersion@4", "DllGetVersion", "SHELL32.dll"}, {"_OnlyInComctl@4", "OnlyInComctl", "SHELL32.dll"}});
        // The index already has the name from shell32, and a later claim by another library must
        // not add a second line.
        addExports(exports, {{"_DllGetVersion@4", "DllGetVersion", "COMCTL32.dll"}});
        // The bytes after @ are compared with the definition's parameters. QuadAndDouble makes 8 +
        // 8 + 4 = 20, and MessageBoxTimeoutA fills 24 with six slots, its WORD taking a full one.
        // FewerBytes defines 4 bytes against 8. PointByValue would fill its 12 but is refused for
        // the structure. ByOrdinal has an empty import name, which marks an import by ordinal.
        addExports(exports, {{"_MessageBoxTimeoutA@24", "MessageBoxTimeoutA", "USER32.dll"},
                             {"_MessageBoxTimeoutW@24", "MessageBoxTimeoutW", "USER32.dll"},
                             {"_SetWindowCompositionAttribute@8", "SetWindowCompositionAttribute", "USER32.dll"},
                             {"_NotDefined@4", "NotDefined", "USER32.dll"},
                             {"_FewerBytes@8", "FewerBytes", "USER32.dll"},
                             {"_UnreadableType@4", "UnreadableType", "USER32.dll"},
                             {"_PointByValue@12", "PointByValue", "USER32.dll"},
                             {"_QuadAndDouble@20", "QuadAndDouble", "USER32.dll"},
                             {"_Declared@4", "Declared", "USER32.dll"},
                             {"_InMetadata@4", "InMetadata", "USER32.dll"},
                             {"_HWND_UserSize@12", "HWND_UserSize", "USER32.dll"},
                             {"_ByOrdinal@4", "", "USER32.dll"},
                             {"_Unnamed@4", "Unnamed", "USER32.dll"},
                             {"_Listed@4", "Listed", "USER32.dll"},
                             {"@FastSwap@4", "FastSwap", "USER32.dll"},
                             {"_OrdinalInWine@4", "OrdinalInWine", "USER32.dll"},
                             {"_CdeclExport", "CdeclExport", "USER32.dll"}});
        addDefinitions(definitions, "user32", user32Source);
        addDefinitions(definitions, "shell32", shell32Source);
        addDefinitions(definitions, "comctl32", comctl32Source);
        // Header names and metadata names are given in upper case, while the exports and the
        // listed line keep their own spelling.
        names.declared = {"DECLARED"};
        const std::vector<DataLine> listed = {{"Listed", "user32,,h.l", ""}};
        // Wine exports OrdinalInWine by ordinal alone, where the import library imports it by name.
        WineExportLists lists;
        lists.read = true;
        // Only the -noname entry leads to a refusal. Unnamed is listed without the flag and
        // passes, and so do exports that this list does not mention, such as MessageBoxTimeoutA.
        lists.byLibrary["user32"] = parseExportList("@ stdcall -noname OrdinalInWine(long)\n@ stdcall Unnamed(long)\n");
        result = wineDefinedExports(exports, names, {"INMETADATA"}, listed, definitions, lists);
        lines = result.apis.lines;
        // Wine's definitions are the one source of names given, so a parameter is named by its
        // definition or, where that has no name, by its type: the HWND of Unnamed becomes hWnd.
        ParameterNameSources sources;
        sources.wineDefinitions = &definitions;
        // The lines go in together with the functions they were made from, so this runs on the
        // copy before sorting changes its order.
        nameApiParameters(lines, result.apis.lineFunctions, sources);
        sortAndKeepFirst(lines);
    }

    ExportIndex exports;
    SourceDefinitions definitions;
    HeaderFunctionNames names;
    WineDefinedExports result;
    std::vector<DataLine> lines;
};

TEST_F(WineDefinedFixture, AddsTheUndeclaredExportsThatWinesDefinitionFills)
{
    // The A/W pair under the plain name with six parameters; DllGetVersion once, for the library
    // that claims it; named by the definition, an unnamed parameter by the type rule; a 64-bit
    // integer in two slots, a double and a float in one each; type, a keyword of the dialect, as uType.
    EXPECT_EQ(dataFileText(lines), "DllGetVersion|shell32,,info.l\r\n"
                                   "MessageBoxTimeout|user32,A,hWnd.l,text.l,title.l,uType.l,langid.l,timeout.l\r\n"
                                   "MessageBoxTimeoutW|user32,,hWnd.l,text.l,title.l,uType.l,langid.l,timeout.l\r\n"
                                   "QuadAndDouble|user32,,size_lo.l,size_hi.l,scale.DOUBLE,factor.SINGLE\r\n"
                                   "SetWindowCompositionAttribute|user32,,hwnd.l,data.l\r\n"
                                   "Unnamed|user32,,hWnd.l\r\n");
    // The six lines belong to two libraries. comctl32 has no entry, since its only export here is
    // the DllGetVersion that shell32 claims.
    EXPECT_EQ(result.apis.functionsPerLibrary, (std::map<std::string, int>{{"shell32", 1}, {"user32", 5}}));
}

TEST_F(WineDefinedFixture, LeavesOutWhatWineDoesNotDefineOrDefinesOtherwise)
{
    // Declared, InMetadata, Listed and the cdecl export are not counted at all.
    EXPECT_EQ(result.undeclaredExports, 15);
    // Each of the nine reasons has one export, and with the six lines added they make up the 15
    // undeclared ones. In this order they are HWND_UserSize, FastSwap, UnreadableType,
    // PointByValue, OnlyInComctl, ByOrdinal, OrdinalInWine, NotDefined and FewerBytes.
    const LeftOutCounts leftOut = {
        {"a COM proxy/stub or marshalling helper", 1},
        {"a fastcall export (@Name@N)", 1},
        {"a parameter whose stack units cannot be read from its type", 1},
        {"a structure passed by value (its slots are not read from Wine's source)", 1},
        {"defined by Wine's source only in another DLL's folder", 1},
        {"exported by ordinal only", 1},
        {"exported by ordinal only in Wine's export list of the DLL (-noname)", 1},
        {"no stdcall definition of the name in Wine's source", 1},
        {"the definition's parameters fill other stack bytes than the import's", 1},
    };
    EXPECT_EQ(result.leftOut, leftOut);
    // Examples show the decorated import name with the library that claims it, so OnlyInComctl
    // appears under shell32 and not under the DLL that defines it.
    EXPECT_EQ(result.examples.at("no stdcall definition of the name in Wine's source"), std::vector<std::string>{"_NotDefined@4 (user32)"});
    EXPECT_EQ(result.examples.at("defined by Wine's source only in another DLL's folder"),
              std::vector<std::string>{"_OnlyInComctl@4 (shell32)"});
}

}  // namespace
