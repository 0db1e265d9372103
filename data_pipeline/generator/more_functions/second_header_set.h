#pragma once
// Wine's Windows headers as a second header set. It adds functions only: a stdcall prototype whose
// name no MinGW-w64 header declares, proven as MinGW-w64's functions are (an import library, else
// its header's DLL). Constants and structures that the two sets define differently are listed for
// review; MinGW-w64's stay in the catalogue unless two witnesses decide otherwise (witness_choice).

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/rules/function_proof.h"
#include "data_pipeline/generator/units/header_units.h"

// Where a Wine include folder (Debian's /usr/include/wine/wine) keeps the two parts of the set.
struct SecondHeaderFolders {
    std::string headers;  // the Windows headers: DIR/windows
    std::string runtime;  // the C runtime they include: DIR/msvcrt
};
// Nothing when DIR has no windows/windows.h.
std::optional<SecondHeaderFolders> secondHeaderFolders(const std::string& dir);

// Whether a header declares Wine's internal system calls (ntuser.h, ntgdi.h): never read.
bool isInternalSystemCallHeader(const std::string& header);
// The top-level headers of the set that are read (as topLevelHeaders gives them), and those that are not.
std::vector<std::string> secondSetHeaders(const std::string& includeDir);
std::vector<std::string> internalSystemCallHeaders(const std::string& includeDir);

// Whether a function is one of Wine's own interfaces (wine_..., __wine_...).
bool isOwnInterfaceName(const std::string& name);

// Every name under which MinGW-w64 declares a function, in any form: each declaration (also one
// that is not stdcall or is variadic), a function-like macro, a macro that renames a declared
// function, and the plain name of an A/W pair. Upper-cased: the dialect does not tell case apart.
std::set<std::string> declaredFunctionNames(const std::map<std::string, FunctionCandidate>& functions,
                                            const std::vector<FunctionMacro>& functionMacros,
                                            const std::vector<MacroDefinition>& objectMacros);

struct SecondSetFunctions {
    ApiResult apis;  // the functions added, with their counts by library, proof and reason
    int declaredByFirstSet = 0;  // the first set declares the name: its declaration stands
    int ownInterfaces = 0;       // wine_..., __wine_...
    int keptUnderFullName = 0;   // an A form whose plain name the first set declares
};

// The functions of the set's units whose names firstSetNames (upper-cased) lacks, each proven by
// an import library, else by the export table of its header's DLL; a header's DLL is that of most
// of the import-proven functions of its file, those the first set declares as well included.
SecondSetFunctions secondSetFunctions(const std::vector<UnitJob>& jobs, const std::set<std::string>& firstSetNames,
                                      const ExportIndex& exports, const DllExportLookup& systemDlls);

// A name that both sets define, with each set's value and headers.
struct SetDisagreement {
    std::string name;
    std::string firstValue;
    std::string firstHeaders;
    std::string secondValue;
    std::string secondHeaders;
};

struct SecondSetAudit {
    int constantsCompared = 0;
    int structuresCompared = 0;
    std::vector<SetDisagreement> constants;   // another value
    std::vector<SetDisagreement> structures;  // another size
};

// The catalogue's constants and structures against the second set's own choice of each name.
// firstTypes: the listed types; typeCandidates: their layouts, by name.
SecondSetAudit auditSecondSet(const std::vector<DataLine>& firstConstants, const std::vector<DataLine>& secondConstants,
                              const std::vector<DataLine>& firstTypes, const std::map<std::string, TypeCandidate>& typeCandidates,
                              const std::map<std::string, TypeCandidate>& secondTypes);

// What the second set is compared with: the first set's results.
struct FirstSetResults {
    std::set<std::string> functionNames;  // declaredFunctionNames
    const ExportIndex* exports = nullptr;
    DllExportLookup systemDlls;
    const std::vector<DataLine>* constants = nullptr;
    const std::vector<DataLine>* types = nullptr;
    const std::map<std::string, TypeCandidate>* typeCandidates = nullptr;
};

struct SecondSetReport {
    std::string folder;
    std::size_t headersRead = 0;
    std::map<std::string, std::vector<std::string>> headersWithErrors;  // by the kind of their first error
    std::vector<std::string> headersNotRead;
    SecondSetFunctions functions;
    SecondSetAudit audit;
    // The set's own choice of each constant and structure, with its headers in the set, for the
    // values that two witnesses decide.
    std::vector<DataLine> constants;
    std::map<std::string, TypeCandidate> types;
};

// The set's headers parsed as runUnits parses them, its C runtime searched before them and a
// precompiled windows.h written to precompiledPath. Nothing of it depends on the first set, so it
// may run while the first set's units do.
struct SecondSetUnits {
    std::vector<std::string> headers;
    std::vector<std::string> headersNotRead;
    std::vector<UnitJob> jobs;
};
// How the set's units are parsed: its headers, its C runtime searched before them.
ParseSettings secondSetParseSettings(const SecondHeaderFolders& folders, const std::string& resourceDir);
SecondSetUnits parseSecondHeaderSet(const SecondHeaderFolders& folders, const std::string& resourceDir,
                                    const std::string& precompiledPath);

// The set's functions and its audit against the first set.
SecondSetReport secondSetReport(const std::string& folder, SecondSetUnits& units, const FirstSetResults& first);

// The summary's section on the second set; without a report, that there was none.
std::string secondSetSummary(const std::optional<SecondSetReport>& report, const std::string& folderGiven);
