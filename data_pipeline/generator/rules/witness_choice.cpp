/*
 * Settles, for constants and structures that MinGW-w64's and Wine's headers or the metadata give
 * differently, which definition the catalogue's line carries, and records each such case in an
 * audit. The constants pass and the types pass compare the sources by value or by size, name the
 * rule that applies, let a reviewed entry overrule it where the header sets differ, and write a
 * chosen definition over the line. The types pass first withdraws replacements that would not fit
 * with the catalogue's other structures. Both passes share the audit and its set of reviewed names
 * met, so the report of unused reviews belongs after both, and the summary last.
 */
#include "data_pipeline/generator/rules/witness_choice.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <sstream>

#include "common/ascii_upper.h"
#include "data_pipeline/generator/ground/text_fields.h"

namespace {

// The two spellings accepted in the third field of a reviewed line. The comparison is exact, so
// "Wine" with a capital is reported as an unknown header set.
constexpr const char* wineSet = "wine";
constexpr const char* mingwSet = "mingw";
constexpr const char* ansiSuffix = "A";
constexpr const char* unicodeSuffix = "W";
constexpr std::uint32_t bit31 = 0x80000000U;
constexpr std::size_t reviewedFields = 4;
// The words of a name that make it a version's last value of a list (SPDRP_MAXIMUM_PROPERTY,
// MaxFileInfoClass, ACCESS_MAX_MS_V5_ACE_TYPE).
constexpr const char* lastValueWords[] = {"MAX", "MAXIMUM", "LAST"};
// What the catalogue's units define to describe the newest Windows, and what the headers derive
// from it; Wine's units are read with their headers' defaults.
constexpr const char* windowsVersionNames[] = {"WINVER", "_WIN32_WINNT", "_WIN32_IE", "NTDDI_VERSION", "_WIN32_WINDOWS"};

constexpr const char* refusedMembers = "its members do not add up with the catalogue's types";
constexpr const char* refusedHeld = "a structure of the other layout holds it as a member";
constexpr const char* refusedLeftOut = "that layout is left out";
constexpr const char* reviewedOtherValue = "the reviewed set's headers do not give the reviewed value";
constexpr const char* reviewedNothing = "decides nothing (the header sets agree, or the rules decide it)";

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// A data file's value as what the catalogue compares: the 32-bit pattern, or the quoted text.
struct Comparable {
    // Tells which of the two fields below holds the value. Equality reads only that one, and a
    // text never equals a number: the text "5" and the number 5 differ.
    bool isText = false;
    std::uint32_t bits = 0;
    std::string text;
    bool operator==(const Comparable& other) const
    {
        return isText == other.isText && (isText ? text == other.text : bits == other.bits);
    }
};

// The prefix picks the reading: a quote for text, &H for hexadecimal, anything else for signed
// decimal. Numbers are cut to 32 bits, so different spellings of one pattern compare equal: -1 and
// &HFFFFFFFF both become 0xFFFFFFFF.
Comparable comparableOf(const std::string& definition)
{
    constexpr int hexBase = 16;
    constexpr int decimalBase = 10;
    Comparable value;
    if (startsWith(definition, "\"")) {
        value.isText = true;
        // Drops the opening and the closing quote. The size test keeps the subtraction from
        // wrapping round when the definition is a single quote character, which gives an empty
        // text.
        value.text = definition.substr(1, definition.size() >= 2 ? definition.size() - 2 : 0);
    } else if (startsWith(definition, "&H")) {
        value.bits = static_cast<std::uint32_t>(std::strtoull(definition.c_str() + 2, nullptr, hexBase));
    } else {
        value.bits = static_cast<std::uint32_t>(std::strtoll(definition.c_str(), nullptr, decimalBase));
    }
    return value;
}

// Bits are tried before text. An empty result means that the constant has neither form, and
// callers leave it out of the comparison instead of counting it as a different value.
std::optional<Comparable> comparableOf(const MetadataConstant& constant)
{
    Comparable value;
    if (const std::optional<std::uint32_t> bits = metadataBits(constant)) {
        value.bits = *bits;
        return value;
    }
    if (std::optional<std::string> text = metadataText(constant)) {
        value.isText = true;
        value.text = std::move(*text);
        return value;
    }
    return std::nullopt;
}

std::string withHeaders(const std::string& value, const std::string& headers) { return value + " (" + headers + ")"; }

std::string metadataConstantsText(const std::vector<MetadataConstant>& values)
{
    std::string text;
    for (const MetadataConstant& value : values) {
        text += (text.empty() ? "" : "; ") + value.kind + " " + value.value + " (" + value.api + ")";
    }
    return text;
}

// The name is written in front because the sizes may be those of the A form, found under another
// name than the structure the audit entry is about.
std::string metadataSizesText(const std::string& name, const std::vector<MetadataSize>& sizes)
{
    std::string text;
    for (const MetadataSize& size : sizes) text += (text.empty() ? "" : "; ") + std::to_string(size.size) + " (" + size.api + ")";
    return name + " " + text;
}

// Splits at underscores and where a capital follows a small letter, and upper-cases the words:
// MaxFileInfoClass gives MAX, FILE, INFO, CLASS. A run of capitals stays one word, so CLIMAX is
// not taken for MAX. The list starts with one empty word so that back() is valid from the first
// character on; a leading underscore leaves that word empty.
std::vector<std::string> nameWords(const std::string& name)
{
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool upper = c >= 'A' && c <= 'Z';
        const bool afterLower = i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z';
        if (c == '_') {
            words.emplace_back();
            continue;
        }
        if (upper && afterLower) words.emplace_back();
        words.back() += asciiUpper(c);
    }
    return words;
}

