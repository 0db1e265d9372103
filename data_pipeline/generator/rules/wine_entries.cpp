/*
 * Adds constants and structures from Wine's headers to lists already filled from the MinGW-w64
 * units, and reports the outcome. namesDefinedByUnits gathers the names that the first set claims;
 * addWineEntries refuses these, Wine's own names, headers the cross compiler rejects and values or
 * sizes that the SDK metadata contradicts. Constants that pass are appended at once, while
 * structures must also pass checkTypes together with the listed types they may use. The
 * WineEntries result carries the counts, examples and notes that wineEntriesSummary prints.
 */
#include "data_pipeline/generator/rules/wine_entries.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/rules/witness_choice.h"

namespace {

// Upper-cased: WINE_NTSTATUS_DECLARED, __WINE_ALLOC_SIZE, wine_server_call, __wine_dbg_header;
// and the word anywhere else (LDR_WINE_INTERNAL).
constexpr const char* ownPrefixes[] = {"WINE_", "__WINE", "WINELIB_"};
// Counts as a word only at the end of the name or before another underscore, so a longer word that
// merely begins with WINE does not match.
constexpr const char* ownWord = "_WINE";
constexpr std::size_t examplesOfKind = 5;

// Wine's headers that the cross compiler rejects where libclang reads them, so that the check
// could not prove what they define; with the compiler's message.
struct UncompiledHeader {
    // Compared whole with each header of an entry's origin, so it must be spelled exactly as
    // there.
    const char* header;
    const char* evidence;
};
constexpr UncompiledHeader uncompiledHeaders[] = {
    {"virtdisk.h", "a flexible array member in a union"},
    {"mswsock.h", "unknown type name 'LPWSAMSG'"},
    // No include guard: after d3dx10.h, which includes them, gcc meets their enums again.
    {"d3dx10core.h", "redeclaration of 'enum _D3DX10_SPRITE_FLAG' after d3dx10.h"},
    {"d3dx10mesh.h", "redeclaration of 'enum _D3DX10_MESH_DISCARD_FLAGS' after d3dx10.h"},
    // Its flags are macros for static const variables, no constant expressions in C.
    {"xact.h", "expression in static assertion is not constant (XACT_STATE_CREATED is a static const DWORD)"},
};

constexpr const char* reasonOwnName = "Wine's own name (wine_..., __wine_..., WINE_..., __WINE..., WINELIB_..., ..._WINE_...)";
constexpr const char* reasonFirstSet = "MinGW-w64's headers define the name (letter case aside): theirs stands";
// Only the start of the reason; the header and its evidence follow, as in "the cross compiler does
// not compile Wine's virtdisk.h: a flexible array member in a union". Each header thus gets a
// count of its own.
constexpr const char* reasonUncompiled = "the cross compiler does not compile Wine's ";
constexpr const char* reasonOtherValue = "the SDK metadata gives another value (listed below)";
constexpr const char* reasonOtherSize = "the SDK metadata gives another x86 size (listed below)";

std::string withHeaders(const std::string& value, const std::string& headers) { return value + " (" + headers + ")"; }

// Takes the part after the last comma. Without a comma rfind gives npos, and npos + 1 wraps to 0,
// so the whole origin is returned.
std::string lastHeader(const std::string& origin) { return origin.substr(origin.rfind(',') + 1); }

std::string metadataValuesText(const std::vector<MetadataConstant>& values)
{
    std::string text;
    for (const MetadataConstant& value : values) text += (text.empty() ? "" : "; ") + value.kind + " " + value.value + " (" + value.api + ")";
    return text;
}

// Looks under the name itself, then under its A form, and stops at the first that the metadata
// has; the text stays empty if it has neither.
std::string metadataSizesText(const MetadataValues& metadata, const std::string& name)
{
    std::string text;
    for (const std::string& candidate : {name, name + "A"}) {
        const auto found = metadata.typeSizes.find(candidate);
        if (found == metadata.typeSizes.end()) continue;
        for (const MetadataSize& size : found->second) {
            text += (text.empty() ? "" : "; ") + candidate + " " + std::to_string(size.size) + " (" + size.api + ")";
        }
        break;
    }
    return text;
}

void printNotes(std::ostream& out, const char* title, const std::vector<WineEntryNote>& notes)
{
    out << "  " << title << " " << notes.size() << "\n";
    for (const WineEntryNote& note : notes) out << "    " << note.name << ": Wine " << note.wine << "; metadata " << note.metadata << "\n";
}

void printByHeader(std::ostream& out, const char* title, const std::map<std::string, int>& byHeader)
{
    // Summed beforehand because the total is printed ahead of the counts by header.
    int total = 0;
    for (const auto& [header, count] : byHeader) total += count;
    out << "  " << title << " " << total << ", by Wine's header:";
    for (const auto& [header, count] : byHeader) out << " " << header << " " << count << ";";
    out << "\n";
}

}  // namespace

