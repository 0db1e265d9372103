#pragma once
// Exports that the headers reach only through a macro or an intrinsic: a function-like macro
// (RtlMoveMemory), an object-like macro that renames the function (EnumProcesses to
// K32EnumProcesses, InterlockedIncrement to _InterlockedIncrement), or a declaration that is not
// stdcall although the DLL's export is.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/kinds/function_declarations.h"
#include "data_pipeline/generator/kinds/macro_constants.h"

struct ParsedUnit;

struct FunctionMacro {
    std::string name;
    std::vector<std::string> parameters;
};

// The function-like macros defined in the given headers, first definition of each name.
std::vector<FunctionMacro> collectFunctionMacros(const ParsedUnit& parsed, const std::set<std::string>& headers,
                                                 const std::string& includeDir);

// Adds (or makes usable) a candidate for every such export whose decorated byte count agrees with
// the parameters found for it; a usable prototype of the name always wins.
void addMacroFunctions(const std::vector<FunctionMacro>& functionMacros, const std::vector<MacroDefinition>& objectMacros,
                       const ExportIndex& exports, std::map<std::string, FunctionCandidate>& functions);
