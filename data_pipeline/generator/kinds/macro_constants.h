#pragma once
// Object-like macros of the headers that evaluate to an integer or a string.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/kinds/enum_constants.h"
#include "data_pipeline/generator/ground/left_out_counts.h"

struct ParsedUnit;

using MacroToken = SourceToken;

struct MacroDefinition {
    std::string name;
    std::vector<MacroToken> body;   // of its last definition in the unit
    std::string header;             // the file that definition is written in
};

// The object-like macros whose last definition in the unit is in the given headers, in order.
std::vector<MacroDefinition> collectMacros(const ParsedUnit& parsed, const std::set<std::string>& headers,
                                           const std::string& includeDir);

// Declarations appended to a unit so that the parser evaluates each macro as the unit ends.
std::string evaluationText(const std::vector<MacroDefinition>& macros);

struct MacroValue {
    bool isString = false;
    long long integer = 0;
    bool isUnsigned = false;
    std::string text;
    std::string leftOutReason;
};

// The values of the evaluation declarations of a unit parsed with evaluationText appended.
std::map<std::string, MacroValue> evaluateMacros(const ParsedUnit& parsed);

// "&H" + upper-case hex of the 32-bit value, or signed 32-bit decimal; nothing when the value
// does not fit in 32 bits.
std::optional<std::string> integerConstantText(long long value, bool isUnsigned, bool hex);
// The quoted string; nothing when the text holds a character a data-file line cannot carry.
std::optional<std::string> stringConstantText(const std::string& text);
bool isHexLiteral(const std::string& spelling);

// The constants one unit gives.
struct UnitConstants {
    std::string header;                      // windows.h for the unit of windows.h alone
    std::vector<std::string> prerequisites;  // between windows.h and header
    std::vector<MacroDefinition> macros;
    std::map<std::string, MacroValue> values;
    std::vector<EnumeratorDefinition> enumerators;
};

// Every definition that the units give each constant, with its text as the data file writes it
// (the value in hex where its spelling is, else in decimal), and why the macros and enumerators
// that give none are left out. An enumerator that a macro of its own unit hides is none of them.
struct ConstantDefinitions {
    std::map<std::string, std::vector<Definition>> definitions;
    std::map<std::string, std::vector<std::string>> texts;  // one per definition
    std::map<std::string, std::string> failed;              // macros: the reason
    std::map<std::string, std::string> failedEnumerators;
};
ConstantDefinitions constantDefinitions(const std::vector<UnitConstants>& units);
