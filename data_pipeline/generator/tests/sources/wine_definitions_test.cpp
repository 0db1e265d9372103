/*
 * Checks the reading of function definitions from Wine's C sources, from a single text up to a
 * whole source folder. The first tests pass strings to the scanner and to the export list parser,
 * and signatureText turns results into text that is easy to compare. WineSourceFolder then writes
 * a small source tree to a temporary folder, where definitions and export aliases are joined and
 * counted in a report. The last tests cover a folder that is absent and the real sources, if the
 * build has them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data_pipeline/generator/sources/wine_definitions.h"
#include "data_pipeline/generator/sources/wine_export_lists.h"

namespace {

namespace fs = std::filesystem;

// A definition as "Name(type|name, type|name)", in the order the text holds them.
std::string signatureText(const std::string& name, const std::vector<SourceParameter>& parameters)
{
    std::string text = name + "(";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // The bar is written even when the name is empty, so an unnamed parameter shows as "HWND|"
        // and can't be mistaken for a named one.
        text += (i ? ", " : "") + parameters[i].typeText + "|" + parameters[i].name;
    }
    return text + ")";
}

std::vector<std::string> signaturesIn(const std::string& source)
{
    std::vector<std::string> found;
    // Binding the loop to a member of the temporary scan keeps the whole scan alive until the loop
    // ends.
    for (const DefinitionInSource& definition : scanDefinitions(source).definitions) {
        found.push_back(signatureText(definition.name, definition.parameters));
    }
    return found;
}

// The lists are compared whole and in order, so a definition found by mistake fails a case just as
// a missed one does.
TEST(WineDefinitions, TheHardCasesOfWinesSources)
{
    struct Case {
        const char* what;
        const char* source;
        // Twins stay in the list: the scanner can't decide #ifdef __i386__ from the text, so Twin
        // is expected with one parameter and again with two.
        std::vector<std::string> definitions;
    };
    // Spacing is made uniform, so "GpBitmap**bitmap" reads "GpBitmap **|bitmap". An array bound
    // moves to the type: "WCHAR name[MAX_PATH]" becomes "WCHAR[MAX_PATH]|name". IN, OUT and
    // OPTIONAL vanish, but GDIPCONST stays. A lone word is a type, so "const HANDLE" has no name,
    // while void or VOID alone means no parameters at all. In the #if 0 case the inner #else and
    // #endif belong to #ifdef X and must not end the outer branch, or AlsoDisabled would appear.
    const Case cases[] = {
        {"hotpatch decoration", "BOOL WINAPI DECLSPEC_HOTPATCH GetCursorPos( POINT *pt )\n{\n    return get_cursor_pos( pt );\n}\n",
         {"GetCursorPos(POINT *|pt)"}},
        {"return type over lines, comments between",
         "const char *\n/* the caption */ WINAPI\nGetCaption( /* [in] */ HWND hwnd, // the window\n    UINT   uType\n)\n{ return 0; }\n",
         {"GetCaption(HWND|hwnd, UINT|uType)"}},
        {"a prototype is no definition", "BOOL WINAPI DrawFrameControl(HDC,LPRECT,UINT,UINT);\nBOOL WINAPI Hidden(int a) DECLSPEC_HIDDEN;\n"
                                         "BOOL WINAPI DrawFrameControl( HDC hdc, LPRECT rc, UINT uType, UINT uState )\n{\n}\n",
         {"DrawFrameControl(HDC|hdc, LPRECT|rc, UINT|uType, UINT|uState)"}},
        {"unnamed parameters",
         "BOOL WINAPI Unnamed(HWND, const RECT *, struct tagPOINT, unsigned int, const HANDLE, GpBitmap **) { }\n",
         {"Unnamed(HWND|, const RECT *|, struct tagPOINT|, unsigned int|, const HANDLE|, GpBitmap **|)"}},
        {"types as written, whitespace made one space",
         "GpStatus WINGDIPAPI GdipCreateBitmapFromFile(GDIPCONST WCHAR* filename,\n\tGpBitmap**bitmap) {}\n"
         "BOOL WINAPI InitCommonControlsEx (const INITCOMMONCONTROLSEX *lpInitCtrls) {}\n",
         {"GdipCreateBitmapFromFile(GDIPCONST WCHAR *|filename, GpBitmap **|bitmap)",
          "InitCommonControlsEx(const INITCOMMONCONTROLSEX *|lpInitCtrls)"}},
        {"annotations that expand to nothing",
         "NTSTATUS WINAPI RtlQueryRegistryValues(IN ULONG RelativeTo, IN PCWSTR Path, IN PVOID Environment OPTIONAL,\n"
         "    OUT PULONG Result) {}\n",
         {"RtlQueryRegistryValues(ULONG|RelativeTo, PCWSTR|Path, PVOID|Environment, PULONG|Result)"}},
        {"function pointers and arrays",
         "BOOL WINAPI EnumThings(int (CALLBACK *proc)(HWND,UINT), BOOL (*)(void), WCHAR name[MAX_PATH], LPARAM lparam) {}\n",
         {"EnumThings(int (CALLBACK *)(HWND, UINT)|proc, BOOL (*)(void)|, WCHAR[MAX_PATH]|name, LPARAM|lparam)"}},
        {"no parameters", "UINT WINAPI NoArgs(void) {}\nBOOL WINAPI LoadLocalFonts(VOID) {}\nint WINAPI Empty() {}\n",
         {"NoArgs()", "LoadLocalFonts()", "Empty()"}},
        {"#if 0 and #if 1 rule branches out, other conditions keep both",
         "#if 0\nBOOL WINAPI Disabled(int a) {}\n#ifdef X\n#else\nBOOL WINAPI AlsoDisabled(int a) {}\n#endif\n#else\n"
         "BOOL WINAPI Enabled(int b) {}\n#endif\n#if 1 /* always */\nBOOL WINAPI Kept(int c) {}\n#elif defined(Y)\n"
         "BOOL WINAPI NotKept(int d) {}\n#else\nBOOL WINAPI NotKeptEither(int d) {}\n#endif\n"
         "#ifdef __i386__\nDWORD WINAPI Twin(DWORD x) {}\n#else\nDWORD WINAPI Twin(DWORD x, DWORD y) {}\n#endif\n",
         {"Enabled(int|b)", "Kept(int|c)", "Twin(DWORD|x)", "Twin(DWORD|x, DWORD|y)"}},
        {"variadic and file-local are none",
         "INT WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...) {}\nstatic BOOL CALLBACK enum_proc(HWND hwnd, LPARAM lp) {}\n"
         "static inline\nHRESULT WINAPI Inline_QueryInterface(IUnknown *iface) {}\nBOOL WINAPI Exported(HWND hwnd) {}\n",
         {"Exported(HWND|hwnd)"}},
        {"literals, directives and function pointer variables hide nothing",
         "static const char text[] = \"{ /* WINAPI Fake( */\"; char c = '{';\n"
         "#define DEFINE_IT(n) \\\n    BOOL WINAPI n(int a) { }\n"
         "static BOOL (WINAPI *pGetThing)(int);\ntypedef BOOL (CALLBACK *THINGPROC)(HWND);\n"
         "__ASM_GLOBAL_FUNC( call_thing, \"pushl %ebp\\n\\t\" \"}\" )\nBOOL WINAPI Real(HWND hwnd) {}\n",
         {"Real(HWND|hwnd)"}},
        {"STDAPI forms and COM's convention",
         "STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void **ppv) {}\nSTDAPI_(BOOL) Typed(LPCWSTR path) {}\n"
         "HRESULT STDMETHODCALLTYPE IUnknown_Release_Proxy(IUnknown *This) {}\nLONG NTAPI RtlThing(ULONG value) {}\n",
         {"DllGetClassObject(REFCLSID|rclsid, REFIID|riid, void **|ppv)", "Typed(LPCWSTR|path)",
          "IUnknown_Release_Proxy(IUnknown *|This)", "RtlThing(ULONG|value)"}},
        {"a convention is no definition without its body",
         "void WINAPI Called(void) { Called(); }\nBOOL WINAPI Unfinished(int a", {"Called()"}},
    };
    // Several sources hold braces inside strings, a character, a macro and an assembler call. If
    // one were counted as real nesting, the function after it, such as Real, would be lost. The
    // unfinished text at the end must give nothing for its open parameter list.
    for (const Case& c : cases) EXPECT_EQ(signaturesIn(c.source), c.definitions) << c.what;
}

