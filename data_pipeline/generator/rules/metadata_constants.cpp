/*
 * Adds the constants that only the metadata defines, and accounts for each name it reads. A name
 * first passes the tests that need no value: whether the headers have it, whether it was given by
 * hand, and whether its form rules it out. Only then are its values compared across namespaces and
 * the first one written as the catalogue's text. Each way out of that loop raises a counter of the
 * audit, from which the summary is later written, so a new way out needs its counter too.
 */
#include "data_pipeline/generator/rules/metadata_constants.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/kinds/macro_constants.h"

namespace {

constexpr const char* handWrittenReason = "a member that the metadata's enum definitions give by hand (enums.json), no header's name";
constexpr const char* guidReason = "a GUID (of type Guid) that the rule of the GUIDs leaves out";
constexpr const char* scopedReason = "a value of a scoped enum";
constexpr const char* pointerReason = "of a pointer type (a MAKEINTRESOURCE value)";
constexpr const char* severalValuesReason = "the metadata gives it different values in different namespaces";
constexpr const char* outsideCodePageReason = "a string with a character outside the ANSI code page (Windows-1252)";
constexpr const char* unsafeStringReason = "a string with a quote, bar or control character (NUL among them)";
constexpr const char* unreadNumberReason = "a value that does not read as a number of its kind";
constexpr const char* unknownKindReason = "a value of no kind the catalogue writes";

// Written in decimal within these bounds, as the headers write most values that need no more than
// 16 bits; the wider ones (flags, masks, HRESULTs and NTSTATUS codes) mostly in hex.
constexpr long long smallestDecimal = -65536;
constexpr long long largestDecimal = 65535;
constexpr long long lowest32 = -2147483648LL;
constexpr long long highestUnsigned32 = 4294967295LL;

constexpr const char* stringKind = "String";
constexpr const char* floatingKinds[] = {"Single", "Double"};
constexpr const char* signedKinds[] = {"SByte", "Int16", "Int32", "Int64"};
constexpr const char* unsignedKinds[] = {"Byte", "UInt16", "UInt32", "UInt64"};
// The summary names only this many namespaces, those with the most added constants.
constexpr std::size_t summaryNamespaces = 25;

template <std::size_t N>
bool isOneOf(const std::string& kind, const char* const (&kinds)[N])
{
    for (const char* k : kinds) {
        if (kind == k) return true;
    }
    return false;
}

// An integer of the extract (exact decimal) as the bits it has: the 64-bit two's complement.
struct IntegerValue {
    // Needed beside the bits, which are the same for -1 and for 18446744073709551615.
    bool negative = false;
    unsigned long long bits = 0;
};

// Negative text goes through the signed reader and the rest through the unsigned one, so that the
// upper half of UInt64 can be read. Empty text, text without digits, trailing characters and
// values beyond 64 bits give nothing.
std::optional<IntegerValue> integerValue(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // The readers set errno on overflow but do not clear it on success, so an old error would turn
    // down a good value.
    errno = 0;
    IntegerValue value;
    if (text[0] == '-') {
        const long long signedValue = std::strtoll(text.c_str(), &end, 10);
        value.negative = signedValue < 0;
        value.bits = static_cast<unsigned long long>(signedValue);
    } else {
        value.bits = std::strtoull(text.c_str(), &end, 10);
    }
    if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
    return value;
}

// A negative value is compared as signed again: -2147483648 fits, -2147483649 does not.
bool fitsIn32Bits(const IntegerValue& value)
{
    return value.negative ? static_cast<long long>(value.bits) >= lowest32
                          : value.bits <= static_cast<unsigned long long>(highestUnsigned32);
}

std::string hexText(unsigned long long bits)
{
    // Room for the prefix, the 16 digits of a 64-bit value and the closing NUL, 19 characters in
    // all.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "&H%llX", bits);
    return buffer;
}

// Decimal inside the bounds, hex outside: 65535 stays as it is and 65536 becomes &H10000. A minus
// sign on an unsigned kind counts as unreadable.
std::optional<std::string> integerText(const MetadataConstant& constant)
{
    const std::optional<IntegerValue> value = integerValue(constant.value);
    if (!value || (value->negative && !isOneOf(constant.kind, signedKinds))) return std::nullopt;
    const bool inDecimalRange = value->negative ? static_cast<long long>(value->bits) >= smallestDecimal
                                                : value->bits <= static_cast<unsigned long long>(largestDecimal);
    if (inDecimalRange) return value->negative ? std::to_string(static_cast<long long>(value->bits)) : std::to_string(value->bits);
    // The mask drops the sign extension: Int32 -2147467259 becomes &H80004005 rather than
    // &HFFFFFFFF80004005. Int64 -5000000000 does not fit in 32 bits and keeps its whole pattern,
    // &HFFFFFFFED5FA0E00.
    return hexText(fitsIn32Bits(*value) ? value->bits & 0xFFFFFFFFULL : value->bits);
}

// The extract's shortest decimal text ("0.5", "1e-05"), its exponent written as BASIC writes it.
std::optional<std::string> floatingText(const MetadataConstant& constant)
{
    const std::string& text = constant.value;
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // The number is read only to check it. The extract's own text is what gets written, so no
    // digits change on a way through double.
    const double value = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan", and turns a value too large for double into infinity;
    // none of these can be written as a constant.
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    std::string written = text;
    for (char& c : written) {
        if (c == 'e') c = 'E';
    }
    return written;
}

// What two namespaces' values are compared by: the 32-bit pattern the catalogue compares by where
// it fits (Int32 -1 and UInt32 4294967295 are one value), the text otherwise.
std::string comparedValue(const MetadataConstant& constant)
{
    // Where there are no such bits the kind is part of the text, so the same digits under two
    // kinds count as different values.
    if (const std::optional<std::uint32_t> bits = metadataBits(constant)) return "bits " + std::to_string(*bits);
    return constant.kind + " " + constant.value;
}

// The form that leaves a name out, in any namespace that gives it.
const char* formReason(const std::string& name, const std::vector<MetadataConstant>& entries, const MetadataForms& forms)
{
    // The strongest reason wins, not the first found: a GUID form ends the search at once, and a
    // scoped enum replaces a pointer form seen in an earlier namespace. Null means that no
    // namespace's form stands in the way.
    const char* reason = nullptr;
    for (const MetadataConstant& entry : entries) {
        const std::optional<MetadataForm> form = metadataFormOf(forms, name, entry.api);
        if (!form) continue;
        if (*form == MetadataForm::Guid) return guidReason;
        if (*form == MetadataForm::Scoped) reason = scopedReason;
        else if (!reason) reason = pointerReason;
    }
    return reason;
}

std::string valuesText(const std::vector<MetadataConstant>& entries)
{
    std::string text;
    for (const MetadataConstant& entry : entries) {
        if (!text.empty()) text += "; ";
        text += entry.kind + " " + entry.value + " (" + entry.api + ")";
    }
    return text;
}

// A list that is not given counts as empty, so no name is found in it.
std::set<std::string> caselessNames(const std::vector<DataLine>* lines)
{
    std::set<std::string> names;
    if (lines) {
        for (const DataLine& line : *lines) names.insert(caselessName(line.name));
    }
    return names;
}

// U+0080 to U+00FF are Windows-1252's bytes A0 to FF and control characters; 80 to 9F hold these.
constexpr std::uint32_t windows1252High[] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
constexpr std::uint32_t firstHighByte = 0x80;
constexpr std::uint32_t firstLatin1Byte = 0xA0;
constexpr std::uint32_t lastLatin1Byte = 0xFF;

// Code points below 0x80 and from 0xA0 to 0xFF are their own bytes. For the others the place in
// the table gives the byte, from 0x80 for the first entry to 0x80 + 31 = 0x9F for the last. The
// control characters U+0080 to U+009F are in neither group and give nothing.
std::optional<char> windows1252Byte(std::uint32_t codePoint)
{
    if (codePoint < firstHighByte || (codePoint >= firstLatin1Byte && codePoint <= lastLatin1Byte)) {
        return static_cast<char>(codePoint);
    }
    for (std::size_t i = 0; i < std::size(windows1252High); ++i) {
        if (windows1252High[i] != 0 && windows1252High[i] == codePoint) return static_cast<char>(firstHighByte + i);
    }
    return std::nullopt;
}

}  // namespace

