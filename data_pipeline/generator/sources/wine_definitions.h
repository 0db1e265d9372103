#pragma once
// Wine's own definitions of the functions its DLLs implement, read from Wine's source (the C files
// of dlls/*/, not their tests): the parameter names that the headers often leave out. A definition
// is a stdcall function (WINAPI, CALLBACK, NTAPI, WINGDIPAPI, STDMETHODCALLTYPE, STDAPI and their
// kind) whose parameter list a body follows; file-local (static) and variadic ones are none. The
// files are read by a tokenizer of their own, not parsed: comments, literals and preprocessor lines
// are skipped, the branches of every #if read but those a literal 0 rules out. An export of a DLL's
// export list that names the function implementing it (user32's TrackPopupMenuEx is win32u's
// NtUserTrackPopupMenuEx, kernel32's HeapAlloc ntdll's RtlAllocateHeap) is a definition in that
// DLL with that function's parameters.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data_pipeline/generator/ground/parameter_records.h"

// One definition as its file spells it.
struct DefinitionInSource {
    std::string name;
    std::vector<SourceParameter> parameters;  // none for (void) and (); an empty name where it names none
};

// What one C file holds.
struct SourceScan {
    std::vector<DefinitionInSource> definitions;
    int prototypes = 0;          // a stdcall declaration ending in ';'
    int fileLocal = 0;           // static: no DLL exports it
    int variadic = 0;            // WINAPIV and ...: the catalogue lists no such function
    int unnamedParameters = 0;   // among those of the definitions kept
};

// The definitions in the text of one C file, in order.
SourceScan scanDefinitions(std::string_view source);

// An export of a DLL's export list that names the function implementing it: "@ stdcall
// TrackPopupMenuEx(long long long long long ptr) NtUserTrackPopupMenuEx" (in the DLL itself or
// one it imports), or a forward to another DLL ("ntdll.RtlAllocateHeap").
struct ExportAlias {
    std::string exportName;
    std::string targetLibrary;  // the DLL forwarded to, lower case; empty: the exporting DLL's own
    std::string target;
    std::size_t argumentCount = 0;
};

// The stdcall exports of an export list's text that name another function, for 32-bit x86 (no
// -arch that leaves i386 out, no -noname, no forward to an ordinal).
std::vector<ExportAlias> exportAliases(std::string_view exportList);

// The DLL a file of Wine's source belongs to, as the catalogue names libraries: the folder under
// dlls/ ("dlls/winspool.drv/info.c" gives "winspool.drv"); empty for a file elsewhere.
std::string libraryOfSourceFile(const std::string& relativePath);

struct WineDefinitionsReport {
    bool read = false;  // the folder has a dlls/ folder
    std::string folder;
    int filesRead = 0;
    long long bytesRead = 0;
    int definitions = 0;  // kept
    int functionNames = 0;
    int namesInSeveralLibraries = 0;  // kernel32 and kernelbase, gdi32 and win32u, an i386 twin aside
    int prototypes = 0;
    int fileLocal = 0;
    int variadic = 0;
    int parameters = 0;
    int unnamedParameters = 0;
    int exportListsRead = 0;
    int aliasesAdded = 0;           // an export taking the parameters of the function it names
    int aliasesWithoutDefinition = 0;
    int aliasesOfAnotherCount = 0;  // the definition's parameters are not the export list's arguments
    std::map<std::string, int> definitionsPerLibrary;  // the definitions in its folder's C files
    double seconds = 0;  // reading and tokenizing, on one core
};

// Every definition under sourceDir/dlls (the tests/ folders left out), by function name; the
// definitions of one name in the order of their files' paths, those of files for other machines
// (signal_arm.c, signal_x86_64.c) last. Then, for an export of a DLL's export list
// file that names another function and that no C file of that DLL's folder defines, a definition
// in that DLL with the parameters of the function named (the first definition in the folder of the
// DLL forwarded to, one with the export list's count of arguments first, else the first), where their
// count is the export list's.
SourceDefinitions readWineDefinitions(const std::string& sourceDir, WineDefinitionsReport& report);

// The summary's section: the counts, or why there are none.
std::string wineDefinitionsSummary(const WineDefinitionsReport& report, const std::string& folderGiven);