bool isLastValueName(const std::string& name)
{
    const std::vector<std::string> words = nameWords(name);
    return std::any_of(words.begin(), words.end(), [](const std::string& word) {
        return std::find(std::begin(lastValueWords), std::end(lastValueWords), word) != std::end(lastValueWords);
    });
}

// Why a name kept against the metadata alone differs.
WitnessRule metadataDifference(const Comparable& first, const std::vector<Comparable>& metadata, const Comparable* unicodeForm,
                               const std::string& name)
{
    // The exclusive or leaves just the bits that differ, so 0x80000001 against 0x00000001 gives
    // exactly bit 31. One such value among the metadata's is enough, and this test comes before
    // the others, so it also names the rule for a constant whose name has MAX in it.
    const bool onlyBit31 = !first.isText && std::any_of(metadata.begin(), metadata.end(), [&](const Comparable& value) {
        return !value.isText && (value.bits ^ first.bits) == bit31;
    });
    if (onlyBit31) return WitnessRule::MetadataBit31;
    // The pointer is null when the catalogue has no constant of this name with W added. Otherwise
    // the metadata's value for the plain name is looked for in the W constant: if X is 1, XW is 2
    // and the metadata gives X as 2, the difference is only that of the two views.
    if (unicodeForm && std::find(metadata.begin(), metadata.end(), *unicodeForm) != metadata.end()) return WitnessRule::UnicodeView;
    if (isLastValueName(name)) return WitnessRule::LastValue;
    return WitnessRule::MetadataAlone;
}

// The metadata's sizes of a type: its own name's, else, for the plain name of an A/W pair, the A form's.
const std::vector<MetadataSize>* metadataSizesOf(const MetadataValues& metadata, const std::string& name, std::string& sizeName)
{
    // The exact name wins even if its sizes turn out not to match; the A form is consulted only
    // when the metadata lacks the plain name. sizeName is set only on success. The returned
    // pointer leads into the metadata's own map, so it is valid only while that object lives
    // unchanged.
    for (const std::string& candidate : {name, name + ansiSuffix}) {
        const auto found = metadata.typeSizes.find(candidate);
        if (found != metadata.typeSizes.end()) {
            sizeName = candidate;
            return &found->second;
        }
    }
    return nullptr;
}

bool hasSize(const std::vector<MetadataSize>& sizes, long long size)
{
    return std::any_of(sizes.begin(), sizes.end(), [&](const MetadataSize& entry) { return entry.size == size; });
}

std::string typeHeaders(const TypeCandidate& type) { return type.origin.empty() ? type.header : type.origin; }

bool isWindowsVersionName(const std::string& name)
{
    return std::find(std::begin(windowsVersionNames), std::end(windowsVersionNames), name) != std::end(windowsVersionNames);
}

// Every value a name's MinGW-w64 headers give it, where they differ, as chooseDefinition compares them.
std::map<std::string, std::set<std::string>> headerValues(const std::vector<SeveralDefinitions>& several)
{
    std::map<std::string, std::set<std::string>> values;
    for (const SeveralDefinitions& entry : several) {
        for (const Definition& definition : entry.definitions) values[entry.name].insert(definition.value);
    }
    return values;
}