TEST(WineDefinitions, CountsWhatIsNoDefinition)
{
    // One function of each kind, so that a function counted under the wrong heading changes two
    // numbers.
    const SourceScan scan = scanDefinitions(
        "BOOL WINAPI Proto(HWND hwnd);\nstatic BOOL CALLBACK local(HWND hwnd) {}\nint WINAPIV printer(const char *f, ...) {}\n"
        "BOOL WINAPI Kept(HWND, UINT flags) {}\n");
    EXPECT_EQ(scan.prototypes, 1);
    EXPECT_EQ(scan.fileLocal, 1);
    EXPECT_EQ(scan.variadic, 1);
    // The HWND of Kept. A missing name is counted but doesn't drop the definition, which is the
    // one left below.
    EXPECT_EQ(scan.unnamedParameters, 1);
    ASSERT_EQ(scan.definitions.size(), 1u);
}

TEST(WineDefinitions, LibraryOfTheFoldersUnderDlls)
{
    // The library is the folder directly under dlls/, extension included; deeper folders such as
    // unix/ don't matter. A file outside dlls/, or directly in it, belongs to no library and gives
    // an empty string.
    EXPECT_EQ(libraryOfSourceFile("dlls/user32/win.c"), "user32");
    EXPECT_EQ(libraryOfSourceFile("dlls/winspool.drv/info.c"), "winspool.drv");
    EXPECT_EQ(libraryOfSourceFile("dlls/ntdll/unix/virtual.c"), "ntdll");
    EXPECT_EQ(libraryOfSourceFile("programs/notepad/main.c"), "");
    EXPECT_EQ(libraryOfSourceFile("dlls/loose.c"), "");
}

