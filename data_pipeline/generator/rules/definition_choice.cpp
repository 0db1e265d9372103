/*
 * Settles which definition of a name wins when several headers give one, and words that decision
 * for the origin column and the summary. The candidates shrink to one per header, the survivors
 * are ranked, and the index of the winner goes back to the caller, which passes it on to nameRank
 * and uses it to pick the definition for originHeaders. The index refers to the caller's own
 * candidate list, so that list must keep its order between the calls. Disagreements gather in a
 * list that the caller owns and that the summary functions print later.
 */
#include "data_pipeline/generator/rules/definition_choice.h"

#include <algorithm>
#include <sstream>
#include <iterator>
#include <map>
#include <tuple>

#include "data_pipeline/generator/sources/parse_unit.h"

std::size_t chooseDefinition(const std::string& name, const std::vector<Definition>& candidates,
                             std::vector<SeveralDefinitions>& several)
{
    // One definition per file: the unit of the file itself, else the first unit that included it.
    std::vector<std::size_t> perHeader;
    // Maps a header to its position in perHeader, not to a candidate index; perHeader then holds
    // the candidate index.
    std::map<std::string, std::size_t> atHeader;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Definition& candidate = candidates[i];
        const auto known = atHeader.find(candidate.header);
        if (known == atHeader.end()) {
            atHeader.emplace(candidate.header, perHeader.size());
            perHeader.push_back(i);
        } else if (candidate.unitHeader == candidate.header && candidates[perHeader[known->second]].unitHeader != candidate.header) {
            // Overwrites in place, so a header still has one vote. The first candidate from the
            // header's own unit stays, since a later one fails the test on unitHeader.
            perHeader[known->second] = i;
        }
    }
    // The agreement of headers that nothing supersedes, unless all are superseded.
    const bool allSuperseded = std::all_of(perHeader.begin(), perHeader.end(), [&](std::size_t i) { return isSupersededHeader(candidates[i].header); });
    std::map<std::string, int> headersWithValue;
    std::set<std::string> values;
    for (const std::size_t i : perHeader) {
        values.insert(candidates[i].value);
        // A superseded header has no vote while a newer one is present, but its value still enters
        // values and so can cause a disagreement to be reported.
        if (allSuperseded || !isSupersededHeader(candidates[i].header)) ++headersWithValue[candidates[i].value];
    }

    // Lower ranks first: a header of the newer generation, windows.h's own definition, the value
    // most headers agree on, then the header's name.
    auto rank = [&](std::size_t i) {
        const Definition& d = candidates[i];
        // The count is negated because smaller tuples win: if a.h and b.h give 1 and c.h gives 2,
        // the ranks hold -2, -2 and -1, and a.h comes first by name. A value that superseded
        // headers alone give counts 0 here.
        return std::make_tuple(isSupersededHeader(d.header) ? 1 : 0, d.unitHeader == baseHeader ? 0 : 1, -headersWithValue[d.value],
                               d.header);
    };
    std::stable_sort(perHeader.begin(), perHeader.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    if (values.size() > 1) {
        // Taken after the sort, so the chosen definition stands first, as the summary's titles
        // promise.
        SeveralDefinitions entry{name, {}};
        for (const std::size_t i : perHeader) entry.definitions.push_back(candidates[i]);
        several.push_back(std::move(entry));
    }
    // Needs at least one candidate; front of an empty vector is undefined.
    return perHeader.front();
}

NameRank nameRank(const std::vector<Definition>& candidates, std::size_t chosen)
{
    std::set<std::string> headers;
    for (const Definition& candidate : candidates) headers.insert(candidate.header);
    const Definition& d = candidates[chosen];
    // Counts the distinct headers that define the name at all, whatever value they give, unlike
    // the agreement count in chooseDefinition.
    return {d.unitHeader == baseHeader, isSupersededHeader(d.header), static_cast<int>(headers.size())};
}

std::string definitionRuleText()
{
    std::string text =
        "each constant and type is taken from a unit of windows.h, the prerequisites of the header that "
        "defines it, and that header, as that unit ends (of two definitions in one header, the later one). "
        "Where headers define a name differently: the headers of the newer SDK generation (";
    text += headerSuccessionText();
    text += "); among them windows.h's own definition, which every program sees; else the value most of them "
            "agree on; else the first header by name";
    return text;
}

std::string originHeaders(const Definition& definition, const std::set<std::string>& topLevel)
{
    const bool ownHeader = topLevel.count(definition.header) != 0;
    // Returns before any prerequisites are listed, as windows.h's unit is named by a single
    // header.
    if (definition.unitHeader == baseHeader) return ownHeader ? definition.header : std::string(baseHeader);
    std::string text;
    for (const std::string& prerequisite : definition.prerequisites) text += prerequisite + ",";
    text += definition.unitHeader;
    // With prerequisite p.h, unit u.h and the entry written in i.h, the result is "p.h,u.h,i.h" if
    // i.h is a top-level header, and "p.h,u.h" if it is not.
    if (ownHeader && definition.header != definition.unitHeader) text += "," + definition.header;
    return text;
}

std::string severalDefinitionsText(const char* title, const std::vector<SeveralDefinitions>& several)
{
    std::ostringstream out;
    out << title << " " << several.size() << "\n";
    for (const SeveralDefinitions& entry : several) {
        out << "  " << entry.name << ":";
        for (const Definition& definition : entry.definitions) {
            out << " " << definition.header << " " << definition.value << (definition.isEnumerator ? " (enumerator)" : "") << ";";
        }
        out << "\n";
    }
    return out.str();
}

std::string severalDefinitionsSummary(const std::vector<SeveralDefinitions>& constants, const std::vector<SeveralDefinitions>& types)
{
    std::ostringstream out;
    out << "Several definitions of a name: " << definitionRuleText() << ".\n";
    out << severalDefinitionsText("Constants defined differently by several headers (chosen first):", constants);
    out << severalDefinitionsText("Types defined differently by several headers (chosen first):", types);
    return out.str();
}
