/*
 * Turns the constants, types and origins texts into two lists: entries for the compiler to check
 * and differences already found by reading. The origins lines come first, filed by name into one
 * map for constants and one for types, because the data entries are then looked up in them. A
 * constant becomes 32 bits, a text or a GUID; a type becomes packed members with offsets and a
 * size, worked out by recursion through the types it contains. An entry that fails a test is
 * listed as a difference and left out of the entries to compile. Entries resting on the metadata
 * alone are counted instead.
 */
#include "data_pipeline/check/catalogue_entries.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>

#include "catalogue/catalogue.h"
#include "common/ascii_upper.h"
#include "common/fields.h"
#include "data_pipeline/check/check_text.h"

namespace {

constexpr std::string_view hexPrefix = "&H";
constexpr std::size_t maxHexDigits = 8;
constexpr std::size_t maxWideHexDigits = 16;  // a 64-bit value of the metadata
// The two limits together take in both readings of 32 bits: the lowest signed value and the
// highest unsigned one.
constexpr long long smallestValue = -2147483648LL;
constexpr long long largestValue = 4294967295LL;
// Array members carry their upper index after this text, counted from zero, so the element count
// is that index plus one.
constexpr std::string_view elementsOpen = "(0 TO ";
constexpr std::string_view baseHeader = "windows.h";
constexpr int maxTypeNesting = 64;  // deeper than any real structure: a cycle

constexpr std::uint32_t longBytes = 4;
constexpr std::uint32_t byteBytes = 1;
constexpr std::uint32_t doubleBytes = 8;
constexpr std::uint32_t wordBytes = 2;
constexpr std::uint32_t singleBytes = 4;

// An empty text passes, which is why isMetadataConstantForm tests for missing digits itself.
bool isUpperHex(std::string_view digits)
{
    for (const char c : digits) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// Packed sizes of the catalogue's types, each worked out once.
struct PackedSizes {
    // Not owned: the map, and the texts its views point into, must outlive this object.
    const std::map<std::string, std::string_view, std::less<>>* definitions;
    // Filled by typeSize after a definition was read to its end, so a type that failed is worked
    // out again, with its error, for the next type that contains it.
    std::map<std::string, std::uint32_t, std::less<>> known;

    // Declared ahead of its body because the two recurse into each other: members asks codeSize
    // for each member, codeSize asks typeSize for a nested type, and typeSize calls members again.
    std::optional<std::vector<PackedMember>> members(std::string_view definition, int depth, std::string& error);

    // Adds up the member sizes without any padding. A type of two l members gives 8, and a type
    // holding two of those gives 16, the second lookup coming from known. On failure the result is
    // empty and error says why.
    std::optional<std::uint32_t> typeSize(std::string_view name, int depth, std::string& error)
    {
        const auto found = known.find(name);
        if (found != known.end()) return found->second;
        const auto definition = definitions->find(name);
        if (definition == definitions->end()) {
            error = "member type " + std::string(name) + " is no TYPE of the catalogue";
            return std::nullopt;
        }
        // A type that contains itself never gets into known, so nothing but this limit ends the
        // recursion. Depth grows by one per nested type, not per member.
        if (depth > maxTypeNesting) {
            error = "member type " + std::string(name) + " contains itself";
            return std::nullopt;
        }
        const auto parts = members(definition->second, depth + 1, error);
        if (!parts) return std::nullopt;
        std::uint32_t size = 0;
        for (const PackedMember& part : *parts) size += part.size;
        known.emplace(std::string(name), size);
        return size;
    }

    // The first letters l, b, d and s decide before any name is looked up, so typeSize is reached
    // only by codes that begin otherwise and are not WORD, SHORT or SINGLE.
    std::optional<std::uint32_t> codeSize(std::string_view code, int depth, std::string& error)
    {
        if (code.empty()) {
            error = "member without a type code";
            return std::nullopt;
        }
        switch (code.front()) {
        case 'l': return longBytes;
        case 'b': return byteBytes;
        case 'd': return doubleBytes;
        case 's': {
            // The digits after the s are the length in bytes: s16 takes 16.
            const auto length = wholeNumber<std::uint32_t>(code.substr(1), 10);
            if (!length) error = "type code " + std::string(code) + " reads as a string of length \"" + std::string(code.substr(1)) + "\"";
            return length;
        }
        default: break;
        }
        if (code == "WORD" || code == "SHORT") return wordBytes;
        if (code == "SINGLE") return singleBytes;
        return typeSize(code, depth, error);
    }
};

// Strings and nested types come out as Other, since they hold no single number.
NumberKind numberKind(std::string_view code)
{
    if (code.empty()) return NumberKind::Other;
    if (code.front() == 'd' || code == "SINGLE") return NumberKind::Floating;
    if (code.front() == 'l' || code.front() == 'b' || code == "WORD" || code == "SHORT") return NumberKind::Integer;
    return NumberKind::Other;
}

// Reads members separated by commas, each a name and a type code with a dot between, and keeps
// their order, which addType relies on to pair them with designators. The first member that can't
// be read ends the whole definition with an error.
std::optional<std::vector<PackedMember>> PackedSizes::members(std::string_view definition, int depth, std::string& error)
{
    std::vector<PackedMember> result;
    for (const std::string_view member : splitAll(definition, ',')) {
        std::string_view name = fieldOf(member, '.', 1);
        std::uint32_t count = 1;
        const std::size_t open = name.find(elementsOpen);
        if (open != std::string_view::npos) {
            const std::string_view inner = name.substr(open + elementsOpen.size());
            // The text after the opening must end in a bracket: from "Data(0 TO 7)" the rest is
            // "7)", the last index 7, the count 8 and the name Data.
            const auto last = inner.empty() || inner.back() != ')' ? std::nullopt
                                                                    : wholeNumber<std::uint32_t>(inner.substr(0, inner.size() - 1), 10);
            if (!last) {
                error = "member " + std::string(name) + " has no element count";
                return std::nullopt;
            }
            count = *last + 1;
            name = name.substr(0, open);
        }
        const std::string_view code = fieldOf(member, '.', 2);
        const auto size = codeSize(code, depth, error);
        if (!size) return std::nullopt;
        // An array has the size of all its elements and the kind Other. One declared (0 TO 0) has
        // a count of 1, so it keeps the kind of its element.
        result.push_back({std::string(name), *size * count, count == 1 ? numberKind(code) : NumberKind::Other});
    }
    return result;
}

// The key for comparing names without regard to letter case; reports still show the spelling of
// the data file.
std::string upperCased(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) c = asciiUpper(c);
    return upper;
}

struct Origin {
    std::vector<std::string> headers;
    // Views into the origins text, so they are good only while that text lives. Absent means the
    // line had no such field, and addType then lists no members.
    std::optional<std::vector<std::string_view>> designators;
    std::string unspecifiedArray;
    bool isEnumerator = false;
    bool isGuid = false;
    EntrySource source = EntrySource::MinGW;
    std::string unknownSource;  // a last field that names no source
};

constexpr std::string_view wineSourceField = "wine";
constexpr std::string_view cplusplusSourceField = "c++";
constexpr std::string_view metadataSourceField = "metadata";
constexpr std::size_t guidBytes = 16;

// An empty field leaves the default, MinGW. An unknown word is kept so that originFault can report
// it.
void readSource(Origin& origin, std::string_view field)
{
    if (field == wineSourceField) origin.source = EntrySource::Wine;
    else if (field == cplusplusSourceField) origin.source = EntrySource::Cplusplus;
    else if (field == metadataSourceField) origin.source = EntrySource::Metadata;
    else if (!field.empty()) origin.unknownSource = std::string(field);
}

// A fault of the origins line itself, before anything is compiled.
std::optional<std::string> originFault(const Origin& origin, bool isType)
{
    // Tested first because source still holds its default here, and without this the entry would
    // be compiled against the wrong headers.
    if (!origin.unknownSource.empty()) return "the origins name no header set or language " + origin.unknownSource;
    // The metadata alone gives constants and GUIDs, never a layout.
    if (origin.source == EntrySource::Metadata && isType) return "a type of the SDK metadata alone";
    return std::nullopt;
}

// Why a text is no GUID in the registry form (upper-case hex digits, braces); nothing when it is one.
bool guidTextFault(const std::string& text)
{
    // 32 digits, four dashes and two braces. With the brace at index 0, groups of 8, 4, 4 and 4
    // digits put the dashes at 9, 14, 19 and 24.
    constexpr std::size_t length = 38;
    constexpr std::size_t dashAt[] = {9, 14, 19, 24};
    if (text.size() != length || text.front() != '{' || text.back() != '}') return true;
    // Starts after the opening brace and stops before the closing one, both tested above.
    for (std::size_t i = 1; i + 1 < length; ++i) {
        const bool dash = std::find(std::begin(dashAt), std::end(dashAt), i) != std::end(dashAt);
        const char c = text[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return true;
    }
    return false;
}

struct DataEntry {
    std::string name;
    std::string definition;
};

// The names and definitions are copied because the parsed catalogue is local and gone on return.
// Entries without a name are passed over.
std::vector<DataEntry> dataEntries(std::string_view fileText)
{
    Catalogue catalogue;
    parseCatalogueText(catalogue, fileText);
    std::vector<DataEntry> entries;
    entries.reserve(static_cast<std::size_t>(catalogue.entryCount));
    for (std::int32_t i = 0; i < catalogue.entryCount; ++i) {
        if (entryName(catalogue, i).empty()) continue;
        entries.push_back({std::string(entryName(catalogue, i)), std::string(entryDefinition(catalogue, i))});
    }
    return entries;
}

// The dialect does not tell letter case apart: two names of one file that differ in case only are
// one name to it.
void addCaseCollisions(CatalogueInputs& inputs, const std::vector<DataEntry>& entries,
                       const std::map<std::string, Origin, std::less<>>& origins)
{
    std::map<std::string, std::string> firstSpelling;  // upper-cased: the first name with it
    for (const DataEntry& data : entries) {
        // emplace leaves an earlier spelling in place, so later ones are compared with the first.
        // After Point, a POINT is reported; a second Point, spelled alike, is not.
        const auto [first, added] = firstSpelling.emplace(upperCased(data.name), data.name);
        if (added || first->second == data.name) continue;
        // The origin may be missing, as this runs before the entries are matched with their
        // origins; the headers then stay empty.
        const auto origin = origins.find(data.name);
        inputs.differences.push_back({data.name, origin == origins.end() ? "" : headerList(origin->second.headers), data.definition,
                                      "the same name as " + first->second + " (letter case aside)"});
    }
}

// "QuadPart+4": the designator and where in the C member the catalogue member starts.
std::pair<std::string, std::optional<std::uint32_t>> splitDesignator(std::string_view text)
{
    // Only a number after the last plus counts as a start: "QuadPart+4" gives QuadPart and 4. Any
    // other text is returned whole, without a start.
    const std::size_t plus = text.rfind('+');
    if (plus != std::string_view::npos) {
        const auto from = wholeNumber<std::uint32_t>(text.substr(plus + 1), 10);
        if (from) return {std::string(text.substr(0, plus)), from};
    }
    return {std::string(text), std::nullopt};
}

// Reads the members, tests their names and the number of designators, then lays them out. The
// entry is added at the very end, so a type with a fault leaves one difference here and no
// half-filled entry.
void addType(CatalogueInputs& inputs, PackedSizes& sizes, const DataEntry& data, const Origin& origin)
{
    CatalogueDifference fault{data.name, headerList(origin.headers), data.definition, ""};
    std::string error;
    const auto members = sizes.members(data.definition, 0, error);
    if (!members) {
        fault.compilerValue = "not read: " + error;
        inputs.differences.push_back(fault);
        return;
    }
    std::set<std::string> seen;
    for (const PackedMember& member : *members) {
        // Members that differ only in case would be one name to the dialect, so the comparison
        // uses the upper-cased form.
        if (!seen.insert(upperCased(member.name)).second) {
            fault.compilerValue = "member name " + member.name + " twice (letter case aside)";
            inputs.differences.push_back(fault);
            return;
        }
    }
    CheckEntry entry;
    entry.kind = EntryKind::Type;
    entry.name = data.name;
    entry.headers = origin.headers;
    entry.catalogueText = data.definition;
    entry.unspecifiedArray = origin.unspecifiedArray;
    entry.source = origin.source;
    // Designators and members are paired by position, so unequal counts would pair the wrong ones
    // or read past the end of the shorter list.
    if (origin.designators && origin.designators->size() != members->size()) {
        fault.compilerValue = "the origins give " + std::to_string(origin.designators->size()) + " designators for " +
                              std::to_string(members->size()) + " members";
        inputs.differences.push_back(fault);
        return;
    }
    // Members follow each other without gaps: sizes 4, 1 and 2 give offsets 0, 4 and 5 and a total
    // of 7.
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < members->size(); ++i) {
        const PackedMember& member = (*members)[i];
        if (origin.designators) {
            auto [designator, from] = splitDesignator((*origin.designators)[i]);
            // With a start given, the member covers part of a C member, so its number kind is
            // dropped. The test is whether a start is present, so "+0" drops it too.
            entry.members.push_back({member.name, std::move(designator), offset, member.size, from, from ? NumberKind::Other : member.kind});
        }
        // Outside the condition, so that the size is right for a type without designators as well.
        offset += member.size;
    }
    entry.size = offset;
    inputs.entries.push_back(std::move(entry));
}

}  // namespace