// A reviewed entry where the header sets differ: Wine's value taken where the rules keep
// MinGW-w64's, or MinGW-w64's kept where they take Wine's; each set's value as the list writes it.
// Returns whether Wine's is taken now.
bool applyReview(const ReviewedValue& review, bool takeWine, bool firstMatches, bool secondMatches, WitnessEntry& entry,
                 WitnessAudit& audit)
{
    // takeWine comes in as the rules' choice. A review that asks for the same side has no effect
    // and is reported as such, which shows list lines that have become needless once the headers
    // or the metadata change.
    const bool forWine = review.set == wineSet;
    if (forWine == takeWine) {
        audit.reviewedErrors.push_back(entry.name + ": " + reviewedNothing);
        return takeWine;
    }
    // The reviewed value must still be the one that the named set gives. If the list says 5 for
    // Wine and Wine's headers now give 6, the evidence no longer fits, so the rules' choice and
    // the entry's rule stay as they were and the mismatch is reported.
    if (!(forWine ? secondMatches : firstMatches)) {
        audit.reviewedErrors.push_back(entry.name + ": " + reviewedOtherValue + " " + review.value);
        return takeWine;
    }
    entry.rule = forWine ? WitnessRule::Reviewed : WitnessRule::ReviewedKept;
    entry.note = review.evidence;
    return forWine;
}

// A layout chosen to replace the catalogue's, held back until the checks between structures are
// done. The layout pointer refers to the caller's candidate maps and is null when nothing replaces
// the line.
struct OtherLayout {
    const TypeCandidate* layout = nullptr;
    EntrySource source = EntrySource::MinGW;
    std::string origin;
    // An index and not a pointer, because the audit's vector may move its elements as it grows.
    std::size_t entry = 0;  // in the audit's types
};

}  // namespace

// The switch has no default label, so a compiler's switch warning can point out an enumerator that
// has no text. The empty string after it answers a value outside the enumeration.
const char* witnessRuleText(WitnessRule rule)
{
    switch (rule) {
    case WitnessRule::WineByWitnesses: return "taken from Wine's headers: the metadata has their value, not MinGW-w64's";
    case WitnessRule::WineBySameStructure:
        return "taken from Wine's headers: the metadata lacks the name, another name of the structure has two witnesses";
    case WitnessRule::CplusplusByWitness: return "taken from MinGW-w64's C++ layout: the metadata has its size, not the C layout's";
    case WitnessRule::Reviewed: return "taken from Wine's headers by the reviewed list, with its evidence";
    case WitnessRule::ReviewedKept: return "kept MinGW-w64's by the reviewed list, with its evidence";
    case WitnessRule::ConfirmedByMetadata: return "kept MinGW-w64's: the metadata agrees with it";
    case WitnessRule::MetadataLacksName: return "kept MinGW-w64's: the metadata lacks the name and cannot decide";
    case WitnessRule::NoTwoAgree: return "kept MinGW-w64's: the metadata has a value of its own, no two sources agree";
    case WitnessRule::Refused: return "kept MinGW-w64's: two witnesses, but the other definition cannot stand in the catalogue";
    case WitnessRule::HeaderChoice:
        return "kept MinGW-w64's: another of its headers gives Wine's value too, and the catalogue's choice between headers stands";
    case WitnessRule::WindowsVersion:
        return "kept MinGW-w64's: the Windows version the catalogue describes (Wine's headers read with their default)";
    case WitnessRule::MetadataBit31: return "kept MinGW-w64's: only bit 31 differs, the metadata's own fault";
    case WitnessRule::UnicodeView: return "kept MinGW-w64's: the metadata gives the W form's value, the catalogue is the ANSI view";
    case WitnessRule::LastValue: return "kept MinGW-w64's: a version's last value (..._MAX, ..._LAST, ..._MAXIMUM...)";
    case WitnessRule::MetadataAlone: return "kept MinGW-w64's: the metadata alone differs (one witness)";
    }
    return "";
}

// Three answers: true when one value matches, false when at least one could be compared and none
// matched, and empty when there was nothing to compare. A caller must keep the last two apart,
// since only false speaks against the definition.
std::optional<bool> metadataHasValue(const std::vector<MetadataConstant>& values, const std::string& definition)
{
    const Comparable value = comparableOf(definition);
    bool compared = false;
    for (const MetadataConstant& constant : values) {
        const std::optional<Comparable> other = comparableOf(constant);
        if (!other) continue;
        if (*other == value) return true;
        compared = true;
    }
    if (!compared) return std::nullopt;
    return false;
}

