#pragma once
// The enumerators of the headers: constants that a program names as it names a macro.

#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/sources/clang_text.h"

struct ParsedUnit;

struct EnumeratorDefinition {
    std::string name;
    std::vector<SourceToken> initialiser;  // the tokens after '='; empty when it has none
    std::string header;                    // the file it is written in
    long long value = 0;
    bool isUnsigned = false;               // the enum's integer type is unsigned
};

// The enumerators written in the given headers, anonymous enums and those of typedefs and records
// among them, in order, each name once.
std::vector<EnumeratorDefinition> collectEnumerators(const ParsedUnit& parsed, const std::set<std::string>& headers,
                                                     const std::string& includeDir);