// Decodes UTF-8 one character at a time and gives up on the whole text at the first one that is
// malformed or has no byte in the code page. The bytes E2 82 AC, for example, give 2, then 0x82,
// then 0x20AC, which is the table's first entry and so the byte 0x80. An empty text gives an empty
// result, not a failure.
std::optional<std::string> windows1252Text(const std::string& utf8)
{
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        std::uint32_t codePoint = lead;
        if (lead >= 0xF0) { length = 4; codePoint = lead & 0x07U; }
        else if (lead >= 0xE0) { length = 3; codePoint = lead & 0x0FU; }
        else if (lead >= 0xC0) { length = 2; codePoint = lead & 0x1FU; }
        else if (lead >= 0x80) return std::nullopt;  // a continuation byte without its lead
        // Checked before the continuation bytes are read, so that a character cut off at the end
        // does not lead past the text.
        if (i + length > utf8.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0U) != 0x80U) return std::nullopt;
            // Each continuation byte carries six bits, below those gathered so far.
            codePoint = (codePoint << 6) | (next & 0x3FU);
        }
        const std::optional<char> byte = windows1252Byte(codePoint);
        if (!byte) return std::nullopt;
        bytes += *byte;
        i += length;
    }
    return bytes;
}

// Sets whyNot exactly when it returns nothing; on success the caller's string is left as it was.
std::optional<std::string> metadataConstantText(const MetadataConstant& constant, std::string& whyNot)
{
    std::optional<std::string> text;
    if (constant.kind == stringKind) {
        // The code page comes first, so a string that fails both tests is reported for its
        // characters and not for its quotes or control characters.
        const std::optional<std::string> ansi = windows1252Text(metadataText(constant).value_or(""));
        if (!ansi) {
            whyNot = outsideCodePageReason;
            return std::nullopt;
        }
        text = stringConstantText(*ansi);
        if (!text) whyNot = unsafeStringReason;
        return text;
    }
    if (isOneOf(constant.kind, floatingKinds)) text = floatingText(constant);
    else if (isOneOf(constant.kind, signedKinds) || isOneOf(constant.kind, unsignedKinds)) text = integerText(constant);
    else {
        whyNot = unknownKindReason;
        return std::nullopt;
    }
    if (!text) whyNot = unreadNumberReason;
    return text;
}

