#pragma once
// The proof of functions by the import libraries: which library claims a decorated name that
// several export, and the check of each declaration's stack bytes against the decorated names
// (or, where those lack it, the export table of its header's DLL among the system DLLs).

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/ground/left_out_counts.h"
#include "data_pipeline/generator/kinds/function_declarations.h"
#include "data_pipeline/generator/sources/import_library.h"

struct ExportedFunction {
    std::string library;     // as the program's users write it: "user32", "winspool.drv"
    std::string exportName;  // empty when the DLL exports it by ordinal only
};

struct ExportIndex {
    std::map<std::string, ExportedFunction> bySymbol;           // "_Sleep@4"
    std::map<std::string, std::set<std::int32_t>> byteCounts;  // "Sleep": every @N found
    std::map<std::string, std::set<std::string>> alsoExportedBy;  // libraries that export a symbol another one claimed
};

// The archives in the order in which they claim a symbol that several of them export.
std::vector<std::string> libraryPriorityOrder(std::vector<std::string> archiveNames);
// How that order is made, for the summary.
std::string libraryChoiceText();
void addExports(ExportIndex& index, const std::vector<ImportedFunction>& functions);

// The names that a system DLL's export table holds, by library name ("comctl32"); null when the
// folder of system DLLs has no such DLL.
using DllExportLookup = std::function<const std::set<std::string>*(const std::string& library)>;

// A prototype whose stack bytes no decorated import name of it has.
struct ByteCountDisagreement {
    std::string name;
    std::string declaredIn;
    std::int32_t declaredBytes = 0;
    std::set<std::int32_t> importedBytes;
};

struct ApiResult {
    std::vector<DataLine> lines;
    std::vector<FunctionToName> lineFunctions;  // the function of each line, for nameApiParameters
    std::map<std::string, int> functionsPerLibrary;
    LeftOutCounts leftOut;
    LeftOutCounts added;  // entries owed to each rule beyond plain stdcall prototypes
    std::map<std::string, int> confirmedByDllPerLibrary;  // entries that only a DLL's export table proves
    std::vector<std::string> confirmedByDll;              // their functions' names
    std::vector<ByteCountDisagreement> byteCountDisagreements;
};

// The DLL of each header file that declares import-proven functions ("commctrl.h": "comctl32").
using HeaderLibraries = std::map<std::string, std::string>;
HeaderLibraries headerLibrariesOf(const std::map<std::string, FunctionCandidate>& functions, const ExportIndex& exports);

// Keeps the functions whose stack bytes match their import; an A/W pair gives the plain name with
// the alias suffix A and the W form under its full name. With system DLLs, a stdcall prototype
// that no import library names at all is kept when its header's own DLL exports the plain name;
// the headers' DLLs are those of headerLibraries when given, else those of the functions.
ApiResult verifyFunctions(const std::map<std::string, FunctionCandidate>& functions, const ExportIndex& exports,
                          const DllExportLookup& systemDlls = {}, const HeaderLibraries* headerLibraries = nullptr);
// How a header's own DLL is chosen, for the summary.
std::string headerLibraryText();

// The summary's section on the functions: by library, those beyond plain stdcall prototypes, the
// choice of a function's library, and what the system DLLs (systemDllsDir, as given) confirmed.
std::string functionsSummary(const ApiResult& apis, const std::string& systemDllsDir, bool haveSystemDlls, long systemDllTablesRead);
