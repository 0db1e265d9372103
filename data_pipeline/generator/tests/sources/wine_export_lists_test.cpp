/*
 * Checks how Wine export lists are read, from a single function line up to a folder tree of DLLs.
 * The parsing and argument-size tests work on literals in memory, while the last test writes a
 * small tree to the temporary directory and reads it back. Parsed entries are flattened to one
 * string, so a single comparison covers convention, name, arguments, implementation and flags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data_pipeline/generator/sources/wine_export_lists.h"

namespace {

namespace fs = std::filesystem;

// An entry as "convention name(arguments) implementation [flags]".
std::string entryText(const ExportListEntry& entry)
{
    std::string text = entry.convention + " " + entry.name + "(";
    // Arguments are joined by exactly one space, so the expected "long ptr" for the input "long
    // ptr" shows that the parser splits on runs of blanks.
    for (std::size_t i = 0; i < entry.arguments.size(); ++i) text += (i ? " " : "") + entry.arguments[i];
    text += ")";
    if (!entry.implementation.empty()) text += " " + entry.implementation;
    if (entry.isPrivate) text += " [private]";
    if (entry.byOrdinalOnly) text += " [ordinal]";
    if (entry.forOtherMachines) text += " [other machines]";
    return text;
}

TEST(WineExportLists, EachFunctionLineWithItsFlagsArgumentsAndImplementation)
{
    // The -arch cases turn on whether 32-bit x86 is included: win64 and !i386 give [other
    // machines], while win32 and i386,x86_64 do not. Flags such as -norelay, -import and -ret64
    // leave no trace in the text.
    const std::pair<const char*, const char*> cases[] = {
        {"@ stdcall AmsiInitialize(wstr ptr)", "stdcall AmsiInitialize(wstr ptr)"},
        {"@ stdcall -private DllGetVersion(ptr)", "stdcall DllGetVersion(ptr) [private]"},
        {"@ stdcall -arch=win64 RtlAddFunctionTable(ptr long long)", "stdcall RtlAddFunctionTable(ptr long long) [other machines]"},
        {"@ stdcall -arch=!i386 NotOnX86(long)", "stdcall NotOnX86(long) [other machines]"},
        {"@ stdcall -arch=i386,x86_64 OnX86(long)", "stdcall OnX86(long)"},
        {"@ stdcall -arch=win32 OnWin32(long)", "stdcall OnWin32(long)"},
        {"12 stdcall -noname -ordinal DPA_LoadStream(ptr ptr ptr ptr)", "stdcall DPA_LoadStream(ptr ptr ptr ptr) [ordinal]"},
        {"@ stdcall MD5Init(ptr) ntdll.MD5Init", "stdcall MD5Init(ptr) ntdll.MD5Init"},
        {"@ stdcall -norelay -import\tImported(long  ptr) # a remark", "stdcall Imported(long ptr)"},
        {"@ stdcall -ret64 Quad(int64 double)", "stdcall Quad(int64 double)"},
        {"@ stdcall NoArguments()", "stdcall NoArguments()"},
        {"@ cdecl sprintf(ptr str)", "cdecl sprintf(ptr str)"},
        {"@ varargs wsprintfA(ptr str)", "varargs wsprintfA(ptr str)"},
    };
    for (const auto& [line, expected] : cases) {
        const std::vector<ExportListEntry> entries = parseExportList(line);
        // Must be an ASSERT: it ends the test before entries[0] is read from an empty result.
        ASSERT_EQ(entries.size(), 1u) << line;
        EXPECT_EQ(entryText(entries[0]), expected) << line;
    }
    // A stub, a variable, a comment and an empty line are no functions.
    EXPECT_TRUE(parseExportList("@ stub Unimplemented\n@ extern Variable\n# @ stdcall Commented(long)\n\n").empty());
}

TEST(WineExportLists, ArgumentBytesOnX86)
{
    // Sizes add up per argument, 4 bytes or 8 for int64 and double. One word without a size makes
    // the whole result -1, so "ptr int128" does not give 4. Words are case-sensitive.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{}, 0},
        {{"long", "ptr"}, 8},
        {{"str", "wstr", "float"}, 12},
        {{"int64", "double"}, 16},
        {{"ptr", "int128"}, -1},
        {{"segptr"}, -1},
        {{"Long"}, -1},
    };
    for (const auto& [arguments, bytes] : cases) EXPECT_EQ(argumentBytes(arguments), bytes) << arguments.size();
}

TEST(WineExportLists, EveryDllFolderItsListUnderItsName)
{
    const fs::path root = fs::temp_directory_path() / ("wine_export_lists_" + std::to_string(getpid()));
    fs::create_directories(root / "dlls/amsi");
    fs::create_directories(root / "dlls/winspool.drv");
    fs::create_directories(root / "dlls/empty");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // lists are read.
    std::ofstream(root / "dlls/amsi" / exportListFileName("amsi")) << "@ stdcall AmsiInitialize(wstr ptr)\n@ stub AmsiNotify\n";
    std::ofstream(root / "dlls/winspool.drv" / exportListFileName("winspool.drv")) << "@ stdcall OpenPrinterA(str ptr ptr)\n";
    std::ofstream(root / "dlls/amsi/amsi.c") << "HRESULT WINAPI AmsiInitialize(LPCWSTR app, HAMSICONTEXT *context) {}\n";
    const WineExportLists lists = readWineExportLists(root.string());
    EXPECT_TRUE(lists.read);
    // Three folders but two lists: the empty folder counts for nothing, nor does amsi.c.
    EXPECT_EQ(lists.listsRead, 2);
    ASSERT_EQ(lists.byLibrary.size(), 2u);
    ASSERT_EQ(lists.byLibrary.at("amsi").size(), 1u);
    EXPECT_EQ(lists.byLibrary.at("amsi")[0].name, "AmsiInitialize");
    EXPECT_EQ(lists.byLibrary.at("winspool.drv")[0].name, "OpenPrinterA");
    // Removed before the last checks on purpose: root then names a missing folder, which must give
    // read == false.
    fs::remove_all(root);
    EXPECT_FALSE(readWineExportLists(root.string()).read);
    EXPECT_FALSE(readWineExportLists("").read);
}

}  // namespace
