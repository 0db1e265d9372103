#pragma once
// Wine's own definitions of the functions its DLLs implement, read from Wine's source (the C files
// of dlls/*/, not their tests): the parameter names that the headers often leave out. A definition
// is a stdcall function (WINAPI, CALLBACK, NTAPI, WINGDIPAPI, STDMETHODCALLTYPE, STDAPI and their
// kind) whose parameter list a body follows; file-local (static) and variadic ones are none. The
// files are read by a tokenizer of their own, not parsed: comments, literals and preprocessor lines
// are skipped, the branches of every #if read but those a literal 0 rules out.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/catalogue_generator/parameter_names.h"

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
    std::map<std::string, int> definitionsPerLibrary;
    double seconds = 0;  // reading and tokenizing, on one core
};

// Every definition under sourceDir/dlls (the tests/ folders left out), by function name; the
// definitions of one name in the order of their files' paths.
SourceDefinitions readWineDefinitions(const std::string& sourceDir, WineDefinitionsReport& report);

// The summary's section: the counts, or why there are none.
std::string wineDefinitionsSummary(const WineDefinitionsReport& report, const std::string& folderGiven);
