/*
 * Gives the parameters of catalogue functions their names and writes them into the data-file
 * lines. nameApiParameters walks lines and functions in parallel and replaces the parameter part
 * of a line with the text from nameParameters. That method picks a name for each parameter from
 * the prototype, the metadata, Wine's definition or the C type, in that order, then renames
 * keywords, then makes the name unique within its function. chosenDefinition decides beforehand
 * whether a foreign definition fits the function at all. The steps share one ParameterNaming,
 * which collects counts and examples for parameterNamesSummary.
 */
#include "data_pipeline/generator/rules/parameter_names.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "data_pipeline/generator/ground/text_fields.h"

namespace {

// The first bearer of a name keeps it bare, so the second one is number 2: hWnd, then hWnd2.
constexpr int firstUniqueNumber = 2;
// Limits the examples kept, not the counts, which go on past it.
constexpr std::size_t notTakenExampleLimit = 20;
constexpr std::size_t keywordExampleLimit = 20;
constexpr std::size_t summaryLibraryLimit = 25;

// The 32-bit slots a parameter takes, each with a name suffix and a code. Slots the parameter
// brings itself win; otherwise the count decides: one slot has no suffix, two get _lo and _hi,
// three get _0, _1 and _2, all with code l. A count of zero gives no slots, and the parameter then
// adds nothing to the text.
std::vector<ParameterSlot> slotsOf(const ParameterInfo& parameter)
{
    if (!parameter.slots.empty()) return parameter.slots;
    std::vector<ParameterSlot> slots;
    if (parameter.slotCount == 1) {
        slots.push_back({"", "l"});
    } else if (parameter.slotCount == 2) {
        slots.push_back({"_lo", "l"});
        slots.push_back({"_hi", "l"});
    } else {
        for (int k = 0; k < parameter.slotCount; ++k) slots.push_back({"_" + std::to_string(k), "l"});
    }
    return slots;
}

constexpr const char* severalElsewhere = "several definitions, none of them in the exporting DLL";
constexpr const char* otherCount = "another number of parameters";
constexpr const char* otherSlots = "other 32-bit slots";

// Why a definition's names do not fit the function; null when they do.
const char* misfit(const SourceDefinition& definition, const FunctionToName& function)
{
    // The counts are compared first, since the loop below and later nameParameters use one index
    // for both parameter lists.
    if (definition.parameters.size() != function.parameters.size()) return otherCount;
    for (std::size_t i = 0; i < function.parameters.size(); ++i) {
        // A negative result is no misfit: a type text without a known size is let through, and the
        // number of parameters alone has to vouch for it.
        const int units = stackUnitsOfTypeText(definition.parameters[i].typeText, function.parameters[i]);
        if (units >= 0 && units != function.parameters[i].stackUnits()) return otherSlots;
    }
    return nullptr;
}

// The definition of a source that the function's parameters may take names from; null (counted
// why) when none fits.
const SourceDefinition* chosenDefinition(const SourceDefinitions* source, const char* sourceName, const FunctionToName& function,
                                         ParameterNaming& naming)
{
    // A source that was not given or does not know the function is no refusal, so it returns
    // before anything is counted. The pointer returned further down goes into the source, which
    // must outlive its use.
    if (!source) return nullptr;
    const auto found = source->find(function.cName);
    if (found == source->end() || found->second.empty()) return nullptr;
    const std::vector<SourceDefinition>& definitions = found->second;
    // The definitions of the exporting DLL, else those of the one other DLL there is; several of one
    // DLL are twins (one for __i386__, one for other machines): the first that fits.
    std::vector<const SourceDefinition*> candidates;
    for (const SourceDefinition& definition : definitions) {
        if (definition.library == function.library) candidates.push_back(&definition);
    }
    // Example: for a function exported by A, two definitions in B are both candidates, but one in
    // B and one in C leave none, as nothing tells which is meant. This matters only when A itself
    // has no definition.
    const bool oneOtherDll = std::all_of(definitions.begin(), definitions.end(),
                                         [&](const SourceDefinition& definition) { return definition.library == definitions.front().library; });
    if (candidates.empty() && oneOtherDll) {
        for (const SourceDefinition& definition : definitions) candidates.push_back(&definition);
    }
    // Keeps the reason of the first candidate that fails; later ones do not replace it. It
    // therefore belongs to candidates.front(), whose file the example names.
    const char* reason = candidates.empty() ? severalElsewhere : nullptr;
    for (const SourceDefinition* candidate : candidates) {
        const char* why = misfit(*candidate, function);
        if (!why) return candidate;
        if (!reason) reason = why;
    }
    // Reached once per function and source at most, however many candidates failed.
    countLeftOut(naming.definitionsNotTaken, std::string(sourceName) + ": " + reason);
    if (naming.notTakenExamples.size() < notTakenExampleLimit) {
        naming.notTakenExamples.push_back(function.cName + " (" + sourceName +
                                          (candidates.empty() ? std::string() : ", " + candidates.front()->file) + "): " + reason);
    }
    return nullptr;
}

std::string withNumber(const std::string& base, int number)
{
    // The underscore keeps the number apart from a digit that ends the name: point1 becomes
    // point1_2, not point12, while hWnd becomes hWnd2. The base must not be empty, because back()
    // needs a character.
    const bool endsInDigit = base.back() >= '0' && base.back() <= '9';
    return base + (endsInDigit ? "_" : "") + std::to_string(number);
}

}  // namespace