// Tests the upper-cased name in two ways. The word test needs an underscore before WINE, so names
// that begin with WINE_ or WINELIB_ are left to the prefixes.
bool isWineOwnName(const std::string& name)
{
    const std::string upper = caselessName(name);
    const std::size_t word = upper.find(ownWord);
    // In LDR_WINE_INTERNAL the word starts at index 3, and index 3 + 5 = 8 holds the underscore
    // that ends it.
    if (word != std::string::npos && (word + std::char_traits<char>::length(ownWord) == upper.size() ||
                                      upper[word + std::char_traits<char>::length(ownWord)] == '_')) {
        return true;
    }
    return std::any_of(std::begin(ownPrefixes), std::end(ownPrefixes),
                       [&](const char* prefix) { return upper.compare(0, std::char_traits<char>::length(prefix), prefix) == 0; });
}

// Takes names of every kind, and from units that are not clean as well: a name defined in any form
// blocks Wine's entry, even if the first set could not list it.
std::set<std::string> namesDefinedByUnits(const std::vector<UnitJob>& jobs)
{
    std::set<std::string> names;
    for (const UnitJob& job : jobs) {
        for (const MacroDefinition& macro : job.macros) names.insert(caselessName(macro.name));
        for (const EnumeratorDefinition& enumerator : job.enumerators) names.insert(caselessName(enumerator.name));
        for (const FunctionMacro& macro : job.functionMacros) names.insert(caselessName(macro.name));
        for (const auto& [name, candidate] : job.functions) names.insert(caselessName(name));
        for (const auto& [name, candidate] : job.types) names.insert(caselessName(name));
        for (const auto& [name, file] : job.declared) names.insert(caselessName(name));
    }
    return names;
}