std::optional<bool> metadataHasSize(const MetadataValues& metadata, const std::string& name, long long size)
{
    std::string sizeName;
    const std::vector<MetadataSize>* sizes = metadataSizesOf(metadata, name, sizeName);
    if (!sizes) return std::nullopt;
    return hasSize(*sizes, size);
}

std::vector<ReviewedValue> parseReviewedValues(const std::string& text, std::vector<std::string>& errors)
{
    std::vector<ReviewedValue> values;
    forEachTextLine(text, [&](const std::string& line) {
        if (line.empty() || line[0] == '#') return;
        std::vector<std::string> fields(1);
        for (const char c : line) {
            // Only the first three bars separate fields; later ones stay in the evidence.
            // "X|5|wine|a|b" gives the evidence "a|b". A faulty line is reported and skipped, and
            // the lines after it are still read.
            if (c == '|' && fields.size() < reviewedFields) fields.emplace_back();
            else fields.back() += c;
        }
        if (fields.size() != reviewedFields || fields[0].empty() || fields[1].empty()) {
            errors.push_back(line + ": not NAME|VALUE|SET|EVIDENCE");
        } else if (fields[2] != wineSet && fields[2] != mingwSet) {
            errors.push_back(line + ": no header set " + fields[2]);
        } else if (fields[3].empty()) {
            errors.push_back(line + ": no evidence");
        } else {
            values.push_back({fields[0], fields[1], fields[2], fields[3]});
        }
    });
    return values;
}

void decideConstants(std::vector<DataLine>& constants, const std::vector<DataLine>& wineConstants, const MetadataValues& metadata,
                     const std::vector<ReviewedValue>& reviewed, const std::vector<SeveralDefinitions>& several,
                     WitnessAudit& audit)
{
    // The lookup tables are filled with emplace, so the first of several lines with one name
    // counts and later ones are ignored. The tables for Wine's lines and the reviews hold pointers
    // into the caller's vectors, which must not change while this runs.
    const std::map<std::string, std::set<std::string>> mingwValues = headerValues(several);
    std::map<std::string, const DataLine*> wineByName;
    for (const DataLine& line : wineConstants) wineByName.emplace(line.name, &line);
    std::map<std::string, const ReviewedValue*> reviewedByName;
    for (const ReviewedValue& value : reviewed) reviewedByName.emplace(value.name, &value);
    // Values as they stood before any line is rewritten. The W form is looked up here, so the
    // result for a plain name does not depend on whether its W line came earlier in the loop and
    // has already taken Wine's value.
    std::map<std::string, Comparable> catalogueValues;
    std::set<std::string> catalogueNames;
    for (const DataLine& line : constants) {
        catalogueValues.emplace(line.name, comparableOf(line.definition));
        catalogueNames.insert(caselessName(line.name));
    }
    std::set<std::string>& reviewedUsed = audit.reviewedUsed;

    for (DataLine& line : constants) {
        const Comparable first = comparableOf(line.definition);
        const auto wineFound = wineByName.find(line.name);
        const DataLine* wine = wineFound == wineByName.end() ? nullptr : wineFound->second;
        // A name that Wine's headers lack does not count as a difference between the sets; such a
        // constant can enter the audit only through the metadata.
        const bool setsDiffer = wine && !(comparableOf(wine->definition) == first);
        const auto metadataFound = metadata.constants.find(line.name);
        std::vector<Comparable> metadataValues;
        if (metadataFound != metadata.constants.end()) {
            for (const MetadataConstant& value : metadataFound->second) {
                if (std::optional<Comparable> comparable = comparableOf(value)) metadataValues.push_back(std::move(*comparable));
            }
        }
        const bool metadataHasFirst = std::find(metadataValues.begin(), metadataValues.end(), first) != metadataValues.end();
        // Needs at least one comparable value. A name that is absent from the metadata, or present
        // only with values that cannot be compared, is no evidence against the catalogue's.
        const bool metadataDiffers = !metadataValues.empty() && !metadataHasFirst;
        if (!setsDiffer && !metadataDiffers) continue;

        // Filled before the line can be overwritten below, so the audit keeps MinGW-w64's value
        // and headers even when Wine's are taken.
        WitnessEntry entry{line.name, withHeaders(line.definition, line.origin),
                           wine ? withHeaders(wine->definition, wine->origin) : std::string(), "",
                           metadataFound == metadata.constants.end() ? std::string() : metadataConstantsText(metadataFound->second),
                           WitnessRule::MetadataAlone, ""};
        bool takeWine = false;
        const auto review = reviewedByName.find(line.name);
        if (setsDiffer) {
            const Comparable second = comparableOf(wine->definition);
            const bool metadataHasSecond = std::find(metadataValues.begin(), metadataValues.end(), second) != metadataValues.end();
            const auto values = mingwValues.find(line.name);
            // The second value is written out the way the header values are stored: text in
            // quotes, numbers as unsigned decimal. A pattern of 0xFFFFFFFF is therefore looked up
            // as 4294967295, not as -1.
            const bool anotherHeaderHasSecond =
                values != mingwValues.end() && values->second.count(second.isText ? "\"" + second.text + "\"" : std::to_string(second.bits));
            // The order of these tests matters. Version names and values that another MinGW-w64
            // header also gives are settled before the metadata is asked, so its agreement with
            // Wine cannot change them. After that, with 10 in MinGW-w64 and 12 in Wine, metadata
            // of 12 alone takes Wine's, 10 or both keeps MinGW-w64's as confirmed, 13 alone means
            // that no two agree, and nothing comparable leaves the metadata unable to decide.
            if (isWindowsVersionName(line.name)) {
                entry.rule = WitnessRule::WindowsVersion;
            } else if (anotherHeaderHasSecond) {
                entry.rule = WitnessRule::HeaderChoice;
            } else if (metadataHasSecond && !metadataHasFirst) {
                entry.rule = WitnessRule::WineByWitnesses;
                takeWine = true;
            } else if (metadataHasFirst) {
                entry.rule = WitnessRule::ConfirmedByMetadata;
            } else {
                entry.rule = metadataValues.empty() ? WitnessRule::MetadataLacksName : WitnessRule::NoTwoAgree;
            }
            if (review != reviewedByName.end()) {
                // Marked as met even if the review is then rejected, because applyReview reports
                // that itself; otherwise the later report of unused reviews would list the same
                // name a second time.
                reviewedUsed.insert(line.name);
                const Comparable reviewedValue = comparableOf(review->second->value);
                takeWine = applyReview(*review->second, takeWine, reviewedValue == first, reviewedValue == second, entry, audit);
            }
        } else {
            // Reached only when the metadata has comparable values and none equals the
            // catalogue's, since the test above has passed over the other lines. The rule found
            // here merely explains the difference; the line keeps its definition.
            const auto unicode = catalogueValues.find(line.name + unicodeSuffix);
            entry.rule = metadataDifference(first, metadataValues, unicode == catalogueValues.end() ? nullptr : &unicode->second, line.name);
        }
        if (takeWine) {
            // The origin and source move together with the definition, so that the line names the
            // headers its value really comes from. The fields are copied, and Wine's own line
            // stays as it is.
            line.definition = wine->definition;
            line.origin = wine->origin;
            line.isEnumerator = wine->isEnumerator;
            line.source = EntrySource::Wine;
        }
        audit.constants.push_back(std::move(entry));
    }
    // Counts the metadata's names that the catalogue lacks, letter case aside, so a name spelled
    // with other capitals is not counted as missing.
    for (const auto& [name, values] : metadata.constants) {
        if (!catalogueNames.count(caselessName(name))) ++audit.metadataOnlyConstants;
    }
}