const char* nameSourceText(NameSource source)
{
    switch (source) {
    case NameSource::Prototype: return "the prototype";
    case NameSource::SdkMetadata: return "the SDK metadata";
    case NameSource::WineDefinition: return "Wine's definition";
    // Leaves the switch for the shared return below, so that a value outside the enum has a text
    // too.
    case NameSource::TypeRule: break;
    }
    return "the type rule";
}

std::string nameParameters(const FunctionToName& function, const ParameterNameSources& sources, ParameterNaming& naming)
{
    // True also for a function without parameters, which then gets an empty text. Skipping the
    // lookups is more than a saving: chosenDefinition counts the definitions it refuses, and those
    // should concern only functions that lack a name.
    const bool allNamed = std::all_of(function.parameters.begin(), function.parameters.end(),
                                      [](const ParameterInfo& parameter) { return isDialectName(parameter.name); });
    // Another source is looked at only where the prototype leaves a parameter unnamed.
    const SourceDefinition* metadata = allNamed ? nullptr : chosenDefinition(sources.sdkMetadata, "the SDK metadata", function, naming);
    // Looked up even when the metadata fits, since the choice is made for each parameter: the
    // metadata may name the first and Wine the second.
    const SourceDefinition* wine = allNamed ? nullptr : chosenDefinition(sources.wineDefinitions, "Wine's definition", function, naming);
    // A library seen for the first time starts with zeros. The array is indexed by NameSource, so
    // its size has to cover each value of that enum.
    std::array<int, nameSourceCount>& counts = naming.perLibrary[function.library];
    std::set<std::string> taken;  // slot names without regard to letter case
    std::string text;
    for (std::size_t i = 0; i < function.parameters.size(); ++i) {
        const ParameterInfo& parameter = function.parameters[i];
        std::string name;
        NameSource source = NameSource::TypeRule;
        if (isDialectName(parameter.name)) {
            name = parameter.name;
            // A function that only the metadata declares has no header prototype, so its own names
            // count as the metadata's and are tallied apart.
            source = function.declaredByMetadata ? NameSource::SdkMetadata : NameSource::Prototype;
            if (function.declaredByMetadata) ++naming.ofMetadataFunctions;
        } else if (metadata && isDialectName(metadata->parameters[i].name) && !isPlaceholderName(metadata->parameters[i].name)) {
            name = metadata->parameters[i].name;
            source = NameSource::SdkMetadata;
        } else if (wine && isDialectName(wine->parameters[i].name)) {
            // The index is valid because misfit has compared the number of parameters. The test
            // for placeholder names is made on the metadata's names only.
            name = wine->parameters[i].name;
            source = NameSource::WineDefinition;
        } else {
            name = nameFromType(parameter);
        }
        // Counted before the renames below, so a name that changes there still counts for the
        // source it came from.
        ++counts[static_cast<int>(source)];
        // Must come before the search for a free name, because the new name can clash too: type of
        // a DWORD becomes dwType, and beside an earlier dwType it ends as dwType2.
        if (isDialectKeyword(name)) {
            const std::string renamed = keywordRenamed(name, parameter);
            naming.keywordRenames.push_back({function.cName, name, renamed});
            name = renamed;
        }
        const std::vector<ParameterSlot> slots = slotsOf(parameter);
        // A base is free only if it is free with each suffix. When an earlier parameter is called
        // x_lo, a two-slot x would repeat it, so it becomes x2 and gives x2_lo and x2_hi.
        auto isFree = [&](const std::string& base) {
            return std::none_of(slots.begin(), slots.end(), [&](const ParameterSlot& slot) { return taken.count(caselessName(base + slot.suffix)); });
        };
        std::string base = name;
        // Numbers are put on the original name, not on the last attempt, which gives hWnd2 and
        // hWnd3 rather than hWnd23. The loop ends because the taken names are finite in number.
        for (int number = firstUniqueNumber; !isFree(base); ++number) base = withNumber(name, number);
        if (base != name) ++naming.uniqueNumbers;
        for (const ParameterSlot& slot : slots) {
            // The names with their suffix are stored, not the bare base, since they are what
            // appears in the line. A one-slot a and a two-slot b give a.l,b_lo.l,b_hi.l.
            taken.insert(caselessName(base + slot.suffix));
            if (!text.empty()) text += ",";
            text += base + slot.suffix + "." + slot.code;
        }
    }
    return text;
}

