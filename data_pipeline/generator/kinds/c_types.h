#pragma once
// What a C type is, as the catalogue reads it (a parameter's or a member's: its class, size and
// 32-bit slots), and the names read from it: the type rule, and a keyword of the dialect renamed.

#include <clang-c/Index.h>

#include <string>
#include <vector>

// What a C type is, as the type rule reads it (through its typedefs).
enum class ValueClass {
    Unknown,    // no type known (a macro's parameter)
    Pointer,    // also a handle, an array, a reference, a function
    Signed,     // a signed integer
    Unsigned,   // an unsigned integer
    Boolean,    // C++'s bool or C's _Bool
    Floating,   // float or double
    Enumeration,
    Structure,  // a structure or union by value
};

// One catalogue slot of a parameter: "_lo" for the low half of a 64-bit integer, "_x" for a
// field of a structure by value, "" for a parameter of one slot.
struct ParameterSlot {
    std::string suffix;
    std::string code;  // "l", "SINGLE", "DOUBLE"
};

// One C parameter of a function as its declaration gives it.
struct ParameterInfo {
    std::string name;      // as the declaration spells it; empty where it names none
    std::string typeText;  // the type as written: "LPOPENFILENAMEA", "const INITCOMMONCONTROLSEX *"
    int slotCount = 1;     // the catalogue slots it takes: 2 for a 64-bit integer, one per 32 bits of a structure
    ValueClass valueClass = ValueClass::Unknown;
    long long byteSize = 0;  // sizeof the type; 0 when unknown
    // Its slots in order; where empty, slotCount slots of "l" (one "", two "_lo" "_hi", more "_0" "_1"...).
    std::vector<ParameterSlot> slots;
    int stackUnits() const;  // the 32-bit units it takes on the stack: 2 for a double
};
using FunctionParameters = std::vector<ParameterInfo>;

// The type, text and class of a declared C type (a parameter's or a member's).
ParameterInfo parameterTypeOf(CXType declared);

// The same read from a type's text alone (another source's "OPENFILENAMEA*", "HWND", "UINT"), where
// no parser saw the type: a pointer, a handle, an LP... typedef or a known scalar; else Unknown.
ParameterInfo parameterOfTypeText(const std::string& typeText);

// Whether a name is one of the keywords of the dialect (any letter case): "type", "String".
bool isDialectKeyword(const std::string& name);

// The type rule: a name read from the C type alone (HWND hWnd, LPRECT lpRect, DWORD dwValue).
std::string nameFromType(const ParameterInfo& type);
// A keyword used as a name, written under the type rule's prefix: type of a DWORD is dwType.
std::string keywordRenamed(const std::string& keyword, const ParameterInfo& type);

// The 32-bit stack units of a type as another source writes it, where that can be read with
// certainty; -1 otherwise. A text equal to the prototype's has the prototype's units.
int stackUnitsOfTypeText(const std::string& text, const ParameterInfo& prototype);

// The catalogue slots of a parameter whose type another source writes, where they are certain: a
// pointer, a handle or a 32-bit scalar one "l", float one SINGLE, double one DOUBLE, a 64-bit
// integer "_lo" and "_hi"; none for a structure by value or a type that cannot be read.
std::vector<ParameterSlot> slotsOfTypeText(const std::string& text);

// A name the dialect can declare: letters, digits and _, not beginning with a digit.
bool isDialectName(const std::string& name);