TEST(WineDefinitions, ExportListEntriesThatNameTheirFunction)
{
    // Four of the twelve entries survive. An entry needs a target that differs from its own name
    // and isn't an ordinal, must be stdcall and exported by name, and must apply to i386:
    // "-arch=i386,win64" does, "-arch=!i386" and "-arch=win64" don't. Other flags and comments
    // after # are skipped. The argument count is the number of words in the parentheses, so five
    // longs and a ptr make 6.
    const std::vector<ExportAlias> aliases = exportAliases(
        "# user32's exports\n"
        "@ stdcall TrackPopupMenuEx(long long long long long ptr) NtUserTrackPopupMenuEx\n"
        "@ stdcall HeapAlloc(long long long) NTDLL.RtlAllocateHeap # a forward\n"
        "@ stdcall -private -syscall ZwClose(long) NtClose\n"
        "@ stdcall -arch=i386,win64 EverywhereAlias() Everywhere\n"
        "@ stdcall -arch=!i386 NotOnX86(ptr) Elsewhere\n"
        "@ stdcall -arch=win64 Only64(ptr) Elsewhere64\n"
        "12 stdcall -noname ByOrdinal(ptr) Hidden\n"
        "@ stdcall OwnDefinition(ptr)\n"
        "@ stdcall SameName(ptr) SameName\n"
        "@ stdcall ToOrdinal(ptr) other.#12\n"
        "@ cdecl CdeclAlias(ptr) other_cdecl\n"
        "@ stub Unimplemented\n");
    std::vector<std::string> found;
    for (const ExportAlias& alias : aliases) {
        // A target without a library leaves nothing before the dot, as in ".NtClose 1". One with a
        // library has it in lower case, so NTDLL becomes ntdll.
        found.push_back(alias.exportName + " " + alias.targetLibrary + "." + alias.target + " " + std::to_string(alias.argumentCount));
    }
    // The extra parentheses stop the preprocessor from splitting the braced list into macro
    // arguments at its commas.
    EXPECT_EQ(found, (std::vector<std::string>{"TrackPopupMenuEx .NtUserTrackPopupMenuEx 6", "HeapAlloc ntdll.RtlAllocateHeap 3",
                                               "ZwClose .NtClose 1", "EverywhereAlias .Everywhere 0"}));
}

