#pragma once
// The C unit that holds one group of entries against the cross compiler, and the reading of what
// the compiler says about it: its error lines and the data it emits.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data_pipeline/check/catalogue_entries.h"

// How a type's name is looked up: as a typedef name, else as a structure or union tag.
enum class TypeForm : std::uint8_t { Plain, StructTag, UnionTag };

// What one entry puts into the next unit of its group.
struct UnitEntry {
    const CheckEntry* entry = nullptr;
    std::size_t slot = 0;       // the entry's number within its group, part of the unit's names
    bool emitValues = false;    // its assertions failed: emit the compiler's values instead
    TypeForm form = TypeForm::Plain;
    std::vector<bool> memberLeftOut;  // members whose lines the compiler rejected
};

// What a line of the unit holds.
enum class LinePart : std::uint8_t {
    Prelude,       // includes and the check's macros
    Scope,         // the opening and closing of an entry's own block
    Integer,       // the constant is an integer (or an integer-valued pointer)
    Range,         // its value fits in 32 bits
    Value,         // its 32-bit value
    TextData,      // the string constant's bytes, emitted
    GuidReference, // the address of the GUID, whose definition the listing then holds
    TypeName,      // the typedef of the type's name
    TypeSize,      // sizeof
    MemberOffset,  // offsetof of member `member`
    MemberSize,    // sizeof of member `member`
    MemberKind,    // whether member `member` is a floating-point number
    ValueData,     // the compiler's values, emitted
};

struct UnitLine {
    LinePart part = LinePart::Prelude;
    std::size_t unitEntry = 0;  // index into the unit's entries
    std::size_t member = 0;
};

struct UnitText {
    std::string text;
    std::vector<UnitLine> lines;  // lines[n] describes line n + 1
};

// A C unit, or a C++ one (g++: static_assert, data of external linkage).
UnitText unitText(const std::vector<std::string>& headers, const std::vector<UnitEntry>& entries, bool cplusplus = false);

// The names under which the unit emits an entry's data.
std::string textDataName(std::size_t slot);
std::string valueDataName(std::size_t slot);

// The error lines of a compiler's output: where and what.
struct CompilerError {
    std::string file;
    std::size_t line = 0;
    std::string message;
};

std::vector<CompilerError> compilerErrors(std::string_view output);

// The bytes of every data object an assembly listing defines, by symbol name (without the
// leading underscore of 32-bit Windows).
std::map<std::string, std::string> assemblyData(std::string_view listing);

// A little-endian 32-bit word of emitted data.
std::uint32_t dataWord(const std::string& bytes, std::size_t index);
