/*
 * Turns what the parsed units found into one entry per name, for constants and for types. Both
 * functions first group the definitions by name, let chooseDefinition pick an index, and then use
 * that index in a second list that runs parallel to the definitions. The origin headers and the
 * rank against names differing in case are attached to the winner. Names whose definitions
 * disagree are appended to a list of several definitions.
 */
#include "data_pipeline/generator/rules/entry_choice.h"

#include "data_pipeline/generator/rules/definition_choice.h"

ConstantsResult constantLines(const std::vector<UnitConstants>& units, const std::set<std::string>& topLevel)
{
    ConstantsResult result;
    const ConstantDefinitions constants = constantDefinitions(units);
    const auto& definitions = constants.definitions;
    const auto& texts = constants.texts;
    const auto& failed = constants.failed;
    const auto& failedEnumerators = constants.failedEnumerators;
    for (const auto& [name, list] : definitions) {
        const std::size_t chosen = chooseDefinition(name, list, result.several);
        // The index chosen among the definitions also selects the text, so texts must hold one
        // item per definition in the same order.
        DataLine line{name, texts.at(name)[chosen], originHeaders(list[chosen], topLevel)};
        line.isEnumerator = list[chosen].isEnumerator;
        line.rank = nameRank(list, chosen);
        result.lines.push_back(std::move(line));
    }
    for (const auto& [name, reason] : failed) {
        // A failure in one unit does not matter when another unit gave the name a usable
        // definition; it is counted as left out when none did.
        if (!definitions.count(name)) countLeftOut(result.leftOut, reason);
    }
    for (const auto& [name, reason] : failedEnumerators) {
        if (!definitions.count(name)) countLeftOut(result.enumeratorsLeftOut, reason);
    }
    return result;
}

std::map<std::string, TypeCandidate> chosenTypes(const std::vector<UnitJob>& jobs, const std::set<std::string>& topLevel,
                                                  std::vector<SeveralDefinitions>& several, bool cplusplusUnits)
{
    std::map<std::string, std::vector<Definition>> definitions;
    // Points into the jobs' own maps, which stay unchanged during the call, so no candidate is
    // copied until one is chosen.
    std::map<std::string, std::vector<const TypeCandidate*>> candidates;
    for (const UnitJob& job : jobs) {
        if (!job.clean || job.cplusplus != cplusplusUnits) continue;
        for (const auto& [name, candidate] : job.types) {
            // This string is what chooseDefinition compares as the value: the same text with size
            // 4 in one header and 8 in another counts as two definitions, and so does a differing
            // reason for leaving the type out.
            const std::string compared = candidate.definition + "|" + std::to_string(candidate.size) + "|" + candidate.leftOutReason;
            definitions[name].push_back({job.header, job.prerequisites, candidate.header, compared});
            // Pushed in step with definitions, so that one index fits both lists.
            candidates[name].push_back(&candidate);
        }
    }
    std::map<std::string, TypeCandidate> types;
    for (const auto& [name, list] : definitions) {
        const std::size_t chosen = chooseDefinition(name, list, several);
        // A copy, because origin and rank are set on it while the jobs stay const. A chosen type
        // may still carry a leftOutReason, which passes through to the caller.
        TypeCandidate candidate = *candidates.at(name)[chosen];
        candidate.origin = originHeaders(list[chosen], topLevel);
        candidate.rank = nameRank(list, chosen);
        types.emplace(name, std::move(candidate));
    }
    return types;
}
