/*
 * Merges the GUIDs of four sources into one list and reports how that went. Each source is first
 * brought to the same shape, a map from a name to the values offered for it, so that header sets
 * and metadata can be walked alike. The sources are then taken in their fixed order: the first one
 * that has a name decides whether it is listed or left out, and the other sources serve only as
 * witnesses to its value. The counts and disagreements gathered on the way are what the summary
 * prints.
 */
#include "data_pipeline/generator/rules/guid_choice.h"

#include <algorithm>
#include <sstream>

#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/rules/definition_choice.h"
#include "data_pipeline/generator/rules/wine_entries.h"

namespace {

constexpr const char* sourceMingw = "MinGW-w64's headers";
constexpr const char* sourceWine = "Wine's headers";
constexpr const char* sourceConstants = "the SDK metadata's GUID constants";
constexpr const char* sourceInterfaces = "the SDK metadata's interface identifiers (IID_ and the interface's name)";

constexpr const char* reasonDisagree = "two sources give the name different values (listed below)";
constexpr const char* reasonConstant = "a constant of the catalogue has the name (letter case aside)";
constexpr const char* reasonCase = "an earlier source has the name in another letter case";
constexpr const char* reasonWineOwn = "Wine's own name (wine_..., __wine_..., WINE_..., __WINE...)";

// One source's GUID of one name.
struct Offer {
    std::string value;
    std::string origin;  // the headers, for a header set
    std::string where;   // for the summary: the header or the namespace
    EntrySource source = EntrySource::MinGW;
};

struct Source {
    const char* name;
    const char* label;  // in a disagreement's values
    // No vector here is empty: both builders add an offer as soon as they create a name's entry,
    // and the choice relies on that when it takes front().
    std::map<std::string, std::vector<Offer>> offers;  // by name; several values where a source has several
};

// A set without guids yields a source with no offers, which keeps its place in the order but
// decides nothing. A name gets exactly one offer here, since chooseDefinition picks one of its
// definitions.
Source headerSetSource(const char* name, const char* label, const HeaderSetGuids& set, EntrySource source,
                       std::vector<SeveralDefinitions>& several)
{
    Source result{name, label, {}};
    if (!set.guids) return result;
    static const std::set<std::string> none;
    const std::set<std::string>& topLevel = set.topLevel ? *set.topLevel : none;
    for (const auto& [guidName, definitions] : set.guids->definitions) {
        const Definition& chosen = definitions[chooseDefinition(guidName, definitions, several)];
        result.offers[guidName].push_back({chosen.value, originHeaders(chosen, topLevel), chosen.header, source});
    }
    return result;
}

// Keeps one offer for each distinct value of a name, in the order read. A value repeated under a
// second namespace adds nothing, so the offer shows the first namespace that gave it; two
// different values stay as two offers.
Source metadataSource(const char* name, const std::vector<MetadataGuid>& guids)
{
    Source result{name, "metadata", {}};
    for (const MetadataGuid& guid : guids) {
        std::vector<Offer>& offers = result.offers[guid.name];
        const bool known = std::any_of(offers.begin(), offers.end(), [&](const Offer& offer) { return offer.value == guid.value; });
        if (!known) offers.push_back({guid.value, "", guid.api, EntrySource::Metadata});
    }
    return result;
}

}  // namespace