// A source folder in Wine's layout: two DLLs that define one name, a test program, a header, a
// file outside dlls/, twins for several machines, and export list entries that name their function (a
// forward, one in another DLL, one without a definition, one of another parameter count, one of
// twins).
class WineSourceFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("wine_definitions_" + std::to_string(getpid()));
        write("dlls/kernelbase/file.c", "BOOL WINAPI DECLSPEC_HOTPATCH CloseThing( HANDLE handle ) { return TRUE; }\n");
        write("dlls/kernel32/file.c", "BOOL WINAPI CloseThing( HANDLE h ) { return TRUE; }\nUINT WINAPI OnlyHere(void) {}\n");
        write("dlls/winspool.drv/info.c", "BOOL WINAPI OpenPrinterA(LPSTR name, HANDLE *printer, LPPRINTER_DEFAULTSA defaults) {}\n");
        // This file, the header and the program after it must add nothing. They define names the
        // test would notice in its counts if they were read.
        write("dlls/kernel32/tests/file.c", "BOOL WINAPI CloseThing( HANDLE test_handle ) {}\n");
        write("dlls/kernel32/kernel_private.h", "BOOL WINAPI InHeader( HANDLE h ) {}\n");
        write("programs/cmd/main.c", "int WINAPI ProgramOwn( int argc ) {}\n");
        write("dlls/ntdll/heap.c", "void * WINAPI RtlAllocateHeap( HANDLE heap, ULONG flags, SIZE_T size ) {}\n");
        write("dlls/win32u/menu.c", "BOOL WINAPI NtUserTrackThing( HMENU handle, UINT flags ) {}\n");
        // The four entries end differently. HeapAlloc takes over the definition in ntdll.
        // CloseThing changes nothing, as kernel32 defines it itself. HeapFree has no definition to
        // point to. HeapSize lists two arguments where RtlAllocateHeap has three, so it is
        // refused.
        write("dlls/kernel32/" + exportListFileName("kernel32"), "@ stdcall HeapAlloc(long long long) ntdll.RtlAllocateHeap\n"
                                              "@ stdcall CloseThing(long) kernelbase.CloseThing\n"
                                              "@ stdcall HeapFree(long long ptr) ntdll.RtlFreeHeap\n"
                                              "@ stdcall HeapSize(long long) ntdll.RtlAllocateHeap\n");
        // The target names no library, and its definition is in win32u, not in user32, so it has
        // to be looked up by name across the libraries.
        write("dlls/user32/" + exportListFileName("user32"), "@ stdcall TrackThing(long long) NtUserTrackThing\n");
        // Has three parameters where the other two twins have two, and sorts first by path, so
        // neither place nor count alone explains the order expected below.
        write("dlls/ntdll/signal_arm.c", "NTSTATUS WINAPI NtTwin( ULONG a, ULONG b, ULONG c ) {}\n");
        // Sorted by path it would come before signal_i386.c.
        write("dlls/ntdll/signal_arm64ec.c", "NTSTATUS WINAPI NtTwin( ULONG arm_sel, ULONG arm_entry ) {}\n");
        // NtOther has three parameters here and two in signal_x86_64.c. ZwOther lists two, so its
        // alias must take the second file's twin although the x86 one normally leads.
        write("dlls/ntdll/signal_i386.c", "NTSTATUS WINAPI NtTwin( ULONG sel, ULONG entry ) {}\n"
                                           "NTSTATUS WINAPI NtOther( ULONG a, ULONG b, ULONG c ) {}\n");
        write("dlls/ntdll/signal_x86_64.c", "NTSTATUS WINAPI NtOther( ULONG first, ULONG second ) {}\n");
        write("dlls/ntdll/" + exportListFileName("ntdll"), "@ stdcall ZwOther(long long) NtOther\n");
    }
    // Runs after a failed ASSERT as well, so the folder doesn't stay behind.
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& file, const std::string& text)
    {
        fs::create_directories((root / file).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before anything reads it. Binary mode keeps the line ends as given.
        std::ofstream(root / file, std::ios::binary) << text;
    }

    fs::path root;
};

