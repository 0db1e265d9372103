#pragma once
// Functions that only the Windows SDK metadata declares: no header of either header set declares
// them in any form, and an import library exports their decorated name with the stack bytes that
// the metadata's parameter types give. The import library of the DLL the metadata names proves
// them where it exports the name.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/rules/function_proof.h"
#include "data_pipeline/generator/units/header_units.h"
#include "data_pipeline/generator/sources/sdk_metadata.h"

// What one header set declares of functions: every declaration (also those the catalogue leaves
// out), the function-like macros and the object macros.
struct HeaderSetDeclarations {
    std::map<std::string, FunctionCandidate> functions;
    std::vector<FunctionMacro> functionMacros;
    std::vector<MacroDefinition> objectMacros;
};
HeaderSetDeclarations declarationsOfUnits(const std::vector<UnitJob>& jobs);

// The names, upper-cased, that decide whether the SDK alone declares a function.
struct HeaderFunctionNames {
    std::set<std::string> declared;  // every name a header declares a function under in any form (declaredFunctionNames)
    // Of those, the prototypes that the catalogue does not list although nothing but their calling
    // convention, their stack size or the parser's reading of them stands against them (a header's
    // cdecl where the import is stdcall): not a macro's name, not variadic, no marshalling helper.
    // The SDK's declaration may stand in for them where the import library proves it.
    std::set<std::string> unlistedPrototypes;
};
HeaderFunctionNames headerFunctionNames(const std::vector<const HeaderSetDeclarations*>& sets, const std::vector<DataLine>& listed);

// How the A forms of a source's functions were listed beside the headers' names.
struct AnsiForms {
    int keptUnderFullName = 0;  // an A form whose plain name a header declares
    int underPlainName = 0;     // an A form under its plain name beside a header's W form
};

struct SdkOnlyFunctions {
    ApiResult apis;               // the functions added, their counts by library and the reasons of those left out
    int functionsRead = 0;        // the x86 functions of the extract
    int unreadLines = 0;          // lines of the extract that do not read
    int declaredByHeaders = 0;    // a header of either set declares the name: the header's declaration stands
    std::vector<std::string> standingIn;  // added for a header's prototype that the catalogue does not list
    int repeated = 0;             // a name the extract holds for another DLL as well: the first that its DLL proves stands
    int fromOtherLibrary = 0;     // proven by another import library than that of the DLL the metadata names
    AnsiForms ansiForms;
};

// The extract's functions that no header declares, or only as an unlisted prototype, proven by the
// import libraries.
SdkOnlyFunctions sdkOnlyFunctions(const std::vector<SdkFunction>& functions, int unreadLines, const HeaderFunctionNames& names,
                                  const ExportIndex& exports);

// A function of the metadata as a prototype's candidate: its parameters coded and named as the
// metadata gives them (paramN left to the naming pass), its namespace as its header.
FunctionCandidate metadataCandidate(const SdkFunction& function);

// The alias field of an Apis line ("A" or empty).
std::string aliasOfLine(const DataLine& line);

// The names Apis lines list, upper-cased, into names: each line's name and, for an A form under its
// plain name, its full name too.
void insertListedNames(const std::vector<DataLine>& lines, std::set<std::string>& names);

// An A form listed under its plain name (alias "A") whose plain name is taken (takenNames, upper-cased):
// listed under its full name instead. False, and the line as it was, otherwise.
bool keepUnderFullName(DataLine& line, const std::set<std::string>& takenNames);

// The A/W pairs as the headers' are where a header declares one side (declaredNames, upper-cased):
// an A form under its plain name unless that name is declared, and under it beside a declared W form.
void nameAnsiForms(std::vector<DataLine>& lines, const std::set<std::string>& declaredNames, AnsiForms& counts);

// The summary's line of the functions a source added, by library.
std::string addedPerLibraryLine(const ApiResult& apis);

// The summary's section on them; without them, why there are none.
std::string sdkOnlySummary(const std::optional<SdkOnlyFunctions>& functions, const std::string& whyNone);
