/*
 * Gives types a second entry under names that headers define only as macros, and reports on them.
 * addPlainNameTypes gathers the type macros of the units, settles on one definition per name, and
 * then copies the A form's candidate, copies the renamed type's candidate, or only records the
 * target. The PlainNames it returns lets ansiWidePairs tell these added names from the headers'
 * own types and explain plain names that are not listed. plainNamesSummary builds the list of
 * reasons, runs ansiWidePairs and prints both results.
 */
#include "data_pipeline/generator/rules/plain_type_names.h"

#include <clang-c/Index.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "data_pipeline/generator/sources/clang_text.h"
#include "data_pipeline/generator/units/header_units.h"
#include "data_pipeline/generator/sources/parse_unit.h"

namespace {

constexpr char ansiLetter = 'A';
constexpr char wideLetter = 'W';
constexpr char separator = '_';
constexpr int deepestChain = 16;  // plain names defined as other plain names, never this many

// Whether a macro's chain of definitions ends at (name, the type it names, the one name it is defined as).
using ChainEnd = std::function<bool(const std::string&, const std::string&, const std::string&)>;

// The name with the letter at `at` (and the separator before it, for the _A form) taken out.
std::string withoutLetter(const std::string& name, std::size_t at, bool withSeparator)
{
    // With the separator, at must be at least 1, or at - 1 would wrap around; both callers test at
    // > 0 first.
    return withSeparator ? name.substr(0, at - 1) + name.substr(at + 1) : name.substr(0, at) + name.substr(at + 1);
}

}  // namespace

// Tries every A in turn, since the letter need not be the last one. For PROPSHEETPAGEA_V1 and
// PROPSHEETPAGE_V1, taking out the A at index 10 gives PROPSHEETPGEA_V1, no match; the A at index
// 13 gives the plain name.
bool isAnsiFormOf(const std::string& ansi, const std::string& plain)
{
    // One character more is the A alone, two more are the A with its separator; no other length
    // can match.
    if (ansi.size() != plain.size() + 1 && ansi.size() != plain.size() + 2) return false;
    for (std::size_t at = 0; at < ansi.size(); ++at) {
        if (ansi[at] != ansiLetter) continue;
        const bool separated = at > 0 && ansi[at - 1] == separator;
        if (withoutLetter(ansi, at, false) == plain || (separated && withoutLetter(ansi, at, true) == plain)) return true;
    }
    return false;
}

