/*
 * Merges what the C++ reading of some units gives into results already gathered, with the existing
 * definition winning wherever both have a name. Constants and types are added in separate passes
 * that fill one shared CplusplusOnlyEntries. markCplusplusOnlyTypes looks up the names that
 * addCplusplusOnlyTypes stored there, so it must run after it, and the summary comes last, once
 * the counters are final.
 */
#include "data_pipeline/generator/more_functions/cplusplus_only_headers.h"

#include <sstream>

void addCplusplusOnlyConstants(std::vector<UnitJob>& jobs, const std::set<std::string>& topLevel, ConstantsResult& constants,
                               CplusplusOnlyEntries& added)
{
    std::set<std::string> known;
    // Collected before anything is appended, so the comparison is with the entries constants came
    // in with.
    for (const DataLine& line : constants.lines) known.insert(line.name);
    ConstantsResult cplusplus = constantLines(constantsOfUnits(jobs, true), topLevel);
    for (DataLine& line : cplusplus.lines) {
        if (known.count(line.name)) {
            ++added.constantsDefinedInC;
            continue;
        }
        line.source = EntrySource::MinGWCplusplus;
        constants.lines.push_back(std::move(line));
        ++added.constants;
    }
}

void addCplusplusOnlyTypes(const std::vector<UnitJob>& jobs, const std::set<std::string>& topLevel,
                           std::map<std::string, TypeCandidate>& types, CplusplusOnlyEntries& added)
{
    std::vector<SeveralDefinitions> several;
    for (auto& [name, candidate] : chosenTypes(jobs, topLevel, several, true)) {
        if (types.count(name)) {
            ++added.typesDefinedInC;
            continue;
        }
        types.emplace(name, std::move(candidate));
        added.types.insert(name);
    }
}

void markCplusplusOnlyTypes(std::vector<DataLine>& typeLines, CplusplusOnlyEntries& added)
{
    for (DataLine& line : typeLines) {
        if (!added.types.count(line.name)) continue;
        line.source = EntrySource::MinGWCplusplus;
        // Counts lines, not names: an added type without a line here is missing from it, so it can
        // differ from added.types.size().
        ++added.typeLines;
    }
}

std::string cplusplusOnlySummary(const CplusplusOnlyEntries& added)
{
    std::ostringstream out;
    out << "Constants and types of the headers only C++ can read: " << added.constants << " constants and " << added.typeLines
        << " types added (names no C unit defines); " << added.constantsDefinedInC << " constants and " << added.typesDefinedInC
        << " types a C unit defines too keep the C definition\n";
    return out.str();
}
