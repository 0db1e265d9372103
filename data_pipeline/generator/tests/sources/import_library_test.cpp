/*
 * Checks how MinGW import archives are turned into functions with a decorated symbol, an export
 * name and a DLL, and the naming rules around that. readArchive loads a real archive from the
 * folder the build names, and findSymbol picks one function from the result. The remaining tests
 * call the small helpers directly with tables of names: splitting decorated symbols, shortening
 * DLL names, telling system libraries from others and ordering archives.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data_pipeline/generator/kinds/function_declarations.h"
#include "data_pipeline/generator/rules/function_proof.h"
#include "data_pipeline/generator/sources/import_library.h"

namespace {

std::vector<ImportedFunction> readArchive(const std::string& name)
{
    // A file that can't be opened raises no error here: the stream yields nothing and the reader
    // gets an empty string, so the failure shows up in the caller's checks.
    std::ifstream in(std::string(VIEWER_MINGW_LIBRARIES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return readImportLibrary(bytes.str());
}

// The result points into the vector passed in, so that vector must outlive it. Null means the
// symbol is absent.
const ImportedFunction* findSymbol(const std::vector<ImportedFunction>& functions, const std::string& symbol)
{
    for (const ImportedFunction& function : functions) {
        if (function.symbol == symbol) return &function;
    }
    return nullptr;
}

TEST(ImportLibrary, ReadsDecoratedNamesExportNamesAndTheDll)
{
    struct Case {
        const char* archive;
        const char* symbol;
        const char* exportName;
        const char* dll;
    };
    // The number after @ is the size of the arguments in bytes, so twelve 4-byte parameters give
    // _CreateWindowExA@48. _wsprintfA has no such suffix and must still be found. The DLL name
    // keeps the letter case stored in the archive.
    const Case cases[] = {
        {"libkernel32.a", "_Sleep@4", "Sleep", "KERNEL32.dll"},
        {"libkernel32.a", "_GetTickCount@0", "GetTickCount", "KERNEL32.dll"},
        {"libuser32.a", "_CreateWindowExA@48", "CreateWindowExA", "USER32.dll"},
        {"libuser32.a", "_MessageBoxA@16", "MessageBoxA", "USER32.dll"},
        {"libwinspool.a", "_OpenPrinterA@12", "OpenPrinterA", "WINSPOOL.DRV"},
        {"libuser32.a", "_wsprintfA", "wsprintfA", "USER32.dll"},
        // Marked DATA (no thunk) so as not to clash with the intrinsic, yet a stdcall function.
        {"libkernel32.a", "_InterlockedIncrement@4", "InterlockedIncrement", "KERNEL32.dll"},
    };
    for (const Case& c : cases) {
        const std::vector<ImportedFunction> functions = readArchive(c.archive);
        const ImportedFunction* found = findSymbol(functions, c.symbol);
        // Has to stop the test, since found is dereferenced next.
        ASSERT_NE(found, nullptr) << c.symbol;
        EXPECT_EQ(found->exportName, c.exportName) << c.symbol;
        EXPECT_EQ(found->dllName, c.dll) << c.symbol;
    }
}

TEST(ImportLibrary, LeavesOutDataImportsAndNonArchives)
{
    // _imp__ only, no thunk: a variable that the DLL exports.
    const std::vector<ImportedFunction> msvcrt = readArchive("libmsvcrt.a");
    EXPECT_EQ(findSymbol(msvcrt, "__iob"), nullptr);
    // Shows that the reader does find functions, so that the null above means more than an empty
    // result. The pointer refers to a temporary vector and is good for this null check alone.
    EXPECT_NE(findSymbol(readArchive("libkernel32.a"), "_GetTickCount@0"), nullptr);
    EXPECT_TRUE(readImportLibrary("not an archive").empty());
    EXPECT_TRUE(readImportLibrary("!<arch>\n").empty());
    // The nines fill a whole 60-byte member header, whose ten-digit size field then claims
    // 9999999999 bytes, more than 32 bits can hold and far past the end.
    EXPECT_TRUE(readImportLibrary(std::string("!<arch>\n") + std::string(70, '9')).empty());
}

TEST(ImportLibrary, DecoratedNameParts)
{
    struct Case {
        const char* symbol;
        // -1 means no valid suffix. Zero can't serve for that, as _GetTickCount@0 really has 0
        // bytes of arguments.
        std::int32_t bytes;
        const char* name;
    };
    // A suffix counts when digits and nothing else follow the @, so "_x@" and "_a@1b" lose just
    // their underscore. "@Fast@8" loses its suffix but keeps the leading @.
    const Case cases[] = {
        {"_Sleep@4", 4, "Sleep"},       {"_GetTickCount@0", 0, "GetTickCount"}, {"_CreateWindowExA@48", 48, "CreateWindowExA"},
        {"_printf", -1, "printf"},      {"_x@", -1, "x@"},                      {"_a@1b", -1, "a@1b"},
        {"@Fast@8", 8, "@Fast"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stdcallByteCount(c.symbol), c.bytes) << c.symbol;
        EXPECT_EQ(undecoratedName(c.symbol), c.name) << c.symbol;
    }
}

TEST(ImportLibrary, LibraryNamesAsUsersWriteThem)
{
    // The name is put in lower case and ".dll" is dropped whatever its case, while other
    // extensions stay part of the name.
    EXPECT_EQ(libraryNameOf("USER32.dll"), "user32");
    EXPECT_EQ(libraryNameOf("COMCTL32.DLL"), "comctl32");
    EXPECT_EQ(libraryNameOf("WINSPOOL.DRV"), "winspool.drv");
    EXPECT_EQ(libraryNameOf("hhctrl.ocx"), "hhctrl.ocx");
    EXPECT_EQ(libraryNameOf("UxTheme.dll"), "uxtheme");
}

TEST(ImportLibrary, SystemLibrariesOnly)
{
    struct Case {
        const char* archive;
        const char* dll;
        bool system;
    };
    // The false cases are C runtimes, the api-ms-win and ext-ms-win names, and files ending in
    // .exe, .SYS or .def. WINSPOOL.DRV shows that .dll isn't the one accepted extension.
    const Case cases[] = {
        {"libkernel32.a", "KERNEL32.dll", true},
        {"libwinspool.a", "WINSPOOL.DRV", true},
        {"libmsvcrt.a", "msvcrt.dll", false},
        {"libucrtbase.a", "ucrtbase.dll", false},
        {"libmincore.a", "api-ms-win-core-file-l1-1-0.dll", false},
        {"libwindowsapp.a", "ext-ms-win-ntuser-window-l1-1-0.dll", false},
        {"libntoskrnl.a", "ntoskrnl.exe", false},
        {"libndis.a", "NDIS.SYS", false},
        {"libdpnlobby.a", "dpnlobby.def", false},
        {"libntdll.a", "ntdll.dll", true},
    };
    for (const Case& c : cases) EXPECT_EQ(isSystemLibrary(c.archive, c.dll), c.system) << c.archive;
}

TEST(ImportLibrary, PreferredLibrariesClaimSymbolsFirst)
{
    // libwsock32.a is given before libaclui.a and must come out after it, so the archives behind
    // the preferred ones are sorted by name and don't keep the order given.
    const std::vector<std::string> order = libraryPriorityOrder({"libwsock32.a", "libaclui.a", "libws2_32.a", "libkernel32.a", "libuser32.a"});
    const std::vector<std::string> expected = {"libkernel32.a", "libuser32.a", "libws2_32.a", "libaclui.a", "libwsock32.a"};
    EXPECT_EQ(order, expected);
}

}  // namespace
