#pragma once
// Exports that the headers reach only through a macro or an intrinsic, proven by the import
// libraries: a function-like macro (RtlMoveMemory), an object-like macro that renames the function
// (EnumProcesses to K32EnumProcesses, InterlockedIncrement to _InterlockedIncrement), or a
// declaration that is not stdcall although the DLL's export is.

#include <map>
#include <string>
#include <vector>

#include "data_pipeline/generator/kinds/function_declarations.h"
#include "data_pipeline/generator/kinds/macro_constants.h"
#include "data_pipeline/generator/kinds/macro_functions.h"
#include "data_pipeline/generator/rules/function_proof.h"

// Adds (or makes usable) a candidate for every such export whose decorated byte count agrees with
// the parameters found for it; a usable prototype of the name always wins.
void addMacroFunctions(const std::vector<FunctionMacro>& functionMacros, const std::vector<MacroDefinition>& objectMacros,
                       const ExportIndex& exports, std::map<std::string, FunctionCandidate>& functions);
