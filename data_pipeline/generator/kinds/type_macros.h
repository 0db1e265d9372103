#pragma once
// The macros of a unit that name a structure in its view (#define LVITEM __MINGW_NAME_AW(LVITEM),
// #define NM_LISTVIEW NMLISTVIEW): the parser says which type each one names.

#include <string>
#include <vector>

#include "data_pipeline/generator/kinds/macro_constants.h"

struct ParsedUnit;

// A macro that names a structure by one of its typedef names in the view of its unit.
struct TypeMacro {
    std::string name;
    std::string target;  // "LVITEMA"
    std::string via;     // the one name the macro is defined as ("TTTOOLINFO" for TOOLINFO), else empty
    std::string header;  // the file the macro is written in
    // That file #undefs the name too: a name it sets anew for each declaration it makes (a COM
    // header's INTERFACE), not a name of one type.
    bool undefinedByHeader = false;
};

// Declarations appended to a unit so that the parser says which type each macro names, if any.
std::string typeMacroText(const std::vector<MacroDefinition>& macros);

// The macros of a unit parsed with typeMacroText appended that name a structure or a union.
std::vector<TypeMacro> typeMacros(const ParsedUnit& parsed, const std::vector<MacroDefinition>& macros, const std::string& includeDir);
