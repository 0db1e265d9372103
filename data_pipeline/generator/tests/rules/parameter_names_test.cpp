/*
 * Checks how parameters, structure members and types get their names in the data lines, by
 * comparing whole result strings. Part of the tests write a small header to a temporary folder,
 * parse it, and carry the collected functions or types through verification and naming. The others
 * build functions and source definitions by hand and call the naming rules directly, so that the
 * order of the sources and the reasons for refusing one can be set exactly. One naming record
 * gathers counts over successive calls, which makes the totals in a test depend on the calls
 * before them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data_pipeline/generator/kinds/function_declarations.h"
#include "data_pipeline/generator/kinds/struct_types.h"
#include "data_pipeline/generator/rules/case_collisions.h"
#include "data_pipeline/generator/rules/function_proof.h"
#include "data_pipeline/generator/rules/parameter_names.h"
#include "data_pipeline/generator/sources/parse_unit.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* fixtureHeader = "fixture.h";

// A header of prototypes parsed as the generator parses the Windows headers, beside the typedefs
// they use; each function exported by x.dll with the byte count its prototype has.
struct ParsedFixture {
    // Keyed by function name. The candidate's byte count later becomes the number in the decorated
    // export name.
    std::map<std::string, FunctionCandidate> functions;
    std::map<std::string, TypeCandidate> types;
};

// These are 32-bit definitions: UINT_PTR and LONG_PTR are four bytes wide, so a handle, a pointer,
// a WPARAM or an LPARAM takes one stack slot. A type that a test's header uses has to be declared
// here or in that header, or the parser reads its name as something else.
constexpr const char* fixtureTypedefs =
    "#define WINAPI __stdcall\n"
    "typedef unsigned long DWORD; typedef unsigned int UINT; typedef int BOOL; typedef long long LONGLONG;\n"
    "typedef char CHAR; typedef CHAR *LPSTR; typedef const CHAR *LPCSTR; typedef void *LPVOID; typedef void *HANDLE;\n"
    "typedef struct HWND__ *HWND; typedef struct HDC__ *HDC; typedef struct HINSTANCE__ *HINSTANCE;\n"
    "typedef struct tagRECT { long left, top, right, bottom; } RECT, *LPRECT;\n"
    "typedef struct tagPOINT { long x, y; } POINT;\n"
    "typedef struct tagOFNA { DWORD lStructSize; } OPENFILENAMEA, *LPOPENFILENAMEA;\n"
    "typedef struct tagINITCOMMONCONTROLSEX { DWORD dwSize; } INITCOMMONCONTROLSEX;\n"
    "typedef unsigned int UINT_PTR; typedef UINT_PTR WPARAM; typedef long LONG_PTR; typedef LONG_PTR LPARAM;\n"
    "typedef enum { UnitPixel } GpUnit; typedef struct GpBitmap GpBitmap; typedef unsigned short WCHAR;\n";

// Writes the typedefs and the given text as one header, parses it and returns what was collected.
// If no unit comes back, both maps are empty, and the failure shows where a test looks up a name.
ParsedFixture parseFixture(const std::string& headerText)
{
    // The process id keeps test programs running at the same time apart. Calls within one process
    // share this folder, so they must follow one another; each removes the folder before it
    // returns.
    const fs::path folder = fs::temp_directory_path() / ("parameter_names_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before the parser opens them.
    std::ofstream(folder / "windows.h") << "";
    std::ofstream(folder / fixtureHeader) << fixtureTypedefs << headerText;
    // The fixture's folder is also the include directory handed to the collecting calls below.
    const ParseSettings settings{folder.string(), VIEWER_CLANG_RESOURCE_DIR, ""};
    ParsedUnit parsed = parseUnit(settings, {fixtureHeader}, "", false);
    ParsedFixture fixture;
    RecordNames names;
    // Collecting reads the parsed unit, so it has to come before disposeUnit. The maps are used
    // after both the unit and the folder are gone.
    if (parsed.unit) {
        collectFunctions(parsed, {fixtureHeader}, settings.includeDir, fixture.functions);
        collectTypes(parsed, {fixtureHeader}, settings.includeDir, fixture.types, names);
    }
    disposeUnit(parsed);
    fs::remove_all(folder);
    return fixture;
}

// The Apis.txt lines of the fixture's functions, by name, their parameters named from sources.
std::map<std::string, std::string> namedLines(const ParsedFixture& fixture, const ParameterNameSources& sources = {},
                                              ParameterNaming* namingOut = nullptr)
{
    // The exports are made up from the prototypes themselves, so each function finds an export
    // whose byte count matches its own and verification has no reason to drop it.
    ExportIndex exports;
    std::vector<ImportedFunction> imported;
    for (const auto& [name, candidate] : fixture.functions) {
        // This is the __stdcall decoration: an underscore, the name, and the bytes of the
        // arguments. DrawFrameControl with four 4-byte parameters becomes _DrawFrameControl@16.
        imported.push_back({"_" + name + "@" + std::to_string(candidate.byteCount), name, "X.dll"});
    }
    addExports(exports, imported);
    ApiResult result = verifyFunctions(fixture.functions, exports);
    // Naming rewrites the verified lines in place, with lineFunctions giving the function behind a
    // line. It must therefore run after verifyFunctions and before the definitions are copied out
    // below.
    const ParameterNaming naming = nameApiParameters(result.lines, result.lineFunctions, sources);
    if (namingOut) *namingOut = naming;
    std::map<std::string, std::string> lines;
    // On a repeated name, emplace keeps the first line and ignores the later one.
    for (const DataLine& line : result.lines) lines.emplace(line.name, line.definition);
    return lines;
}

TEST(ParameterNames, ThePrototypesNamesElseNamesReadFromTheTypes)
{
    const ParsedFixture fixture = parseFixture(
        "BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA);\nBOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEA);\n"
        "BOOL WINAPI DrawFrameControl(HDC, LPRECT, UINT, UINT);\n"
        "BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX *);\n"
        "BOOL WINAPI Kinds(HWND, HINSTANCE, HANDLE, LPCSTR, void *, DWORD, BOOL, float, double, LONGLONG, WPARAM, LPARAM, GpUnit,\n"
        "                  GpBitmap **, const WCHAR *);\n"
        "BOOL WINAPI ByValue(POINT, POINT);\n"
        "BOOL WINAPI Named(HWND hwndOwner, UINT uFlags, DWORD);\n"
        // A type the unit lacks: the parser takes the word for the name of an int.
        "BOOL WINAPI LacksAType(HANDLE, THREADINFOCLASS, HCRYPTXML);\n");
    const std::map<std::string, std::string> lines = namedLines(fixture);
    // A definition is the library without its extension, then the suffix that the listed name has
    // lost (empty if none), then the parameters. A repeated name gets a number: the float is
    // fValue and the double fValue2. A 64-bit integer fills two slots, llValue_lo and llValue_hi.
    // A POINT passed by value is split into its members, and the second one is numbered before the
    // member's name, as in point2_x.
    const std::pair<const char*, const char*> expected[] = {
        {"GetOpenFileName", "x,A,lpOpenFileName.l"},  // the A form's suffix dropped
        {"DrawFrameControl", "x,,hDC.l,lpRect.l,uValue.l,uValue2.l"},
        {"InitCommonControlsEx", "x,,lpInitCommonControlsEx.l"},
        {"Kinds", "x,,hWnd.l,hInstance.l,hHandle.l,lpString.l,lpVoid.l,dwValue.l,bValue.l,fValue.SINGLE,fValue2.DOUBLE,"
                  "llValue_lo.l,llValue_hi.l,wParam.l,lParam.l,nGpUnit.l,lpGpBitmap.l,lpString2.l"},
        {"ByValue", "x,,point_x.l,point_y.l,point2_x.l,point2_y.l"},
        {"Named", "x,,hwndOwner.l,uFlags.l,dwValue.l"},
        {"LacksAType", "x,,hHandle.l,nThreadInfoClass.l,hCryptXml.l"},
    };
    for (const auto& [name, definition] : expected) {
        const auto found = lines.find(name);
        // Stops the test here, since the next line would otherwise dereference the end iterator.
        ASSERT_NE(found, lines.end()) << name;
        EXPECT_EQ(found->second, definition) << name;
    }
}

TEST(ParameterNames, AKeywordOfTheDialectIsNoParameterName)
{
    const ParsedFixture fixture = parseFixture(
        "BOOL WINAPI Keywords(DWORD type, LPSTR String, HWND Function, void *END, UINT dword);\n");
    ParameterNaming naming;
    const std::map<std::string, std::string> lines = namedLines(fixture, {}, &naming);
    // Keywords match in whatever letter case they are written, as type, String and END show. The
    // replacement puts the prefix of the parameter's type before the word: a DWORD called type
    // becomes dwType, a void pointer called END becomes lpEnd.
    EXPECT_EQ(lines.at("Keywords"), "x,,dwType.l,lpString.l,hFunction.l,lpEnd.l,uDword.l");
    // Fatal, because the lines below index into the vector.
    ASSERT_EQ(naming.keywordRenames.size(), 5u);
    EXPECT_EQ(naming.keywordRenames[0].entry, "Keywords");
    EXPECT_EQ(naming.keywordRenames[0].from, "type");
    EXPECT_EQ(naming.keywordRenames[0].to, "dwType");
}

// One function as the catalogue holds it, with parameters of the given types and names.
FunctionToName functionOf(const std::string& cName, const std::string& library,
                          const std::vector<std::pair<std::string, std::string>>& typesAndNames)
{
    FunctionToName function{cName, library, {}};
    for (const auto& [type, name] : typesAndNames) {
        ParameterInfo parameter;
        parameter.name = name;
        parameter.typeText = type;
        // A rough classification by spelling, enough for the types used here: a star, a leading LP
        // or a leading H means a pointer or handle, as in LPCSTR or HWND; the rest count as
        // unsigned, as UINT does. The type text must not be empty, because front() is called on
        // it.
        parameter.valueClass = type.find('*') != std::string::npos || type.compare(0, 2, "LP") == 0 || type.front() == 'H'
                                   ? ValueClass::Pointer
                                   : ValueClass::Unsigned;
        parameter.byteSize = 4;
        // LONGLONG begins with LO, not LP, so it was classed as unsigned above and is corrected
        // here to a signed value of two 32-bit slots.
        if (type == "LONGLONG") {
            parameter.valueClass = ValueClass::Signed;
            parameter.byteSize = 8;
            parameter.slotCount = 2;
        }
        function.parameters.push_back(parameter);
    }
    return function;
}

SourceDefinition definitionOf(const std::string& library, const std::vector<std::pair<std::string, std::string>>& typesAndNames)
{
    // The path is invented from the library name, for example dlls/user32/main.c.
    SourceDefinition definition{library, "dlls/" + library + "/main.c", {}};
    // The order turns round here: the argument lists the type first, the stored parameter the name
    // first.
    for (const auto& [type, name] : typesAndNames) definition.parameters.push_back({name, type});
    return definition;
}

TEST(ParameterNames, EachSourceInTurnAndWhereItIsRefused)
{
    SourceDefinitions metadata;
    SourceDefinitions wine;
    // The metadata names what the prototype does not; paramN is no name, Wine's name stands in.
    metadata["Both"] = {definitionOf("user32", {{"HDC", "hdcMetadata"}, {"UINT", "param1"}, {"UINT", "stateMetadata"}})};
    // For the three parameters of Both the results come from three places: hdcMetadata from the
    // metadata, uType from here because param1 is refused, and uStateOwn from the prototype, which
    // goes before stateMetadata.
    wine["Both"] = {definitionOf("user32", {{"HDC", "hdc"}, {"UINT", "uType"}, {"UINT", "uState"}})};
    // Wine's definition in the exporting DLL's source, not another DLL's.
    wine["Exported"] = {definitionOf("comctl32", {{"HWND", "wrong"}}), definitionOf("user32", {{"HWND", "hwnd"}})};
    // The only definition there is, in another DLL's source.
    wine["Elsewhere"] = {definitionOf("win32u", {{"HWND", "window"}})};
    // Twins in one other DLL's source: the first; twins of the exporting DLL: the first that fits.
    wine["Twins"] = {definitionOf("kernelbase", {{"HWND", "first"}}), definitionOf("kernelbase", {{"HWND", "second"}})};
    // The function tested has one parameter. The first definition has two and is passed over, so
    // the name is handle and not process.
    wine["FittingTwin"] = {definitionOf("ntdll", {{"HANDLE", "process"}, {"ULONG", "arm"}}), definitionOf("ntdll", {{"HANDLE", "handle"}})};
    // Several, none of them the exporting DLL's: no names from them.
    wine["Several"] = {definitionOf("comctl32", {{"HWND", "a"}}), definitionOf("shell32", {{"HWND", "b"}})};
    // Another number of parameters; other 32-bit slots (a DWORD where the prototype has a 64-bit integer).
    wine["OtherCount"] = {definitionOf("user32", {{"HWND", "hwnd"}, {"UINT", "flags"}})};
    // Both sides have two parameters, so the count alone would accept this definition. The slots
    // differ: one and one here, two and one in the prototype.
    wine["OtherSlots"] = {definitionOf("user32", {{"DWORD", "offset"}, {"HWND", "hwnd"}})};
    // Types that cannot be read decide nothing; the count alone does.
    wine["Unreadable"] = {definitionOf("user32", {{"MYSTERY", "mystery"}})};
    // An A and a W function, each from its own definition.
    wine["PairA"] = {definitionOf("user32", {{"LPCSTR", "ansiText"}})};
    wine["PairW"] = {definitionOf("user32", {{"LPCWSTR", "wideText"}})};
    // Holds pointers to the two maps, which must outlive it. A source that is not available is
    // passed as a null pointer, as another test does for the metadata.
    const ParameterNameSources sources{&metadata, &wine};

    struct Case {
        FunctionToName function;
        const char* parameters;
    };
    // An empty name stands for a parameter that the prototype leaves unnamed, which is what sends
    // the naming on to the other sources.
    const Case cases[] = {
        {functionOf("Both", "user32", {{"HDC", ""}, {"UINT", ""}, {"UINT", "uStateOwn"}}), "hdcMetadata.l,uType.l,uStateOwn.l"},
        {functionOf("Exported", "user32", {{"HWND", ""}}), "hwnd.l"},
        {functionOf("Elsewhere", "user32", {{"HWND", ""}}), "window.l"},
        {functionOf("Twins", "kernel32", {{"HWND", ""}}), "first.l"},
        {functionOf("FittingTwin", "ntdll", {{"HANDLE", ""}}), "handle.l"},
        {functionOf("Several", "user32", {{"HWND", ""}}), "hWnd.l"},
        {functionOf("OtherCount", "user32", {{"HWND", ""}}), "hWnd.l"},
        {functionOf("OtherSlots", "user32", {{"LONGLONG", ""}, {"HWND", ""}}), "llValue_lo.l,llValue_hi.l,hWnd.l"},
        {functionOf("Unreadable", "user32", {{"MYTYPE", ""}}), "mystery.l"},
        {functionOf("PairA", "user32", {{"LPCSTR", ""}}), "ansiText.l"},
        {functionOf("PairW", "user32", {{"LPCWSTR", ""}}), "wideText.l"},
        {functionOf("NoSource", "user32", {{"HWND", ""}, {"HWND", ""}}), "hWnd.l,hWnd2.l"},
    };
    ParameterNaming naming;
    // The same record goes into each call, so the counts checked below are sums over the whole
    // table.
    for (const Case& c : cases) EXPECT_EQ(nameParameters(c.function, sources, naming), c.parameters) << c.function.cName;

    // Counts are kept by exporting library, so Twins (kernel32) and FittingTwin (ntdll) are not in
    // these numbers.
    const std::array<int, nameSourceCount>& counts = naming.perLibrary.at("user32");
    EXPECT_EQ(counts[static_cast<int>(NameSource::Prototype)], 1);
    EXPECT_EQ(counts[static_cast<int>(NameSource::SdkMetadata)], 1);
    EXPECT_EQ(counts[static_cast<int>(NameSource::WineDefinition)], 6);
    // Parameters are counted, not slots: one each for Several and OtherCount, two each for
    // OtherSlots and NoSource. The LONGLONG counts once although it yields two names.
    EXPECT_EQ(counts[static_cast<int>(NameSource::TypeRule)], 6);
    // A definition counts as not taken when the function ends up without one. The misfit twin of
    // FittingTwin and the comctl32 definition of Exported are absent here because another
    // definition served.
    EXPECT_EQ(naming.definitionsNotTaken, (LeftOutCounts{{"Wine's definition: another number of parameters", 1},
                                                         {"Wine's definition: other 32-bit slots", 1},
                                                         {"Wine's definition: several definitions, none of them in the exporting DLL", 1}}));
    // The one number added to keep names apart is in hWnd2, from NoSource.
    EXPECT_EQ(naming.uniqueNumbers, 1);

    // A function only the metadata declares: its own names are the metadata's.
    FunctionToName metadataOnly = functionOf("MetadataOnly", "propsys", {{"HWND", "hwnd"}, {"UINT", ""}});
    // With this flag the name hwnd counts under SdkMetadata instead of Prototype. The unnamed UINT
    // still falls through to the type rule and is not part of that count.
    metadataOnly.declaredByMetadata = true;
    EXPECT_EQ(nameParameters(metadataOnly, sources, naming), "hwnd.l,uValue.l");
    EXPECT_EQ(naming.perLibrary.at("propsys")[static_cast<int>(NameSource::SdkMetadata)], 1);
    EXPECT_EQ(naming.ofMetadataFunctions, 1);
}

TEST(ParameterNames, AFunctionThePrototypeNamesFullyLooksAtNoOtherSource)
{
    SourceDefinitions wine;
    wine["Full"] = {definitionOf("user32", {{"HWND", "a"}, {"UINT", "b"}})};
    ParameterNaming naming;
    EXPECT_EQ(nameParameters(functionOf("Full", "user32", {{"HWND", "hWnd"}}), {nullptr, &wine}, naming), "hWnd.l");
    EXPECT_TRUE(naming.definitionsNotTaken.empty());  // another count, but nothing was wanted of it
}

TEST(ParameterNames, TheTypeRuleOverATypeAsAnotherSourceWritesIt)
{
    // The metadata's own declarations of the functions only it declares: no parser saw their types.
    const std::pair<const char*, const char*> cases[] = {
        {"OPENFILENAMEA*", "lpOpenFileName"}, {"HWND", "hWnd"},           {"UINT", "uValue"},   {"const WCHAR*", "lpString"},
        {"LPCWSTR", "lpString"},              {"ULONGLONG", "qwValue"},   {"WPARAM", "wParam"}, {"DFC_TYPE", "nValue"},
        {"LPRECT", "lpRect"},                 {"void**", "lpVoid"},     {"LPOLEOBJECT *", "lpOleObject"}, {"POINT *", "lpPoint"},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(nameFromType(parameterOfTypeText(text)), name) << text;
}

TEST(ParameterNames, StackUnitsOfAnotherSourcesTypes)
{
    // The prototype's parameter serves as a reference: a text that names the same type, const
    // aside, takes over its slot count. Three is a count that no other case in the table gives, so
    // the source of the answer is plain.
    ParameterInfo prototype;
    prototype.typeText = "MYTYPE";
    prototype.slotCount = 3;
    // The result is the number of 32-bit units, so a RECT of four longs gives 4, and -1 means that
    // the text does not tell. A star or a leading LP settles a pointer, but a P alone, as in PFOO,
    // does not.
    const std::pair<const char*, int> cases[] = {
        {"MYTYPE", 3},  {"const MYTYPE", 3}, {"GDIPCONST WCHAR*", 1}, {"void **", 1}, {"double", 2}, {"float", 1},
        {"ULONGLONG", 2}, {"__int64", 2},     {"FILETIME", 2},         {"HWND", 1},    {"LPFOO", 1},  {"DWORD", 1},
        {"GpUnit", -1},  {"POINT", 2},       {"RECT", 4},             {"PFOO", -1},
    };
    for (const auto& [text, units] : cases) EXPECT_EQ(stackUnitsOfTypeText(text, prototype), units) << text;
}

TEST(ParameterNames, AKeywordOfTheDialectIsNoMemberNameAndNoTypeName)
{
    // INPUT shows the padding too. type takes bytes 0 to 3 and String 4 to 11; End needs an offset
    // divisible by 8, so 12 to 15 are filled and it takes 16 to 23. Function follows at 24 to 27,
    // and four more bytes round the size up to 32.
    const ParsedFixture fixture = parseFixture(
        "typedef struct tagINPUT { DWORD type; WCHAR String[4]; LONGLONG End; struct { UINT Function; }; } INPUT;\n"
        "typedef struct _STRING { unsigned short Length; LPSTR Buffer; } STRING, ANSI_STRING;\n"
        "typedef struct { STRING first; STRING pair[2]; } USES_STRING;\n"
        "typedef struct _ALIAS { DWORD value; } ALIAS;\n"
        "typedef struct { ALIAS only; } USES_ALIAS;\n"
        "typedef struct _WORD { DWORD value; } WORD;\n"
        "typedef struct { unsigned short w; } USES_WORD_CODE;\n");
    TypesResult result = checkTypes(fixture.types);
    // Removes lines and rewrites the members that used the removed types, in result.lines itself,
    // so the map below must be filled afterwards.
    const CaseCollisions keywordTypes = leaveOutTypesNamedAsKeywords(result.lines, isDialectKeyword);
    std::map<std::string, DataLine> lines;
    for (const DataLine& line : result.lines) lines.emplace(line.name, line);

    // Renamed members keep their C designators, which the compiler check reads.
    EXPECT_EQ(lines.at("INPUT").definition,
              "dwType.l,wchString(0 TO 3).WORD,pad_12(0 TO 3).b,llEnd_lo.l,llEnd_hi.l,uFunction.l,pad_28(0 TO 3).b");
    // One designator stands for each field of the definition, seven in both. Padding has an empty
    // one, and the halves of End are told apart by their byte offsets.
    EXPECT_EQ(lines.at("INPUT").designators, "type,String,,End+0,End+4,Function,");
    // The fixture is const here, so the renamed members were recorded while the types were
    // collected, before checkTypes ran.
    EXPECT_EQ(fixture.types.at("INPUT").keywordMembers.size(), 4u);
    // STRING is listed as ANSI_STRING, which its members name; ALIAS has no other name: its fields in
    // place. A type named like a member code (WORD) goes; the code stays the dialect's own.
    EXPECT_EQ(lines.count("STRING"), 0u);
    EXPECT_EQ(lines.count("ALIAS"), 0u);
    EXPECT_EQ(lines.count("WORD"), 0u);
    EXPECT_EQ(lines.at("USES_WORD_CODE").definition, "w.WORD");
    EXPECT_EQ(lines.at("ANSI_STRING").definition, "Length.WORD,pad_2(0 TO 1).b,Buffer.l");
    EXPECT_EQ(lines.at("USES_STRING").definition, "first.ANSI_STRING,pair(0 TO 1).ANSI_STRING");
    EXPECT_EQ(lines.at("USES_ALIAS").definition, "only_value.l");
    EXPECT_EQ(lines.at("USES_ALIAS").designators, "only.value");
    // ALIAS, STRING and WORD, the three names found missing above.
    ASSERT_EQ(keywordTypes.choices.size(), 3u);
    EXPECT_EQ(keywordTypes.choices[0].dropped, "ALIAS");
    EXPECT_EQ(keywordTypes.choices[1].dropped, "STRING");
    EXPECT_EQ(keywordTypes.choices[1].alsoListedAs, "ANSI_STRING");
}

}  // namespace