ParameterNaming nameApiParameters(std::vector<DataLine>& lines, const std::vector<FunctionToName>& functions,
                                  const ParameterNameSources& sources)
{
    ParameterNaming naming;
    naming.haveSdkMetadata = sources.sdkMetadata != nullptr;
    naming.haveWineDefinitions = sources.wineDefinitions != nullptr;
    // Element i of both vectors must be the same function; the loop stops at the end of the
    // shorter one.
    for (std::size_t i = 0; i < lines.size() && i < functions.size(); ++i) {
        std::string& definition = lines[i].definition;
        // The parameters start after the second comma. In LIB,,a.l the commas are at 3 and 4, so
        // the first five characters stay and the rest is replaced. A definition with fewer than
        // two commas is left as it is.
        const std::size_t library = definition.find(',');
        const std::size_t alias = library == std::string::npos ? library : definition.find(',', library + 1);
        if (alias == std::string::npos) continue;
        // A path that gives no C parameters for a line with parameters keeps the line as it is.
        if (functions[i].parameters.empty() && alias + 1 < definition.size()) continue;
        definition = definition.substr(0, alias + 1) + nameParameters(functions[i], sources, naming);
    }
    return naming;
}

std::string parameterNamesSummary(const ParameterNaming& naming, const std::vector<KeywordRename>& memberRenames,
                                  const std::vector<KeywordRename>& typeRenames)
{
    std::ostringstream out;
    // The braces set the sums to zero; without them the additions would start from indeterminate
    // values.
    std::array<int, nameSourceCount> total{};
    for (const auto& [library, counts] : naming.perLibrary) {
        for (int k = 0; k < nameSourceCount; ++k) total[k] += counts[k];
    }
    out << "Parameter names: the prototype's own; else the SDK metadata's (paramN is no name), where it has the "
           "prototype's number of parameters and, where its types can be read, their 32-bit slots; else that of Wine's "
           "definition of the function (the one in the exporting DLL's source, else the one other DLL's; of twins the first that fits) under the same "
           "condition; else one read from the parameter's C type (the type rule: a handle h and the handle's name, HWND hWnd; "
           "a pointer lp and the pointee's name, LPOPENFILENAMEA lpOpenFileName, LPCSTR lpString, LPVOID lpVoid; a scalar "
           "the prefix of its kind, dw n u w b ch wch f ll qw, and Value or the readable name of its typedef; a structure by "
           "value the structure's name, point_x); a keyword of the dialect becomes the type rule's prefix and the keyword "
           "(type of a DWORD dwType); a name equal to an earlier one without regard to letter case takes a number (hWnd2)\n";
    // At most one of these notes is printed, and none when both sources were given.
    if (!naming.haveSdkMetadata && !naming.haveWineDefinitions) {
        out << "  no SDK metadata and no Wine source folder given: names come from the prototypes and the type rule alone\n";
    } else if (!naming.haveWineDefinitions) {
        out << "  no Wine source folder given: no names from Wine's definitions\n";
    } else if (!naming.haveSdkMetadata) {
        out << "  no SDK metadata given: no names from it\n";
    }
    out << "  named by source:";
    for (int k = 0; k < nameSourceCount; ++k) out << (k ? ", " : " ") << nameSourceText(static_cast<NameSource>(k)) << " " << total[k];
    out << " (the metadata's: " << naming.ofMetadataFunctions << " of the functions only it declares)\n";
    // Copied out of the map, which is bound to its own key order, so that it can be sorted by
    // count.
    std::vector<std::pair<std::string, std::array<int, nameSourceCount>>> libraries(naming.perLibrary.begin(), naming.perLibrary.end());
    // Index 0 is the prototype; 1, 2 and 3 are the metadata, Wine and the type rule, as the
    // printed columns below also assume. A change to the order of NameSource has to be made here
    // as well.
    auto unnamed = [](const std::array<int, nameSourceCount>& counts) { return counts[1] + counts[2] + counts[3]; };
    // The stable sort leaves libraries with equal counts in the map's order, so the same input
    // gives the same summary.
    std::stable_sort(libraries.begin(), libraries.end(), [&](const auto& a, const auto& b) { return unnamed(a.second) > unnamed(b.second); });
    out << "  libraries with the most parameters that their prototypes leave unnamed (metadata, Wine, type rule):\n";
    // The counts fall from here on, so the first library with none ends the list.
    for (std::size_t i = 0; i < libraries.size() && i < summaryLibraryLimit && unnamed(libraries[i].second) > 0; ++i) {
        const auto& counts = libraries[i].second;
        out << "    " << libraries[i].first << " " << counts[1] << " " << counts[2] << " " << counts[3] << " (prototype " << counts[0] << ")\n";
    }
    out << "  definitions found but not taken:";
    if (naming.definitionsNotTaken.empty()) out << " none";
    out << "\n";
    for (const auto& [reason, count] : naming.definitionsNotTaken) out << "    " << count << "  " << reason << "\n";
    for (const std::string& example : naming.notTakenExamples) out << "    e.g. " << example << "\n";
    out << "  names that took a number to stay unique in their declaration: " << naming.uniqueNumbers << "\n";
    out << "Keywords of the dialect as names, renamed: parameters " << naming.keywordRenames.size() << ", members " << memberRenames.size()
        << ", types " << typeRenames.size() << "\n";
    // Prints up to limit renames as entry, old name and new name; the dots appear only when some
    // were cut off.
    auto examples = [&](const char* title, const std::vector<KeywordRename>& renames, std::size_t limit) {
        out << "  " << title << ":";
        for (std::size_t i = 0; i < renames.size() && i < limit; ++i) {
            out << (i ? ", " : " ") << renames[i].entry << " " << renames[i].from << " " << renames[i].to;
        }
        if (renames.size() > limit) out << " ...";
        out << "\n";
    };
    examples("parameters", naming.keywordRenames, keywordExampleLimit);
    examples("members", memberRenames, keywordExampleLimit);
    // Type renames are listed in full, without the limit used for parameters and members.
    out << "  types left out, the members that named them name another name of their structure:";
    for (const KeywordRename& rename : typeRenames) out << " " << rename.from << " as " << rename.to;
    out << "\n";
    return out.str();
}