// Works in three passes: collect the definitions per macro name, choose one for each name, then
// sort each chosen name into ansiFormOf, workingMacros or renamed. types grows during the last
// pass, which is harmless to the iterators held there because a std::map insertion leaves them
// valid.
PlainNames addPlainNameTypes(const std::vector<UnitJob>& jobs, const std::set<std::string>& topLevel,
                             std::map<std::string, TypeCandidate>& types)
{
    PlainNames result;
    std::map<std::string, std::vector<Definition>> definitions;
    std::map<std::string, std::vector<std::string>> vias;  // in the order of definitions
    std::set<std::string> undefined;                       // by a header that defines it
    for (const UnitJob& job : jobs) {
        // C++ units and units not marked clean contribute nothing, neither definitions nor entries
        // of macroNamed.
        if (!job.clean || job.cplusplus) continue;
        for (const MacroDefinition& macro : job.macros) {
            if (!macro.body.empty()) result.macroNamed.insert(macro.name);
        }
        for (const TypeMacro& macro : job.typeMacros) {
            // This push and the one into vias must stay paired: a single index later selects from
            // both lists.
            definitions[macro.name].push_back({job.header, job.prerequisites, macro.header, macro.target});
            vias[macro.name].push_back(macro.via);
            // One unit that reports the #undef is enough to bar the name as a rename, whichever
            // definition is chosen.
            if (macro.undefinedByHeader) undefined.insert(macro.name);
        }
    }
    std::vector<SeveralDefinitions> several;
    std::map<std::string, std::size_t> chosen;
    for (const auto& [name, list] : definitions) chosen.emplace(name, chooseDefinition(name, list, several));
    // Whether the chosen definition of name, or of a macro it is defined as that names the same
    // type (TOOLINFO is TTTOOLINFO), ends the chain as `ends` says.
    std::function<bool(const std::string&, const ChainEnd&, int)> endsIn = [&](const std::string& name, const ChainEnd& ends, int depth) {
        const auto at = chosen.find(name);
        // The depth limit also ends the recursion when macros are defined as each other in a
        // circle.
        if (at == chosen.end() || depth > deepestChain) return false;
        const std::string& target = definitions.at(name)[at->second].value;
        const std::string& via = vias.at(name)[at->second];
        if (ends(name, target, via)) return true;
        const auto next = chosen.find(via);
        // The chain goes on only while the next macro's own chosen definition names the same type.
        // TOOLINFO fails the A form test against TTTOOLINFOA (11 characters against 8), but it is
        // defined as TTTOOLINFO, which has the same target and passes.
        return next != chosen.end() && definitions.at(via)[next->second].value == target && endsIn(via, ends, depth + 1);
    };
    // A plain name names its A form by the A/W macro of the headers (the name with A put in); a
    // macro set to an A name directly (TOOLINFOA, a COM header's INTERFACE) is none, at most a rename.
    const ChainEnd atAnsiForm = [](const std::string& name, const std::string& target, const std::string&) {
        return isAnsiFormOf(target, name);
    };
    // A rename is one name (NM_LISTVIEW as NMLISTVIEW), each macro of its chain one name too.
    const ChainEnd atTypedef = [](const std::string&, const std::string& target, const std::string& via) { return via == target; };
    // Keeps the named type's layout but takes header, origin and rank from the macro's definition,
    // because the plain name exists only where that macro is in effect.
    auto addCopy = [&](const std::string& name, std::size_t index, const TypeCandidate& named) {
        TypeCandidate candidate = named;
        candidate.header = definitions.at(name)[index].header;
        candidate.origin = originHeaders(definitions.at(name)[index], topLevel);
        candidate.rank = nameRank(definitions.at(name), index);
        types.emplace(name, std::move(candidate));
    };
    for (const auto& [name, index] : chosen) {
        const Definition& where = definitions.at(name)[index];
        const auto named = types.find(where.value);
        // A name that is already a type keeps its own candidate and gets no record in ansiFormOf,
        // otherTarget or renamed.
        if (types.count(name)) continue;
        // The A form must be tested before the rename: CHARFORMAT defined as CHARFORMATA would
        // pass atTypedef too and end up as a rename.
        if (named != types.end() && endsIn(name, atAnsiForm, 0)) {
            result.ansiFormOf.emplace(name, where.value);
            addCopy(name, index, named->second);
            continue;
        }
        // Recorded before the tests below, so that ansiWidePairs can name the macro's target even
        // when no type is added.
        result.otherTarget.emplace(name, where.value);
        if (named == types.end() || !endsIn(name, atTypedef, 0)) continue;
        // Applies to renames alone; an A form has already been added above, even if its macro is
        // #undefined somewhere.
        if (undefined.count(name)) {
            result.workingMacros.insert(name);
            continue;
        }
        result.renamed.emplace(name, where.value);
        addCopy(name, index, named->second);
        // Set after the copy, which brings along whatever value the named type had in this field.
        types.at(name).renames = where.value;
    }
    // Differing definitions are reported just for names that were added; for the others the choice
    // had no effect on types.
    for (SeveralDefinitions& entry : several) {
        if (result.ansiFormOf.count(entry.name) || result.renamed.count(entry.name)) result.several.push_back(std::move(entry));
    }
    return result;
}

// Starts from each type, swaps one A for a W and keeps the pair if that name is a type as well. A
// name with several As is tried at each: PROPSHEETPAGEA_V1 finds its partner at the second A, as
// no type is called PROPSHEETPWGEA_V1.
std::vector<AnsiWidePair> ansiWidePairs(const PlainNames& plainNames, const std::map<std::string, TypeCandidate>& types,
                                        const std::set<std::string>& listed, const std::map<std::string, std::string>& whyNotListed)
{
    std::vector<AnsiWidePair> pairs;
    for (const auto& [ansi, candidate] : types) {
        // Names that addPlainNameTypes added are copies; starting from them would report the same
        // structure again under another name.
        if (plainNames.ansiFormOf.count(ansi) || plainNames.renamed.count(ansi)) continue;
        for (std::size_t at = 0; at < ansi.size(); ++at) {
            if (ansi[at] != ansiLetter) continue;
            std::string wide = ansi;
            wide[at] = wideLetter;
            if (!types.count(wide) || plainNames.renamed.count(wide)) continue;
            std::vector<std::string> plains = {withoutLetter(ansi, at, false)};
            // A name ending in _A offers two plain names, with and without the underscore left at
            // its end; the next test drops those that nothing defines.
            if (at > 0 && ansi[at - 1] == separator) plains.push_back(withoutLetter(ansi, at, true));
            for (const std::string& plain : plains) {
                if (plain.empty() || (!types.count(plain) && !plainNames.macroNamed.count(plain))) continue;
                AnsiWidePair pair{ansi, wide, plain, ""};
                const auto why = whyNotListed.find(plain);
                const auto other = plainNames.otherTarget.find(plain);
                // The order matters: a listed name has no reason, a recorded reason comes before
                // the macro's target, and the last text is for a macro without a known type.
                if (listed.count(plain)) {
                    pair.missingReason.clear();
                } else if (why != whyNotListed.end()) {
                    pair.missingReason = why->second;
                } else if (other != plainNames.otherTarget.end()) {
                    pair.missingReason = "the macro names " + other->second + " in the ANSI view";
                } else {
                    pair.missingReason = "the macro names no structure in the ANSI view";
                }
                pairs.push_back(std::move(pair));
            }
        }
    }
    return pairs;
}