// Takes a quoted text, a hexadecimal number or a decimal one, and returns nothing for any other
// form. Numbers end up as 32 bits without a sign: -1 and &HFFFFFFFF give the same value.
std::optional<ConstantValue> parseConstantValue(std::string_view definition)
{
    ConstantValue value;
    // The length test keeps a lone quote, which is both first and last character, from passing as
    // a text.
    if (definition.size() >= 2 && definition.front() == '"' && definition.back() == '"') {
        value.isText = true;
        value.text = std::string(definition.substr(1, definition.size() - 2));
        return value;
    }
    if (definition.substr(0, hexPrefix.size()) == hexPrefix) {
        const std::string_view digits = definition.substr(hexPrefix.size());
        if (digits.size() > maxHexDigits || !isUpperHex(digits)) return std::nullopt;
        const auto bits = wholeNumber<std::uint32_t>(digits, 16);
        if (!bits) return std::nullopt;
        value.bits = *bits;
        return value;
    }
    const auto number = wholeNumber<long long>(definition, 10);
    if (!number || *number < smallestValue || *number > largestValue) return std::nullopt;
    // The conversion wraps modulo 2^32, so -2147483648 becomes 2147483648, the same bit pattern.
    value.bits = static_cast<std::uint32_t>(*number);
    return value;
}