GuidChoice chooseGuids(const GuidSources& sources, const std::vector<DataLine>& constants)
{
    GuidChoice choice;
    if (sources.mingw.guids) {
        choice.mingwUnits = sources.mingw.guids->units;
        choice.mingwUnitsWithErrors = sources.mingw.guids->unitsWithErrors;
    }
    if (sources.wine.guids) {
        choice.wineUnits = sources.wine.guids->units;
        choice.wineUnitsWithErrors = sources.wine.guids->unitsWithErrors;
    }
    // The order of these pushes is the precedence: moving one changes which source's value and
    // origin a shared name gets.
    std::vector<Source> ordered;
    ordered.push_back(headerSetSource(sourceMingw, "MinGW-w64", sources.mingw, EntrySource::MinGW, choice.several));
    ordered.push_back(headerSetSource(sourceWine, "Wine", sources.wine, EntrySource::Wine, choice.several));
    ordered.push_back(metadataSource(sourceConstants, sources.metadataConstants));
    ordered.push_back(metadataSource(sourceInterfaces, sources.interfaces));

    std::set<std::string> constantNames;
    for (const DataLine& line : constants) constantNames.insert(caselessName(line.name));
    // A name claims its spelling before its values are compared, so one dropped for a disagreement
    // still blocks other letter cases of it. The names of one source compete too: the map sorts
    // IID_IFOO before IID_IFoo, so the first is kept.
    std::map<std::string, std::string> claimed;  // upper-cased: the name that an earlier source gives
    std::set<std::string> decided;
    for (const Source& source : ordered) {
        for (const auto& [name, offers] : source.offers) {
            // Marked before any check, by exact spelling, so that a name turned down here is not
            // taken up again from a later source and is counted only once.
            if (!decided.insert(name).second) continue;
            const std::string upper = caselessName(name);
            // Looks at the source that decides the name: one that MinGW-w64's headers also have
            // was decided there and never reaches this test.
            if (offers.front().source == EntrySource::Wine && isWineOwnName(name)) {
                countLeftOut(choice.leftOut, reasonWineOwn);
                continue;
            }
            if (constantNames.count(upper)) {
                countLeftOut(choice.leftOut, reasonConstant);
                continue;
            }
            if (!claimed.emplace(upper, name).second) {
                countLeftOut(choice.leftOut, reasonCase);
                continue;
            }
            // Every value any source gives the name. A source of several values (the metadata's
            // namespaces) agrees where one of them is the value taken, as a witness does; the
            // first source must give one value.
            GuidDisagreement disagreement{name, {}};
            // With values A and B from the deciding source, agree starts false and the name is
            // left out whatever the others say. With A alone, a later source that gives A and B
            // still agrees, because A is among its values.
            std::set<std::string> ownValues;
            for (const Offer& offer : offers) ownValues.insert(offer.value);
            bool agree = ownValues.size() == 1;
            // The deciding source is visited as well, which puts its own values into the
            // disagreement's list. Witnesses are found by exact spelling, and values compare as
            // plain text.
            for (const Source& other : ordered) {
                const auto found = other.offers.find(name);
                if (found == other.offers.end()) continue;
                bool hasValue = false;
                for (const Offer& offer : found->second) {
                    hasValue = hasValue || offer.value == offers.front().value;
                    disagreement.values.push_back(std::string(other.label) + " " + offer.value + " (" + offer.where + ")");
                }
                agree = agree && hasValue;
            }
            if (!agree) {
                countLeftOut(choice.leftOut, reasonDisagree);
                choice.disagreements.push_back(std::move(disagreement));
                continue;
            }
            const Offer& offer = offers.front();
            DataLine line{name, "\"" + offer.value + "\"", offer.origin};
            line.isGuid = true;
            line.source = offer.source;
            choice.lines.push_back(std::move(line));
            ++choice.bySource[source.name];
            // Counted under the namespace of the first offer only, so these counts add up to the
            // number of metadata lines listed.
            if (offer.source == EntrySource::Metadata) ++choice.metadataByNamespace[offer.where];
        }
    }
    return choice;
}

std::string guidSummary(const GuidChoice& choice)
{
    std::ostringstream out;
    out << "GUIDs, as string constants in the registry form: those of MinGW-w64's headers (each clean unit read once more with "
           "INITGUID, which makes every DEFINE_GUID a definition: "
        << choice.mingwUnits << " units, " << choice.mingwUnitsWithErrors << " of them with errors and no GUIDs taken), then of Wine's ("
        << choice.wineUnits << " units, " << choice.wineUnitsWithErrors << " with errors), then the SDK metadata's GUID constants, "
        << "then its interface identifiers; a later source adds only names no earlier one has (letter case aside); a name two "
           "sources give different values is left out. The check proves those of the headers: "
        << choice.lines.size() << " listed\n";
    out << "  By source:\n";
    // Walks the fixed names instead of the map, so that a source that gave nothing still shows a
    // 0. They must be the same constants that chooseGuids counts under.
    for (const char* source : {sourceMingw, sourceWine, sourceConstants, sourceInterfaces}) {
        const auto found = choice.bySource.find(source);
        out << "    " << (found == choice.bySource.end() ? 0 : found->second) << "  " << source << "\n";
    }
    out << "  The metadata's, by namespace:";
    for (const auto& [api, count] : choice.metadataByNamespace) out << " " << api << " " << count << ";";
    out << "\n";
    // chooseGuids does not set this count; it stays 0 unless the caller fills it in before asking
    // for the summary.
    out << "  Lines of the interface identifiers not read: " << choice.interfaceLinesUnread << "\n";
    out << leftOutCountsText("  GUIDs left out:", choice.leftOut);
    out << "  Names whose sources give different values (left out): " << choice.disagreements.size() << "\n";
    for (const GuidDisagreement& disagreement : choice.disagreements) {
        out << "    " << disagreement.name << ":";
        for (const std::string& value : disagreement.values) out << " " << value << ";";
        out << "\n";
    }
    out << severalDefinitionsText("  GUIDs that headers of one set define differently (chosen first):", choice.several);
    return out.str();
}
