/*
 * Reads the extract's constants and type sizes into tables by name and converts single constants
 * on request. readMetadataValues fetches the two texts and parseMetadataValues splits them into
 * records, leaving values as the text that stood in the file. Only metadataBits and metadataText
 * interpret that text, the first for integers and the second for strings, and each gives nothing
 * for the other's kind.
 */
#include "data_pipeline/generator/sources/metadata_values.h"

#include <cerrno>
#include <cstdlib>

#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/sources/extract_files.h"

namespace {

constexpr const char* constantsFile = "constants.txt";
constexpr const char* typesFile = "types.txt";
constexpr const char* stringKind = "String";
constexpr const char* floatingKinds[] = {"Single", "Double"};
constexpr std::size_t constantFields = 4;
constexpr std::size_t typeFields = 3;
constexpr long long lowest32 = -2147483648LL;
constexpr long long highestUnsigned32 = 4294967295LL;

// The fields of a line split at every '|' that no backslash escapes; escapes stay as written.
std::vector<std::string> fieldsOf(const std::string& line)
{
    // Starting with one field means that n separators give n + 1 fields, empty ones included.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The pair is copied whole, so an escaped '|' does not split: NAME|String|a\|b|Api gives
        // four fields, the third being a\|b. The escapes have to survive here because metadataText
        // undoes them later. A backslash at the very end is kept as a plain character.
        if (line[i] == '\\' && i + 1 < line.size()) {
            fields.back() += line.substr(i, 2);
            ++i;
        } else if (line[i] == '|') {
            fields.emplace_back();
        } else {
            fields.back() += line[i];
        }
    }
    return fields;
}

template <typename Visit>
void forEachLine(const std::string& text, Visit visit)
{
    forEachTextLine(text, [&](const std::string& line) {
        if (!line.empty()) visit(fieldsOf(line));
    });
}

std::optional<long long> wholeNumber(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // The conversion functions set errno on failure but do not clear it on success, so an old
    // error would otherwise reject a good number.
    errno = 0;
    const bool negative = text[0] == '-';
    long long value = 0;
    if (negative) {
        value = std::strtoll(text.c_str(), &end, 10);
    } else {
        const unsigned long long positive = std::strtoull(text.c_str(), &end, 10);
        // Beyond the signed range it is no 32-bit value anyway.
        if (positive > static_cast<unsigned long long>(highestUnsigned32)) return std::nullopt;
        value = static_cast<long long>(positive);
    }
    // The end pointer must have reached the terminator: "12ab" stops at 'a' and a lone "-" stops
    // where it began, so both give nothing.
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

}  // namespace

MetadataValues parseMetadataValues(const std::string& constantsText, const std::string& typesText)
{
    MetadataValues values;
    forEachLine(constantsText, [&](const std::vector<std::string>& fields) {
        if (fields.size() != constantFields) return;
        // Lines for one name are appended in file order, repeated ones included, so a caller must
        // expect several records.
        values.constants[fields[0]].push_back({fields[1], fields[2], fields[3]});
    });
    forEachLine(typesText, [&](const std::vector<std::string>& fields) {
        if (fields.size() != typeFields) return;
        const std::optional<long long> size = wholeNumber(fields[1]);
        // Only sizes above zero are stored, so a type listed with 0 has no entry from that line.
        if (size && *size > 0) values.typeSizes[fields[0]].push_back({*size, fields[2]});
    });
    return values;
}

std::optional<MetadataValues> readMetadataValues(const std::string& folder)
{
    if (folder.empty()) return std::nullopt;
    const std::optional<std::string> constants = readExtractFile(folder, constantsFile);
    const std::optional<std::string> types = readExtractFile(folder, typesFile);
    if (!constants || !types) return std::nullopt;
    return parseMetadataValues(*constants, *types);
}

std::optional<std::uint32_t> metadataBits(const MetadataConstant& constant)
{
    if (constant.kind == stringKind) return std::nullopt;
    for (const char* kind : floatingKinds) {
        if (constant.kind == kind) return std::nullopt;
    }
    const std::optional<long long> value = wholeNumber(constant.value);
    if (!value || *value < lowest32 || *value > highestUnsigned32) return std::nullopt;
    // The conversion wraps modulo 2^32, so -2147483648 and 2147483648 both become 0x80000000. The
    // range check above keeps wider values from losing their upper bits here.
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::string> metadataText(const MetadataConstant& constant)
{
    if (constant.kind != stringKind) return std::nullopt;
    constexpr int hexBase = 16;
    constexpr std::size_t hexDigits = 2;
    const std::string& value = constant.value;
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            c = value[++i];
            if (c == 'n') c = '\n';
            else if (c == 'r') c = '\r';
            else if (c == 't') c = '\t';
            else if (c == '0') c = '\0';
            else if (c == 'x' && i + hexDigits < value.size()) {
                c = static_cast<char>(std::strtol(value.substr(i + 1, hexDigits).c_str(), nullptr, hexBase));
                i += hexDigits;
            }
        }
        // \0 is appended like other characters, so the text can hold a zero byte and its size()
        // must be used, not a C string length.
        text += c;
    }
    return text;
}