TEST_F(WineSourceFolder, EveryDefinitionOfDllsByNameWithItsLibraryAndFile)
{
    // Filled by the call below; the counts that follow are worked out from the files in SetUp.
    WineDefinitionsReport report;
    const SourceDefinitions definitions = readWineDefinitions(root.string(), report);
    ASSERT_TRUE(report.read);
    // Five files with one folder each and the four signal files of ntdll: 5 + 4 = 9. Export lists
    // are counted apart.
    EXPECT_EQ(report.filesRead, 9);
    // Counts definitions in the sources and no aliases, so user32, which has just an alias, is
    // missing from the map below. The map's numbers add up to the same 11: 2 + 1 + 6 + 1 + 1.
    EXPECT_EQ(report.definitions, 11);
    EXPECT_EQ(report.definitionsPerLibrary, (std::map<std::string, int>{
                                                {"kernel32", 2}, {"kernelbase", 1}, {"ntdll", 6}, {"win32u", 1}, {"winspool.drv", 1}}));
    EXPECT_EQ(report.exportListsRead, 3);
    // HeapAlloc, TrackThing and ZwOther. The CloseThing entry is in none of the three alias
    // counts.
    EXPECT_EQ(report.aliasesAdded, 3);
    EXPECT_EQ(report.aliasesWithoutDefinition, 1);
    EXPECT_EQ(report.aliasesOfAnotherCount, 1);
    // Seven names come from the sources and three from aliases. CloseThing, NtTwin and NtOther are
    // defined more than once but count once each.
    EXPECT_EQ(report.functionNames, 10);
    // CloseThing. The twins of NtTwin and NtOther don't count, since they share the library ntdll.
    EXPECT_EQ(report.namesInSeveralLibraries, 1);
    ASSERT_EQ(definitions.size(), 10u);
    // Refers into definitions, which therefore has to stay alive; at() throws for a missing name,
    // which fails the test.
    const std::vector<SourceDefinition>& closeThing = definitions.at("CloseThing");
    ASSERT_EQ(closeThing.size(), 2u);
    // kernelbase was written first, yet kernel32 leads, so the order doesn't depend on when the
    // files were made.
    EXPECT_EQ(closeThing[0].library, "kernel32");
    EXPECT_EQ(closeThing[0].file, "dlls/kernel32/file.c");
    EXPECT_EQ(signatureText("CloseThing", closeThing[0].parameters), "CloseThing(HANDLE|h)");
    EXPECT_EQ(closeThing[1].library, "kernelbase");
    EXPECT_EQ(signatureText("CloseThing", closeThing[1].parameters), "CloseThing(HANDLE|handle)");
    EXPECT_EQ(definitions.at("OpenPrinterA").front().library, "winspool.drv");
    EXPECT_TRUE(definitions.at("OnlyHere").front().parameters.empty());
    // An export that names its function takes that function's parameters; kernel32's own CloseThing stands.
    const std::vector<SourceDefinition>& heapAlloc = definitions.at("HeapAlloc");
    ASSERT_EQ(heapAlloc.size(), 1u);
    EXPECT_EQ(heapAlloc[0].library, "kernel32");
    // The library is the one that exports the name, but the file is the one that holds the
    // definition.
    EXPECT_EQ(heapAlloc[0].file, "dlls/ntdll/heap.c");
    EXPECT_EQ(signatureText("HeapAlloc", heapAlloc[0].parameters), "HeapAlloc(HANDLE|heap, ULONG|flags, SIZE_T|size)");
    ASSERT_EQ(definitions.at("TrackThing").size(), 1u);
    EXPECT_EQ(definitions.at("TrackThing")[0].library, "user32");
    EXPECT_EQ(definitions.at("TrackThing")[0].file, "dlls/win32u/menu.c");
    // The twin for x86 first; of an alias's twins, one with the export list's count.
    const std::vector<SourceDefinition>& twin = definitions.at("NtTwin");
    ASSERT_EQ(twin.size(), 3u);
    // Among the rest, signal_arm.c comes before signal_arm64ec.c, as '.' sorts before '6'.
    EXPECT_EQ(twin[0].file, "dlls/ntdll/signal_i386.c");
    EXPECT_EQ(twin[1].file, "dlls/ntdll/signal_arm.c");
    EXPECT_EQ(twin[2].file, "dlls/ntdll/signal_arm64ec.c");
    ASSERT_EQ(definitions.at("ZwOther").size(), 1u);
    EXPECT_EQ(signatureText("ZwOther", definitions.at("ZwOther")[0].parameters), "ZwOther(ULONG|first, ULONG|second)");
    // A refused alias leaves no entry at all, not one with an empty list.
    EXPECT_EQ(definitions.count("HeapFree"), 0u);
    EXPECT_EQ(definitions.count("HeapSize"), 0u);
    EXPECT_NE(wineDefinitionsSummary(report, root.string()).find("9 C files"), std::string::npos);
}

