#pragma once
// Functions of the headers: their stack parameters as a 32-bit stdcall caller passes them, and
// the check of each against the decorated names of the import libraries.

#include <clang-c/Index.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/sources/import_library.h"
#include "data_pipeline/generator/ground/left_out_counts.h"
#include "data_pipeline/generator/kinds/c_types.h"

struct ParsedUnit;

// What the catalogue needs of a function to name its parameters.
struct FunctionToName {
    std::string cName;    // the exported name: "GetOpenFileNameA"
    std::string library;  // "comdlg32"
    FunctionParameters parameters;
    // Whose names the parameters' own are: the SDK metadata's for a function only it declares.
    bool declaredByMetadata = false;
};

// How the generator came to a function's parameters.
enum class FunctionOrigin {
    Prototype,           // a stdcall prototype
    EmptyParameterList,  // "()" in C, taken as no parameters when the import says @0
    Intrinsic,           // declared cdecl, inline or as an intrinsic; the import is stdcall
    Renamed,             // a macro renames it to a declared function (psapi's K32..., _Interlocked...)
    FunctionMacro,       // a function-like macro: one 32-bit slot per macro parameter
    CplusplusOnly,       // a stdcall prototype that its header declares only for C++
    SdkMetadata,         // declared by no header, only by the Windows SDK metadata
};

extern const char* const notStdcallReason;
extern const char* const invalidDeclarationReason;
const char* originText(FunctionOrigin origin);

struct FunctionCandidate {
    std::string name;
    std::string parameters;       // "hWnd.l,lpText.l", empty without parameters
    std::int32_t byteCount = 0;   // what the parameters take on the stack
    std::string leftOutReason;    // empty when the declaration itself is usable
    FunctionOrigin origin = FunctionOrigin::Prototype;
    bool slotsKnown = false;      // parameters and byteCount hold even when the reason is notStdcallReason
    std::string header;           // the top-level header it was declared through
    std::string declaredIn;       // the file that declares it: "commctrl.h", "gdiplus/gdiplusflat.h"
    FunctionParameters parameterInfo;  // each C parameter: its own name, its type as written, its slots
};

// A function declaration's parameters and stack bytes, or the reason it cannot be used; a C++
// reference is passed as the pointer it is.
FunctionCandidate describeFunction(CXCursor cursor, const std::string& name);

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
    std::map<std::string, std::set<std::string>> alsoExportedBy;  // libraries that export a symbol another one claimed
};

// The library name users write for a DLL: lower case, ".dll" dropped, other extensions kept.
std::string libraryNameOf(const std::string& dllName);
// Whether the import library serves user-mode programs: no C runtime, API-set stub or driver.
bool isSystemLibrary(const std::string& archiveName, const std::string& dllName);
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