// Picks the structures for which a C++ layout could matter: the metadata knows a size and the C
// layout does not have it. This is the same condition under which decideTypes accepts a C++ layout
// by witness, so the two must change together. Names are grouped by the header of their candidate.
std::map<std::string, std::set<std::string>> typesToLayOutAsCplusplus(const std::vector<DataLine>& types,
                                                                       const std::map<std::string, TypeCandidate>& candidates,
                                                                       const MetadataValues& metadata)
{
    std::map<std::string, std::set<std::string>> byHeader;
    for (const DataLine& line : types) {
        const auto candidate = candidates.find(line.name);
        std::string sizeName;
        const std::vector<MetadataSize>* sizes = metadataSizesOf(metadata, line.name, sizeName);
        if (candidate == candidates.end() || !sizes || hasSize(*sizes, candidate->second.size)) continue;
        byHeader[candidate->second.header].insert(line.name);
    }
    return byHeader;
}

void decideTypes(std::vector<DataLine>& types, const std::map<std::string, TypeCandidate>& candidates,
                 const std::map<std::string, TypeCandidate>& wineTypes, const std::map<std::string, TypeCandidate>& cplusplusTypes,
                 const MetadataValues& metadata, const std::vector<ReviewedValue>& reviewed,
                 const std::vector<SeveralDefinitions>& several, WitnessAudit& audit)
{
    std::map<std::string, const ReviewedValue*> reviewedByName;
    for (const ReviewedValue& value : reviewed) reviewedByName.emplace(value.name, &value);
    // A type's definitions are compared as "MEMBERS|SIZE|REASON": the sizes its headers give it.
    std::map<std::string, std::set<long long>> mingwSizes;
    for (const auto& [name, values] : headerValues(several)) {
        for (const std::string& value : values) {
            // Searched from the right, so bars inside the members do no harm. For "x|8|" the last
            // bar is at 3 and the one before it at 1; the number is read from position 2 and ends
            // at the bar, which gives 8 even with an empty reason.
            const std::size_t sizeEnd = value.rfind('|');
            const std::size_t sizeStart = value.rfind('|', sizeEnd - 1);
            if (sizeEnd != std::string::npos && sizeStart != std::string::npos) {
                mingwSizes[name].insert(std::atoll(value.c_str() + sizeStart + 1));
            }
        }
    }
    std::set<std::string> catalogueNames;
    // Sizes of the catalogue's present layouts. They are the base on which the loop further down
    // lays the sizes of the replacements.
    std::map<std::string, long long> sizes;
    for (const DataLine& line : types) {
        catalogueNames.insert(caselessName(line.name));
        const auto candidate = candidates.find(line.name);
        if (candidate != candidates.end()) sizes.emplace(line.name, candidate->second.size);
    }
    std::map<std::string, OtherLayout> taken;
    // Names the metadata lacks, whose Wine layout differs: another name of their structure may decide.
    struct Undecided {
        std::string name;
        const TypeCandidate* wine;
        std::size_t entry;
    };
    std::vector<Undecided> undecided;
    for (const DataLine& line : types) {
        const auto found = candidates.find(line.name);
        if (found == candidates.end()) continue;
        const TypeCandidate& first = found->second;
        const auto wineFound = wineTypes.find(line.name);
        // A Wine layout without a positive size counts as no layout at all, so it neither makes
        // the sets differ nor can be taken.
        const TypeCandidate* wine =
            wineFound == wineTypes.end() || wineFound->second.size <= 0 ? nullptr : &wineFound->second;
        const auto cplusplusFound = cplusplusTypes.find(line.name);
        // Set only when the C++ size differs from the C size, so the pointer itself means that
        // there is a difference. That alone brings the structure into the audit, even when Wine
        // and the metadata agree with the C layout.
        const TypeCandidate* cplusplus = cplusplusFound == cplusplusTypes.end() || cplusplusFound->second.size == first.size
                                             ? nullptr
                                             : &cplusplusFound->second;
        std::string sizeName;
        const std::vector<MetadataSize>* metadataSizes = metadataSizesOf(metadata, line.name, sizeName);
        const bool setsDiffer = wine && wine->size != first.size;
        const bool metadataHasFirst = metadataSizes && hasSize(*metadataSizes, first.size);
        const bool metadataDiffers = metadataSizes && !metadataHasFirst;
        if (!setsDiffer && !metadataDiffers && !cplusplus) continue;

        WitnessEntry entry{line.name, withHeaders(std::to_string(first.size), typeHeaders(first)),
                           wine ? withHeaders(std::to_string(wine->size), typeHeaders(*wine)) : std::string(),
                           cplusplus ? std::to_string(cplusplus->size) : std::string(),
                           metadataSizes ? metadataSizesText(sizeName, *metadataSizes) : std::string(), WitnessRule::MetadataAlone, ""};
        OtherLayout other;
        // The C++ layout is tried before Wine's, so it wins when both have the metadata's size:
        // with 8 as C, 12 as C++, 12 in Wine and 12 in the metadata, MinGW-w64's own C++ layout is
        // used. The origin stays that of the C layout's headers.
        if (cplusplus && metadataDiffers && hasSize(*metadataSizes, cplusplus->size)) {
            entry.rule = WitnessRule::CplusplusByWitness;
            other = {cplusplus, EntrySource::MinGWCplusplus, typeHeaders(first)};
        } else if (setsDiffer && mingwSizes.count(line.name) && mingwSizes.at(line.name).count(wine->size)) {
            entry.rule = WitnessRule::HeaderChoice;
        } else if (setsDiffer && metadataDiffers && hasSize(*metadataSizes, wine->size)) {
            entry.rule = WitnessRule::WineByWitnesses;
            other = {wine, EntrySource::Wine, typeHeaders(*wine)};
        } else if (setsDiffer) {
            entry.rule = metadataHasFirst ? WitnessRule::ConfirmedByMetadata
                         : metadataSizes  ? WitnessRule::NoTwoAgree
                                          : WitnessRule::MetadataLacksName;
        } else if (metadataHasFirst) {
            entry.rule = WitnessRule::ConfirmedByMetadata;
        } else {
            entry.rule = metadataSizes ? WitnessRule::MetadataAlone : WitnessRule::MetadataLacksName;
        }
        const auto review = reviewedByName.find(line.name);
        if (setsDiffer && review != reviewedByName.end()) {
            audit.reviewedUsed.insert(line.name);
            const long long reviewedSize = std::atoll(review->second->value.c_str());
            // A chosen C++ layout counts here as not Wine's. A review for Wine therefore replaces
            // it, while a review for MinGW-w64 decides nothing and leaves it in place.
            const bool wineNow = other.layout && other.source == EntrySource::Wine;
            const bool takeWine = applyReview(*review->second, wineNow, reviewedSize == first.size, reviewedSize == wine->size, entry, audit);
            // The choice is rebuilt only if the review turned it round. A review that keeps
            // MinGW-w64's empties it, so nothing is entered in the replacements for this name.
            if (takeWine != wineNow) other = takeWine ? OtherLayout{wine, EntrySource::Wine, typeHeaders(*wine)} : OtherLayout{};
        }
        // Comes after the review, so even a reviewed choice of a layout that was itself left out
        // is refused. The refusal's note replaces the review's evidence.
        if (other.layout && !other.layout->leftOutReason.empty()) {
            entry.rule = WitnessRule::Refused;
            entry.note = std::string(refusedLeftOut) + ": " + other.layout->leftOutReason;
            other.layout = nullptr;
        }
        if (other.layout) {
            // The entry is appended a few lines below, so the present size is the index it will
            // get. Adding another entry in between would make later refusals change the wrong one.
            other.entry = audit.types.size();
            taken.emplace(line.name, other);
        }
        if (entry.rule == WitnessRule::MetadataLacksName && setsDiffer) undecided.push_back({line.name, wine, audit.types.size()});
        audit.types.push_back(std::move(entry));
    }
    // A name the metadata lacks follows another name of the same structure that two witnesses
    // decided, where Wine's headers give both names that layout (PROPSHEETPAGEA_LATEST as
    // PROPSHEETPAGEA).
    std::map<std::string, const OtherLayout*> takenOfRecord;
    // Pointers to the values of a std::map stay valid while others are added, so the loop below
    // may extend the replacements. Names with an empty record are left out; otherwise unrelated
    // structures without one would count as the same structure.
    for (const auto& [name, other] : taken) {
        const std::string& record = candidates.at(name).record;
        if (other.source == EntrySource::Wine && !record.empty()) takenOfRecord.emplace(record, &other);
    }
    for (const Undecided& name : undecided) {
        const auto same = takenOfRecord.find(candidates.at(name.name).record);
        // Having the same record is not enough: Wine's definitions of both names must also be
        // identical as text, because one size can come from different members.
        if (same == takenOfRecord.end() || same->second->layout->definition != name.wine->definition ||
            !name.wine->leftOutReason.empty() || audit.types[name.entry].rule != WitnessRule::MetadataLacksName) {
            continue;
        }
        audit.types[name.entry].rule = WitnessRule::WineBySameStructure;
        taken.emplace(name.name, OtherLayout{name.wine, EntrySource::Wine, typeHeaders(*name.wine), name.entry});
    }

    // Another layout stands while its members add up with the catalogue's types (those taken
    // included) and no structure of MinGW-w64's layout holds it as a member.
    for (bool changed = true; changed;) {
        changed = false;
        // Built anew in each pass from the catalogue's sizes, so a layout refused in the previous
        // pass falls back to its old size.
        std::map<std::string, long long> newSizes = sizes;
        for (const auto& [name, other] : taken) newSizes[name] = other.layout->size;
        for (auto it = taken.begin(); it != taken.end();) {
            const std::string& name = it->first;
            const char* reason = nullptr;
            if (definitionSize(it->second.layout->definition, newSizes) != it->second.layout->size) reason = refusedMembers;
            for (const DataLine& line : types) {
                const auto holder = candidates.find(line.name);
                // Only holders that keep their present layout are asked, since their size was
                // worked out with the member's old size. A holder that is itself replaced is
                // covered by its own sum above.
                if (!reason && !taken.count(line.name) && holder != candidates.end() && holder->second.usedTypes.count(name)) {
                    reason = refusedHeld;
                }
            }
            if (!reason) {
                ++it;
                continue;
            }
            WitnessEntry& entry = audit.types[it->second.entry];
            entry.rule = WitnessRule::Refused;
            entry.note = std::string(reason);
            // erase returns the next element, which keeps the iteration valid. It must come after
            // the audit entry has been updated, because the index is read through the erased
            // element, and the name refers to its key.
            it = taken.erase(it);
            changed = true;
        }
    }
    // Lines are written only once the set of replacements has settled, so a refused one leaves its
    // line untouched. Everything that describes the layout is copied together, because the
    // designators and the array mark belong to that definition.
    for (DataLine& line : types) {
        const auto other = taken.find(line.name);
        if (other == taken.end()) continue;
        const TypeCandidate& layout = *other->second.layout;
        line.definition = layout.definition;
        line.designators = layout.designators;
        line.unspecifiedArray = layout.unspecifiedArray;
        line.origin = other->second.origin;
        line.source = other->second.source;
    }
    for (const auto& [name, sizesOfName] : metadata.typeSizes) {
        if (!catalogueNames.count(caselessName(name))) ++audit.metadataOnlyTypes;
    }
}

