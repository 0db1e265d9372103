#pragma once
// Functions of the headers: their stack parameters as a 32-bit stdcall caller passes them, and
// the check of each against the decorated names of the import libraries.

#include <clang-c/Index.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/catalogue_generator/data_file_writer.h"
#include "tools/catalogue_generator/import_library.h"
#include "tools/catalogue_generator/left_out_counts.h"

struct ParsedUnit;

struct FunctionCandidate {
    std::string name;
    std::string parameters;       // "hWnd.l,lpText.l", empty without parameters
    std::int32_t byteCount = 0;   // what the parameters take on the stack
    std::string leftOutReason;    // empty when the declaration itself is usable
};

// Every function declared in the given top-level headers of the unit, first declaration only.
void collectFunctions(const ParsedUnit& parsed, const std::set<std::string>& headers, const std::string& includeDir,
                      std::map<std::string, FunctionCandidate>& functions);

struct ExportedFunction {
    std::string library;     // as the program's users write it: "user32", "winspool.drv"
    std::string exportName;  // empty when the DLL exports it by ordinal only
};

struct ExportIndex {
    std::map<std::string, ExportedFunction> bySymbol;           // "_Sleep@4"
    std::map<std::string, std::set<std::int32_t>> byteCounts;  // "Sleep": every @N found
};

// The library name users write for a DLL: lower case, ".dll" dropped, other extensions kept.
std::string libraryNameOf(const std::string& dllName);
// Whether the import library serves user-mode programs: no C runtime, API-set stub or driver.
bool isSystemLibrary(const std::string& archiveName, const std::string& dllName);
// The archives in the order in which they claim a symbol that several of them export.
std::vector<std::string> libraryPriorityOrder(std::vector<std::string> archiveNames);
void addExports(ExportIndex& index, const std::vector<ImportedFunction>& functions);

struct ApiResult {
    std::vector<DataLine> lines;
    std::map<std::string, int> functionsPerLibrary;
    LeftOutCounts leftOut;
};

// Keeps the functions whose stack bytes match their import, folds A/W pairs into one entry.
ApiResult verifyFunctions(const std::map<std::string, FunctionCandidate>& functions, const ExportIndex& exports);