// Tests the form alone and yields no value, which lets it accept 64-bit and fractional numbers
// that parseConstantValue turns down.
bool isMetadataConstantForm(std::string_view definition)
{
    if (definition.size() >= 2 && definition.front() == '"' && definition.back() == '"') return true;
    if (definition.substr(0, hexPrefix.size()) == hexPrefix) {
        const std::string_view digits = definition.substr(hexPrefix.size());
        return !digits.empty() && digits.size() <= maxWideHexDigits && isUpperHex(digits);
    }
    // A decimal number: an optional minus, digits, an optional fraction and exponent (1.5E-05).
    std::size_t i = definition.substr(0, 1) == "-" ? 1 : 0;
    // Moves i past the digits and tells whether there was at least one since from. Both i and the
    // text are shared with the steps below, so the calls must keep their order.
    const auto digitsFrom = [&](std::size_t from) {
        while (i < definition.size() && definition[i] >= '0' && definition[i] <= '9') ++i;
        return i > from;
    };
    if (!digitsFrom(i)) return false;
    // i is moved past the point before the call, so "1." fails for want of a digit. In "1.5E-05" i
    // goes from 1 to 2, then to 3 at the E, to 5 after the sign and to 7, the end.
    if (i < definition.size() && definition[i] == '.' && !digitsFrom(++i)) return false;
    if (i < definition.size() && definition[i] == 'E') {
        ++i;
        if (i < definition.size() && (definition[i] == '+' || definition[i] == '-')) ++i;
        if (!digitsFrom(i)) return false;
    }
    // Anything left over, such as a suffix letter, makes the text no number.
    return i == definition.size();
}