// Appends to constants and types in place, after the lines already there and without sorting.
// metadata may be null; then no entry is refused for its value or size and none is counted as
// confirmed.
WineEntries addWineEntries(std::vector<DataLine>& constants, std::vector<DataLine>& types,
                           const std::map<std::string, TypeCandidate>& catalogueTypes, const std::vector<DataLine>& wineConstants,
                           const std::map<std::string, TypeCandidate>& wineTypes, const std::set<std::string>& firstSetNames,
                           const MetadataValues* metadata)
{
    WineEntries result;
    // Holds the names present on entry, constants and types together, so a Wine structure is also
    // refused where the first set lists a constant of that name.
    std::set<std::string> listed;
    for (const DataLine& line : constants) listed.insert(caselessName(line.name));
    for (const DataLine& line : types) listed.insert(caselessName(line.name));
    // Why a name of Wine's is not added; nullptr where it may be.
    const auto uncompiled = [&](const std::string& origin) -> const UncompiledHeader* {
        // A match on any header of the origin is enough, because the check would have to include
        // the prerequisites too.
        for (const std::string& header : splitFields(origin, ',')) {
            for (const UncompiledHeader& entry : uncompiledHeaders) {
                if (header == entry.header) return &entry;
            }
        }
        return nullptr;
    };
    const auto refusal = [&](const std::string& name) -> const char* {
        // Tested first, so one of Wine's own names is counted under that reason even if the first
        // set defines it as well.
        if (isWineOwnName(name)) return reasonOwnName;
        const std::string upper = caselessName(name);
        if (firstSetNames.count(upper) || listed.count(upper)) return reasonFirstSet;
        return nullptr;
    };

    int constantExamples = 0;
    for (const DataLine& line : wineConstants) {
        if (const char* reason = refusal(line.name)) {
            countLeftOut(result.constantsLeftOut, reason);
            continue;
        }
        if (const UncompiledHeader* header = uncompiled(line.origin)) {
            countLeftOut(result.constantsLeftOut, std::string(reasonUncompiled) + header->header + ": " + header->evidence);
            continue;
        }
        if (metadata) {
            const auto values = metadata->constants.find(line.name);
            // Three outcomes: true confirms the value, false refuses the constant, and an empty
            // optional, as for a name the metadata lacks, lets it in unconfirmed.
            const std::optional<bool> has = values == metadata->constants.end() ? std::nullopt
                                                                                : metadataHasValue(values->second, line.definition);
            if (has && !*has) {
                countLeftOut(result.constantsLeftOut, reasonOtherValue);
                result.otherValue.push_back({line.name, withHeaders(line.definition, line.origin), metadataValuesText(values->second)});
                continue;
            }
            if (has) ++result.constantsConfirmed;
        }
        DataLine added = line;
        added.source = EntrySource::Wine;
        constants.push_back(std::move(added));
        ++result.constantsByHeader[lastHeader(line.origin)];
        // The first five constants become examples; structures have their own counter below, so
        // examples holds ten entries at most.
        if (constantExamples++ < static_cast<int>(examplesOfKind)) result.examples.push_back(line.name + "|" + line.definition);
    }

    // The structures: those the metadata does not refuse, then kept as the first set's are, while
    // every type they use is listed or taken with them and their codes add up.
    std::map<std::string, TypeCandidate> candidates;
    // The listed structures go in as well, so that checkTypes can resolve a Wine structure that
    // uses them. A type of the first set that was left out of the list is not offered for this.
    for (const DataLine& line : types) {
        const auto found = catalogueTypes.find(line.name);
        if (found != catalogueTypes.end()) candidates.emplace(line.name, found->second);
    }
    std::set<std::string> offered;
    for (const auto& [name, candidate] : wineTypes) {
        if (const char* reason = refusal(name)) {
            countLeftOut(result.typesLeftOut, reason);
            continue;
        }
        // Falls back on the candidate's header where no origin is recorded.
        if (const UncompiledHeader* header = uncompiled(candidate.origin.empty() ? candidate.header : candidate.origin)) {
            countLeftOut(result.typesLeftOut, std::string(reasonUncompiled) + header->header + ": " + header->evidence);
            continue;
        }
        // A candidate that already has a reason to be left out is not compared by size, but still
        // goes on to checkTypes with the others.
        if (metadata && candidate.leftOutReason.empty()) {
            const std::optional<bool> has = metadataHasSize(*metadata, name, candidate.size);
            if (has && !*has) {
                countLeftOut(result.typesLeftOut, reasonOtherSize);
                result.otherSize.push_back({name, withHeaders(std::to_string(candidate.size), candidate.origin.empty() ? candidate.header : candidate.origin),
                                            metadataSizesText(*metadata, name)});
                continue;
            }
            if (has) ++result.typesConfirmed;
        }
        // Cannot meet a listed type of the same name, since refusal has turned those away.
        candidates.emplace(name, candidate);
        offered.insert(name);
    }
    // Runs over both sets at once, so its lines and reasons cover the first set too; offered picks
    // out Wine's in the two loops below.
    TypesResult kept = checkTypes(candidates);
    for (const auto& [name, reason] : kept.leftOutReasonOf) {
        if (offered.count(name)) countLeftOut(result.typesLeftOut, reason);
    }
    int typeExamples = 0;
    for (DataLine& line : kept.lines) {
        // The first set's lines are in types already and would be doubled without this test.
        if (!offered.count(line.name)) continue;
        line.source = EntrySource::Wine;
        ++result.typesByHeader[lastHeader(line.origin)];
        if (typeExamples++ < static_cast<int>(examplesOfKind)) result.examples.push_back(line.name + "|" + line.definition);
        types.push_back(std::move(line));
    }
    return result;
}

std::string wineEntriesSummary(const std::optional<WineEntries>& entries)
{
    std::ostringstream out;
    // An empty optional means that no second header set was used, which is reported differently
    // from a run that added nothing.
    if (!entries) {
        out << "Constants and structures of Wine's headers: no second header set\n";
        return out.str();
    }
    out << "Constants and structures of Wine's headers: a name that no MinGW-w64 unit defines in any form (letter case aside), "
           "as Wine's units give it (value and spelling, headers, layout), proven by the catalogue check in a unit of Wine's headers\n";
    printByHeader(out, "Constants added:", entries->constantsByHeader);
    printByHeader(out, "Structures added:", entries->typesByHeader);
    out << "  Of them the SDK metadata has the value of " << entries->constantsConfirmed << " constants and the x86 size of "
        << entries->typesConfirmed << " structures; it lacks the rest\n";
    out << "  Examples:";
    for (const std::string& example : entries->examples) out << " " << example << ";";
    out << "\n";
    out << leftOutCountsText("  Constants of Wine's headers not added:", entries->constantsLeftOut);
    out << leftOutCountsText("  Structures of Wine's headers not added:", entries->typesLeftOut);
    printNotes(out, "Left out, the metadata's value differs:", entries->otherValue);
    printNotes(out, "Left out, the metadata's x86 size differs:", entries->otherSize);
    return out.str();
}