TEST(WineDefinitions, NoFolderGivesNoneAndSaysWhy)
{
    WineDefinitionsReport report;
    // An empty folder name is an input of its own, with a different reason in the summary than a
    // folder that lacks dlls/.
    EXPECT_TRUE(readWineDefinitions("", report).empty());
    EXPECT_FALSE(report.read);
    EXPECT_EQ(wineDefinitionsSummary(report, ""), "Wine's definitions: none: no Wine source folder given\n");
    const std::string missing = (fs::temp_directory_path() / "no_such_wine_source").string();
    // The same report is used again, so it still has to give the new reason and not the one from
    // the first call.
    EXPECT_TRUE(readWineDefinitions(missing, report).empty());
    // The summary names the folder once, among its inputs.
    EXPECT_EQ(wineDefinitionsSummary(report, missing), "Wine's definitions: none: its folder has no dlls/\n");
}

// The folder tools/setup.sh unpacks, where the build has one.
TEST(WineDefinitions, TheRealSourceNamesTheParametersItsHeadersLeaveOut)
{
    const std::string sourceDir = VIEWER_WINE_SOURCE_DIR;
    // The empty check has to come first: an empty path joined with "dlls" is the relative path
    // dlls, which could exist in the working directory.
    if (sourceDir.empty() || !fs::is_directory(fs::path(sourceDir) / "dlls")) GTEST_SKIP() << "no Wine source folder";
    WineDefinitionsReport report;
    const SourceDefinitions definitions = readWineDefinitions(sourceDir, report);
    // Gives the first definition of a name in one library as text. A failure then tells whether
    // the name is unknown ("none") or known in other libraries only ("none in user32").
    const auto signatureIn = [&](const std::string& name, const std::string& library) {
        const auto found = definitions.find(name);
        if (found == definitions.end()) return std::string("none");
        for (const SourceDefinition& definition : found->second) {
            if (definition.library == library) return signatureText(name, definition.parameters);
        }
        return std::string("none in ") + library;
    };
    // These signatures are tied to the source folder the build uses; a different Wine source may
    // spell a type or a parameter name in another way.
    EXPECT_EQ(signatureIn("GetOpenFileNameA", "comdlg32"), "GetOpenFileNameA(OPENFILENAMEA *|ofn)");
    EXPECT_EQ(signatureIn("DrawFrameControl", "user32"), "DrawFrameControl(HDC|hdc, LPRECT|rc, UINT|uType, UINT|uState)");
    EXPECT_EQ(signatureIn("GdipCreateBitmapFromFile", "gdiplus"),
              "GdipCreateBitmapFromFile(GDIPCONST WCHAR *|filename, GpBitmap **|bitmap)");
    EXPECT_EQ(signatureIn("NtReadVirtualMemory", "ntdll"),
              "NtReadVirtualMemory(HANDLE|process, const void *|addr, void *|buffer, SIZE_T|size, SIZE_T *|bytes_read)");
    EXPECT_EQ(signatureIn("PeekMessageW", "user32"), "PeekMessageW(MSG *|msg_out, HWND|hwnd, UINT|first, UINT|last, UINT|flags)");
    EXPECT_EQ(signatureIn("InitCommonControlsEx", "comctl32"), "InitCommonControlsEx(const INITCOMMONCONTROLSEX *|lpInitCtrls)");
    EXPECT_EQ(signatureIn("TrackPopupMenuEx", "user32"),
              "TrackPopupMenuEx(HMENU|handle, UINT|flags, INT|x, INT|y, HWND|hwnd, TPMPARAMS *|params)");
    // Variadic functions are left out of the definitions, so the name must be absent altogether.
    EXPECT_EQ(definitions.count("wsprintfA"), 0u);
}

}  // namespace