MetadataConstants metadataOnlyConstants(const HeaderConstants& headers, const MetadataValues& metadata, const MetadataForms& forms)
{
    MetadataConstants result;
    MetadataConstantsAudit& audit = result.audit;
    const std::set<std::string> listed = caselessNames(headers.catalogue);
    std::set<std::string> secondSet = caselessNames(headers.secondSet);
    // These names are taken as they are, and firstSetNames and handWrittenMembers are searched
    // with the caseless name, so the caller must supply them in the form that caselessName gives.
    if (headers.secondSetNames) secondSet.insert(headers.secondSetNames->begin(), headers.secondSetNames->end());
    static const std::set<std::string> noNames;
    const std::set<std::string>& firstSet = headers.firstSetNames ? *headers.firstSetNames : noNames;

    for (const auto& [name, entries] : metadata.constants) {
        if (entries.empty()) continue;
        ++audit.namesRead;
        const std::string caseless = caselessName(name);
        const bool handWritten = forms.handWrittenMembers.count(caseless) != 0;
        if (handWritten) ++audit.handWritten;
        // At most one of the three flags is true, in this order of precedence, so a name that
        // several sets have is counted once.
        const bool listedAlready = listed.count(caseless) != 0;
        const bool ofFirstSet = !listedAlready && firstSet.count(caseless) != 0;
        const bool ofSecondSet = !listedAlready && !ofFirstSet && secondSet.count(caseless) != 0;
        // From here targetNames equals targetListed plus targetLeftOut at the end of each round:
        // every way out for a name not given by hand raises exactly one of the two. The summary's
        // percentages rest on that.
        if (!handWritten) ++audit.targetNames;
        if (listedAlready || ofFirstSet || ofSecondSet) {
            if (handWritten) ++audit.handWrittenOfHeaders;
            else if (listedAlready) ++audit.targetListed;
            else ++audit.targetLeftOut;
            // A flag adds 0 or 1. Names given by hand are included here, unlike in the target's
            // counts, because these three are parts of namesRead.
            audit.inCatalogue += listedAlready;
            audit.leftOutByFirstSet += ofFirstSet;
            audit.onlySecondSet += ofSecondSet;
            continue;
        }
        if (handWritten) {
            countLeftOut(audit.leftOut, handWrittenReason);
            continue;
        }
        // Every reason from here on leaves out a name of the target.
        const auto leaveOut = [&](const std::string& reason) {
            countLeftOut(audit.leftOut, reason);
            ++audit.targetLeftOut;
        };
        // Comes before the values are compared, so a GUID or scoped name that also has several
        // values is reported for its form.
        if (const char* reason = formReason(name, entries, forms)) {
            leaveOut(reason);
            continue;
        }
        std::set<std::string> values;
        for (const MetadataConstant& entry : entries) values.insert(comparedValue(entry));
        if (values.size() > 1) {
            leaveOut(severalValuesReason);
            audit.severalValues.push_back(name + ": " + valuesText(entries));
            continue;
        }
        std::string whyNot;
        // The values agree by now, but the first entry's kind still decides the spelling: for one
        // and the same pattern, Int32 -1 gives -1 and UInt32 4294967295 gives &HFFFFFFFF.
        const std::optional<std::string> text = metadataConstantText(entries.front(), whyNot);
        if (!text) {
            leaveOut(whyNot);
            continue;
        }
        ++audit.targetListed;
        // The origin stays empty; the source set below is what marks the line as the metadata's.
        DataLine line{name, *text, ""};
        line.source = EntrySource::Metadata;
        result.lines.push_back(std::move(line));
        // Only the first entry is counted, even when several namespaces agree, so both maps add up
        // to the number of lines added.
        ++audit.addedByKind[entries.front().kind];
        ++audit.addedByNamespace[entries.front().api];
    }
    return result;
}

