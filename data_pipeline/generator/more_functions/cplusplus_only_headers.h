#pragma once
// The constants and types of the headers only C++ can read (their units read as C++ after
// windows.h), for the names that no C unit defines: entries of C++, which the check proves in C++
// units. A name a C unit defines keeps the C unit's definition.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/kinds/struct_types.h"
#include "data_pipeline/generator/rules/entry_choice.h"
#include "data_pipeline/generator/units/header_units.h"

struct CplusplusOnlyEntries {
    std::size_t constants = 0;  // added
    std::set<std::string> types;  // the names of the types added
    std::size_t typeLines = 0;    // of them in the data file
    std::size_t constantsDefinedInC = 0;  // left to the C units' definition
    std::size_t typesDefinedInC = 0;
};

// Adds the constants of those units that constants lacks, as C++ entries.
void addCplusplusOnlyConstants(std::vector<UnitJob>& jobs, const std::set<std::string>& topLevel, ConstantsResult& constants,
                               CplusplusOnlyEntries& added);

// Adds the types of those units that types lacks (their names into added.types).
void addCplusplusOnlyTypes(const std::vector<UnitJob>& jobs, const std::set<std::string>& topLevel,
                           std::map<std::string, TypeCandidate>& types, CplusplusOnlyEntries& added);

// The type lines of the types added, as C++ entries.
void markCplusplusOnlyTypes(std::vector<DataLine>& typeLines, CplusplusOnlyEntries& added);

// The summary's line.
std::string cplusplusOnlySummary(const CplusplusOnlyEntries& added);