// Finds reviewed names that neither pass met with differing header sets, whether the sets agree or
// the name is not in the catalogue. Run before both passes are done, it would report entries that
// the other pass still uses.
void reportUnusedReviews(const std::vector<ReviewedValue>& reviewed, WitnessAudit& audit)
{
    for (const ReviewedValue& value : reviewed) {
        if (!audit.reviewedUsed.count(value.name)) audit.reviewedErrors.push_back(value.name + ": " + reviewedNothing);
    }
}

std::string witnessSummary(const WitnessAudit& audit, const std::string& metadataFolder, bool haveMetadata)
{
    std::ostringstream out;
    if (!haveMetadata) {
        out << "Values decided by two witnesses: no Windows SDK metadata ("
            << (metadataFolder.empty() ? std::string("none given") : std::string("its folder lacks constants.txt or types.txt"))
            << "); the catalogue keeps MinGW-w64's constants and structures\n";
        return out.str();
    }
    // The map is ordered by the rule's enumerator, so the counts come out in the same order on
    // each run, whatever the order of the entries. Rules without an entry are not listed.
    const auto counts = [](const std::vector<WitnessEntry>& entries) {
        std::map<WitnessRule, int> byRule;
        for (const WitnessEntry& entry : entries) ++byRule[entry.rule];
        return byRule;
    };
    out << "Values decided by two witnesses (the Windows SDK metadata beside Wine's headers and "
        << "MinGW-w64's): where the header sets differ and the metadata has Wine's value or x86 size and not MinGW-w64's, Wine's "
        << "definition; where a MinGW-w64 header's C++ layout has the metadata's size and its C layout not, the C++ layout; "
        << "the reviewed list for what these cannot decide; otherwise MinGW-w64's\n";
    out << "  " << audit.constants.size() << " constants and " << audit.types.size()
        << " structures on which two of the three sources differ; only the metadata defines " << audit.metadataOnlyConstants
        << " constants and " << audit.metadataOnlyTypes << " structures (not in the catalogue)\n";
    for (const auto& [title, entries] : {std::pair{"Constants", &audit.constants}, std::pair{"Structures", &audit.types}}) {
        out << "  " << title << " by rule:\n";
        for (const auto& [rule, count] : counts(*entries)) out << "    " << count << "  " << witnessRuleText(rule) << "\n";
    }
    out << "  Reviewed list, lines that decide nothing: " << audit.reviewedErrors.size() << "\n";
    for (const std::string& error : audit.reviewedErrors) out << "    " << error << "\n";
    for (const auto& [title, entries] : {std::pair{"Constants", &audit.constants}, std::pair{"Structures (bytes)", &audit.types}}) {
        out << "  " << title << ", each with its rule:\n";
        for (const WitnessEntry& entry : *entries) {
            out << "    " << entry.name << ": MinGW-w64 " << entry.mingw;
            if (!entry.cplusplus.empty()) out << ", " << entry.cplusplus << " as C++";
            // A dash marks a source that gave nothing for the name, which keeps it apart from a
            // value of 0.
            out << "; Wine " << (entry.wine.empty() ? std::string("-") : entry.wine) << "; metadata "
                << (entry.metadata.empty() ? std::string("-") : entry.metadata) << " -> " << witnessRuleText(entry.rule);
            if (!entry.note.empty()) out << " (" << entry.note << ")";
            out << "\n";
        }
    }
    return out.str();
}