std::string metadataConstantsSummary(const std::optional<MetadataConstantsAudit>& audit, const std::string& whyNone)
{
    std::ostringstream out;
    out << "Constants only the Windows SDK metadata defines: a constant or enum value of the metadata whose name no header of"
           " either set defines (letter case aside) is listed with the metadata's value: an integer in signed decimal where its"
           " kind reads it between -65536 and 65535, else in hex (the 32-bit pattern; beyond 32 bits the 64-bit one); Single and"
           " Double in decimal; a string whose characters are all in Windows-1252. Its origin says it rests on the metadata alone";
    // No audit means that the metadata was not used: the section then gives only the caller's
    // reason.
    if (!audit) {
        out << "\n  none: " << whyNone << "\n";
        return out.str();
    }
    // Both totals are summed from the maps printed further down, so the headline figures cannot
    // drift from the details.
    std::size_t added = 0;
    for (const auto& [kind, count] : audit->addedByKind) added += count;
    std::size_t leftOut = 0;
    for (const auto& [reason, count] : audit->leftOut) leftOut += count;
    out << "\n  " << audit->namesRead << " names of the metadata (property keys are not in the extract): " << audit->inCatalogue
        << " listed already (the headers' constants, Wine's, the GUIDs), " << audit->leftOutByFirstSet
        << " defined by MinGW-w64's headers and left out by their rules (Constants left out above), " << audit->onlySecondSet
        << " defined only by Wine's headers and left out by the rule of Wine's constants, "
        << added << " added, " << leftOut << " left out\n";
    out << "  added by kind:";
    for (const auto& [kind, count] : audit->addedByKind) out << " " << kind << " " << count;
    std::vector<std::pair<std::size_t, std::string>> byNamespace;
    for (const auto& [api, count] : audit->addedByNamespace) byNamespace.emplace_back(count, api);
    // The map delivers the namespaces in alphabetical order, and the stable sort keeps that order
    // among equal counts, so the text is the same from run to run.
    std::stable_sort(byNamespace.begin(), byNamespace.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    out << "\n  added by namespace (" << byNamespace.size() << " namespaces, the first " << summaryNamespaces << "):";
    for (std::size_t i = 0; i < byNamespace.size() && i < summaryNamespaces; ++i) {
        out << (i ? ", " : " ") << byNamespace[i].second << " " << byNamespace[i].first;
    }
    out << "\n  members that the enum definitions give by hand: " << audit->handWritten << ", " << audit->handWrittenOfHeaders
        << " of them names a header defines (the header's definition stands)\n";
    out << "  left out:\n";
    for (const auto& [reason, count] : audit->leftOut) out << "    " << count << "  " << reason << "\n";
    // Without any target names the share is 0.0 instead of a division by zero. One name of three
    // gives "33.3 %".
    const auto percent = [&](std::size_t part) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f %%", audit->targetNames ? 100.0 * part / audit->targetNames : 0.0);
        return std::string(buffer);
    };
    // The last percentage is the check on the audit: it falls short of 100.0 when a name went
    // uncounted, or when there were no names.
    out << "  of the " << audit->targetNames << " names that are no member given by hand: " << audit->targetListed << " in the catalogue ("
        << percent(audit->targetListed) << "), " << audit->targetLeftOut << " left out with a reason ("
        << percent(audit->targetLeftOut) << "): " << percent(audit->targetListed + audit->targetLeftOut) << "\n";
    if (!audit->severalValues.empty()) {
        out << "  names the metadata gives different values (left out):\n";
        for (const std::string& entry : audit->severalValues) out << "    " << entry << "\n";
    }
    return out.str();
}
