#pragma once
// The function-like macros of the headers: a call through one may reach an export of the same
// name (RtlMoveMemory), one 32-bit slot per macro parameter.

#include <set>
#include <string>
#include <vector>

struct ParsedUnit;

struct FunctionMacro {
    std::string name;
    std::vector<std::string> parameters;
};

// The function-like macros defined in the given headers, first definition of each name.
std::vector<FunctionMacro> collectFunctionMacros(const ParsedUnit& parsed, const std::set<std::string>& headers,
                                                 const std::string& includeDir);
