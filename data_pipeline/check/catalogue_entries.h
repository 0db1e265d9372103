#pragma once
// The catalogue as the check sees it: every constant and type of the data files with the headers
// that define it, the value it must have and the layout the target dialect gives it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Guid: a GUID as a string constant in the registry form, held against the 16 bytes the compiler
// lays out for its name where INITGUID makes the header's declaration a definition.
enum class EntryKind : std::uint8_t { Number, Text, Type, Guid };

// The header set and language an entry comes from, which its unit is compiled in: the origins'
// last field ("wine", "c++"), MinGW-w64's headers as C without one; "metadata": the SDK metadata
// alone gives it, and no compiler can prove it.
enum class EntrySource : std::uint8_t { MinGW, Wine, Cplusplus, Metadata };

// Whether a member holds a floating-point number: a DOUBLE or SINGLE read from an integer, or the
// other way round, has the right size and the wrong value.
enum class NumberKind : std::uint8_t { Floating, Integer, Other };

// One member of a TYPE, held against the C member its designator names.
struct MemberCheck {
    std::string name;        // the catalogue's member name
    std::string designator;  // what offsetof accepts; empty for a pad or a bit-field unit
    std::uint32_t offset = 0;          // sum of the sizes of the members before it
    std::uint32_t size = 0;            // its packed size
    std::optional<std::uint32_t> partFrom;  // covers the C member's bytes from here on, not all of it
    NumberKind kind = NumberKind::Other;    // Other: an array, a string or another type
};

struct CheckEntry {
    EntryKind kind = EntryKind::Number;
    std::string name;
    std::vector<std::string> headers;  // included after windows.h, in order; the last one defines it
    std::string catalogueText;         // the definition as the data file has it, for reports
    std::uint32_t bits = 0;            // Number: the 32-bit value
    bool isEnumerator = false;         // Number: its header writes it in an enum, not as a macro
    std::string text;                  // Text, Guid: the bytes between the quotes
    std::uint32_t size = 0;            // Type: its packed size
    // Type: the C designator of an array of unspecified size that its last members are one element
    // of; then its size is C's or where that element ends, whichever is later.
    std::string unspecifiedArray;
    std::vector<MemberCheck> members;  // Type: empty until the origins give designators
    EntrySource source = EntrySource::MinGW;
};

// What the check holds the compiler's answer against. A fault found in the files themselves is a
// difference before anything is compiled.
struct CatalogueDifference {
    std::string name;
    std::string headers;
    std::string catalogueValue;
    std::string compilerValue;
};

// A macro that the generator defined in every unit before windows.h, so every unit of the check does.
struct UnitDefinition {
    std::string name;
    std::string value;  // empty: defined as #define NAME defines it
};

struct CatalogueInputs {
    std::vector<UnitDefinition> definitions;
    std::vector<CheckEntry> entries;
    std::vector<CatalogueDifference> differences;
    std::size_t originsWithoutEntry = 0;
    std::size_t metadataGuids = 0;  // GUIDs of the SDK metadata alone: counted, not compiled
    std::size_t metadataConstants = 0;  // other constants only the SDK metadata defines: read, never compiled
    bool typesHaveDesignators = false;  // false while the origins give type headers only
};

struct ConstantValue {
    bool isText = false;
    std::uint32_t bits = 0;
    std::string text;
};

// "&H" with 1 to 8 upper-case hex digits, a signed decimal within 32 bits, or "quoted text".
std::optional<ConstantValue> parseConstantValue(std::string_view definition);

// A constant that rests on the SDK metadata alone: "quoted text", "&H" with 1 to 16 upper-case hex
// digits, or a decimal number (-12, 0.5, 1E-05, 3.4028234663852886E+38).
bool isMetadataConstantForm(std::string_view definition);

struct PackedMember {
    std::string name;
    std::uint32_t size = 0;
    NumberKind kind = NumberKind::Other;
};

// The members of a TYPE definition with their packed sizes: l 4, b 1, d 8, sN N, WORD and SHORT 2,
// SINGLE 4, another type's name its packed size, name(0 TO n) n + 1 of them. The code's first
// character decides, as the viewer renders it. On failure, error says why.
std::optional<std::vector<PackedMember>> packedMembers(std::string_view definition,
                                                       const std::vector<std::pair<std::string, std::string>>& typeDefinitions,
                                                       std::string& error);

// Reads the data files' texts and the origins text into the entries the compiler is asked about.
CatalogueInputs readCatalogueInputs(std::string_view constantsText, std::string_view typesText,
                                    std::string_view originsText);

// The registry form of 16 bytes as the compiler lays out a GUID ({00020400-0000-0000-C000-000000000046});
// empty for another count of bytes.
std::string guidRegistryText(const std::string& bytes);

// Headers as a report names them: "a.h,b.h", or "windows.h" when nothing follows it.
std::string headerList(const std::vector<std::string>& headers);