namespace {

// The types listed under a macro that renames them, those that are not (why) and the macros that
// their header #undefs.
void printRenames(std::ostream& out, const PlainNames& plainNames, const std::set<std::string>& listed,
                  const std::map<std::string, std::string>& whyNotListed)
{
    std::vector<std::string> added;
    std::vector<std::string> notAdded;
    for (const auto& [name, type] : plainNames.renamed) {
        if (listed.count(name)) {
            added.push_back(name);
        } else {
            // A rename can be absent from the data file without a recorded reason, hence the
            // general text.
            const auto why = whyNotListed.find(name);
            notAdded.push_back(name + " (" + type + "): " + (why == whyNotListed.end() ? "left out" : why->second));
        }
    }
    out << "Types under a macro that renames them (one name defined as another, directly or through such macros; the "
           "layout of the type it names in the ANSI view): "
        << added.size() << " added:";
    for (const std::string& name : added) out << " " << name;
    out << "\n" << notAdded.size() << " not listed:\n";
    for (const std::string& line : notAdded) out << "  " << line << "\n";
    out << "Macros of one name that their header #undefs as well (set anew for each declaration, no rename): "
        << plainNames.workingMacros.size() << ":";
    for (const std::string& name : plainNames.workingMacros) out << " " << name;
    out << "\n";
}

}  // namespace

std::string plainNamesSummary(const PlainNames& plainNames, const std::map<std::string, TypeCandidate>& typeCandidates,
                              const std::vector<DataLine>& typeLines, const std::map<std::string, std::string>& leftOutReasonOf,
                              const CaseCollisions& typeCase)
{
    std::ostringstream out;
    std::set<std::string> listedTypes;
    for (const DataLine& line : typeLines) listedTypes.insert(line.name);
    std::map<std::string, std::string> whyNotListed = leftOutReasonOf;
    // emplace keeps an existing entry, so a reason from leftOutReasonOf stands before one from the
    // letter case choice, and that before typesLeftOut.
    for (const CaseChoice& choice : typeCase.choices) whyNotListed.emplace(choice.dropped, "left out for its letter case, " + choice.kept + " kept");
    for (const auto& [name, reason] : typeCase.typesLeftOut) whyNotListed.emplace(name, reason);
    const std::vector<AnsiWidePair> pairs = ansiWidePairs(plainNames, typeCandidates, listedTypes, whyNotListed);
    std::vector<std::string> addedPlain;
    for (const auto& [plain, ansi] : plainNames.ansiFormOf) {
        // A plain name added to the candidates may still have been left out later, so the count
        // takes only names with a line in the data file.
        if (listedTypes.count(plain)) addedPlain.push_back(plain);
    }
    out << "Types under the plain name of their A and W forms where the header makes it a macro (the A form's "
               "layout, as the ANSI view resolves it): "
            << addedPlain.size() << " added:";
    for (const std::string& plain : addedPlain) out << " " << plain;
    out << "\n";
    // An empty missingReason marks a listed pair, so the two printed counts add up to
    // pairs.size().
    const auto withoutEntry = std::count_if(pairs.begin(), pairs.end(), [](const AnsiWidePair& p) { return !p.missingReason.empty(); });
    out << "A and W pairs of structures whose header defines the plain name: " << pairs.size() << ", "
            << pairs.size() - static_cast<std::size_t>(withoutEntry) << " listed under it, " << withoutEntry << " not:\n";
    for (const AnsiWidePair& pair : pairs) {
        if (!pair.missingReason.empty()) out << "  " << pair.plain << " (" << pair.ansi << ", " << pair.wide << "): " << pair.missingReason << "\n";
    }
    out << severalDefinitionsText("Plain names and renames that headers resolve to different types (chosen first):", plainNames.several);
    printRenames(out, plainNames, listedTypes, whyNotListed);
    return out.str();
}
