#pragma once
// Of the definitions that the units give each constant and each type, the one the catalogue lists
// (chooseDefinition), with the headers a program includes to see it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/ground/left_out_counts.h"
#include "data_pipeline/generator/kinds/macro_constants.h"
#include "data_pipeline/generator/kinds/struct_types.h"
#include "data_pipeline/generator/units/header_units.h"

struct ConstantsResult {
    std::vector<DataLine> lines;
    LeftOutCounts leftOut;            // macros
    LeftOutCounts enumeratorsLeftOut;
    std::vector<SeveralDefinitions> several;
};

// Units in order, windows.h's first; a name that several units give, as a macro or an enumerator,
// is chosen by chooseDefinition. An enumerator that a macro of its own unit hides is not one of
// them. topLevel: the headers that parse in units of their own.
ConstantsResult constantLines(const std::vector<UnitConstants>& units, const std::set<std::string>& topLevel);

// A type for each name the clean units define (the C units, or the C++ units of the headers only
// C++ can read), chosen by chooseDefinition, with its origin.
std::map<std::string, TypeCandidate> chosenTypes(const std::vector<UnitJob>& jobs, const std::set<std::string>& topLevel,
                                                  std::vector<SeveralDefinitions>& several, bool cplusplusUnits = false);