std::optional<std::vector<PackedMember>> packedMembers(std::string_view definition,
                                                       const std::vector<std::pair<std::string, std::string>>& typeDefinitions,
                                                       std::string& error)
{
    // Holds views of the caller's strings, which is enough because the map and the sizes last for
    // this call only. Of two definitions with one name the first counts.
    std::map<std::string, std::string_view, std::less<>> definitions;
    for (const auto& [name, text] : typeDefinitions) definitions.emplace(name, text);
    PackedSizes sizes{&definitions, {}};
    return sizes.members(definition, 0, error);
}

// Order matters here: origins before data, and the map of all type definitions before the first
// addType, since a type may contain one that stands later in the file.
CatalogueInputs readCatalogueInputs(std::string_view constantsText, std::string_view typesText, std::string_view originsText)
{
    CatalogueInputs inputs;
    std::map<std::string, Origin, std::less<>> constantOrigins;
    std::map<std::string, Origin, std::less<>> typeOrigins;
    for (const std::string_view line : textLines(originsText)) {
        if (line.empty()) continue;
        const std::vector<std::string_view> fields = splitAll(line, '|');
        // A usable line has at least a kind, a name and a third field. Shorter lines, and further
        // down those of an unknown kind, are passed over.
        if (fields.size() < 3) continue;
        if (fields[0] == "define") {
            inputs.definitions.push_back({std::string(fields[1]), std::string(fields[2])});
            continue;
        }
        Origin origin;
        for (const std::string_view header : splitAll(fields[2], ',')) {
            // Empty names are dropped, so a line without headers keeps an empty list, which
            // headerList shows as windows.h.
            if (!header.empty()) origin.headers.emplace_back(header);
        }
        if (fields[0] == "type") {
            if (fields.size() >= 4) origin.designators = splitAll(fields[3], ',');
            if (fields.size() >= 5) origin.unspecifiedArray = std::string(fields[4]);
            if (fields.size() >= 6) readSource(origin, fields[5]);
            // emplace keeps the first line for a name; a later one for the same name has no
            // effect.
            typeOrigins.emplace(std::string(fields[1]), std::move(origin));
        } else if (fields[0] == "const" || fields[0] == "enum" || fields[0] == "guid") {
            origin.isEnumerator = fields[0] == "enum";
            origin.isGuid = fields[0] == "guid";
            if (fields.size() >= 4) readSource(origin, fields[3]);
            constantOrigins.emplace(std::string(fields[1]), std::move(origin));
        }
    }

    std::size_t withOrigin = 0;
    const std::vector<DataEntry> constants = dataEntries(constantsText);
    addCaseCollisions(inputs, constants, constantOrigins);
    for (const DataEntry& data : constants) {
        const auto origin = constantOrigins.find(data.name);
        if (origin == constantOrigins.end()) {
            inputs.differences.push_back({data.name, "", data.definition, "no origin line says which header defines it"});
            continue;
        }
        // Counted before the tests below, so an entry with a fault still uses up its origin line.
        ++withOrigin;
        if (const auto fault = originFault(origin->second, false)) {
            inputs.differences.push_back({data.name, headerList(origin->second.headers), data.definition, *fault});
            continue;
        }
        // A constant only the SDK metadata defines: no unit can hold it.
        if (origin->second.source == EntrySource::Metadata && !origin->second.isGuid) {
            if (isMetadataConstantForm(data.definition)) ++inputs.metadataConstants;
            else inputs.differences.push_back({data.name, "", data.definition, "not read: no value of the metadata constants' forms"});
            continue;
        }
        const auto value = parseConstantValue(data.definition);
        if (!value) {
            inputs.differences.push_back({data.name, headerList(origin->second.headers), data.definition, "not read: no value of the data file's forms"});
            continue;
        }
        // A metadata GUID passes this test too before it is counted, although it is not compiled.
        if (origin->second.isGuid && (!value->isText || guidTextFault(value->text))) {
            inputs.differences.push_back({data.name, headerList(origin->second.headers), data.definition, "not a GUID in the registry form"});
            continue;
        }
        if (origin->second.source == EntrySource::Metadata) {
            ++inputs.metadataGuids;
            continue;
        }
        CheckEntry entry;
        // The GUID comes first because its value is also a text.
        entry.kind = origin->second.isGuid ? EntryKind::Guid : value->isText ? EntryKind::Text : EntryKind::Number;
        entry.name = data.name;
        entry.headers = origin->second.headers;
        entry.catalogueText = data.definition;
        entry.bits = value->bits;
        entry.isEnumerator = origin->second.isEnumerator;
        entry.text = value->text;
        entry.source = origin->second.source;
        inputs.entries.push_back(std::move(entry));
    }

    const std::vector<DataEntry> types = dataEntries(typesText);
    addCaseCollisions(inputs, types, typeOrigins);
    std::map<std::string, std::string_view, std::less<>> definitions;
    // The views point into types, which must stay unchanged while sizes is in use. Types without
    // an origin line are included, so that others can still contain them.
    for (const DataEntry& data : types) definitions.emplace(data.name, data.definition);
    // One object for all the types, so that a nested type's size is worked out once and shared.
    PackedSizes sizes{&definitions, {}};
    for (const DataEntry& data : types) {
        const auto origin = typeOrigins.find(data.name);
        if (origin == typeOrigins.end()) {
            inputs.differences.push_back({data.name, "", data.definition, "no origin line says which header defines it"});
            continue;
        }
        ++withOrigin;
        if (origin->second.designators) inputs.typesHaveDesignators = true;
        if (const auto fault = originFault(origin->second, true)) {
            inputs.differences.push_back({data.name, headerList(origin->second.headers), data.definition, *fault});
            continue;
        }
        addType(inputs, sizes, data, origin->second);
    }
    // The lines left over name something that neither data file holds.
    inputs.originsWithoutEntry = constantOrigins.size() + typeOrigins.size() - withOrigin;
    return inputs;
}

// Expects the 16 bytes as they lie in memory on a little-endian machine and returns an empty text
// for any other length. The first three fields are read backwards, the last eight bytes in order:
// 00 04 02 00 at the start is printed as 00020400.
std::string guidRegistryText(const std::string& bytes)
{
    if (bytes.size() != guidBytes) return "";
    // The step through unsigned char keeps a byte such as FF from being extended with its sign and
    // printed as eight digits.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    // Room for the 38 characters and the closing zero.
    char text[40];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", byte(3), byte(2), byte(1),
                  byte(0), byte(5), byte(4), byte(7), byte(6), byte(8), byte(9), byte(10), byte(11), byte(12), byte(13), byte(14), byte(15));
    return text;
}

// Joins with the comma that the origins lines are split by, so a list reads the same in a report
// as in its origin line.
std::string headerList(const std::vector<std::string>& headers)
{
    if (headers.empty()) return std::string(baseHeader);
    std::string list;
    for (const std::string& header : headers) {
        if (!list.empty()) list += ',';
        list += header;
    }
    return list;
}
