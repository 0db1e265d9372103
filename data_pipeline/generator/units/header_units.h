#pragma once
// Every header in a translation unit of its own: windows.h, the prerequisites the header needs,
// the header. Constants and types are taken only from units that parse without errors.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/kinds/function_declarations.h"
#include "data_pipeline/generator/kinds/macro_constants.h"
#include "data_pipeline/generator/kinds/macro_functions.h"
#include "data_pipeline/generator/sources/parse_unit.h"
#include "data_pipeline/generator/kinds/type_macros.h"
#include "data_pipeline/generator/kinds/struct_types.h"

// The declarations of one header's unit: windows.h, the header's prerequisites, the header.
struct UnitJob {
    std::string header;
    std::vector<std::string> prerequisites;
    // The header the unit begins with: windows.h, or for a kernel-mode header the driver kit's
    // (kernelBases), or none. A unit of the driver kit gives functions only.
    std::string base = baseHeaderName();
    bool clean = false;    // no errors: constants and types are taken from it
    // Read as C++ (after windows.h), since only C++ can read it: its constants and types are those
    // of names no C unit defines (cplusplus_only_headers), proven in C++ units.
    bool cplusplus = false;
    // A header that does not parse in a unit of its own but that a clean unit of another header
    // includes (as it must be included): read through that one, whose unit gives what it defines.
    std::string readThrough;
    std::set<std::string> included;  // the headers a clean unit included, as an #include names them
    std::string error;     // the kind of its first error
    std::string errorText;
    MissingDeclaration missing;  // what its first error lacks (missingOfFirstError)
    std::map<std::string, std::string> declared;  // file-scope names of a clean unit and their files
    std::vector<MacroDefinition> macros;
    std::vector<EnumeratorDefinition> enumerators;
    std::vector<FunctionMacro> functionMacros;
    std::map<std::string, FunctionCandidate> functions;
    std::map<std::string, TypeCandidate> types;
    std::map<std::string, MacroValue> values;
    std::vector<TypeMacro> typeMacros;  // macros that name a structure in the unit's view
};

// Runs task(0) ... task(count - 1) on as many threads as the process has cores (their freed memory
// goes back to the system with releaseUnitEntries, not here).
void runInParallel(std::size_t count, const std::function<void(std::size_t)>& task);

// windows.h first, then the others in order; each parsed after a precompiled windows.h written to
// precompiledPath (removed again), in parallel. A header that fails is tried after prerequisites.
// otherUnits: one that still fails is read in the driver kit's unit, as C++, or through another
// header (the first set; Wine's headers are read after windows.h only).
std::vector<UnitJob> runUnits(const ParseSettings& settings, const std::vector<std::string>& headers,
                              const std::string& precompiledPath, bool otherUnits = true);

// Whether the job's unit is one of the driver kit (a kernel-mode header): functions only.
bool inDriverKitUnit(const UnitJob& job);

// The headers an origin may name beside its unit's: those that parse in units of their own after
// windows.h. One that does not may have no include guard (wsdtypes.h), and a program cannot
// include it twice.
std::set<std::string> parsingHeaders(const std::vector<UnitJob>& jobs);

// The constants of the clean units, windows.h's first: of the C units, or of the C++ units of the
// headers only C++ can read.
std::vector<UnitConstants> constantsOfUnits(std::vector<UnitJob>& jobs, bool cplusplusUnits = false);

// The summary's lines of the headers read in the driver kit's units and of those read through
// another header.
std::string otherUnitsSummary(const std::vector<UnitJob>& jobs);

// Leaves of each job what says which unit it is and how it parsed (header, prerequisites, base,
// clean, cplusplus, readThrough, included, its first error and what that lacks): for after the
// last reader of its entries.
// keepConstants: its macros, their values and its enumerators stay, for constantsOfUnits. The
// memory goes back to the system.
void releaseUnitEntries(std::vector<UnitJob>& jobs, bool keepConstants = false);
