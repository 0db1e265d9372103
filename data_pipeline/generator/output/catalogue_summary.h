#pragma once
// The summary the generator prints beside the data files: what it read, what it wrote, what it left
// out and why, and every choice between definitions.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/ground/left_out_counts.h"
#include "data_pipeline/generator/kinds/struct_types.h"
#include "data_pipeline/generator/sources/parse_unit.h"

// The results of one run, as the generator ends with them (the data files' lines sorted).
struct SummaryInputs {
    std::size_t functionCount = 0;
    std::size_t functionLibraryCount = 0;  // libraries the functions come from
    const TypesResult* types = nullptr;
    const std::vector<DataLine>* constantLines = nullptr;
    const LeftOutCounts* constantsLeftOut = nullptr;  // macros
    const LeftOutCounts* enumeratorsLeftOut = nullptr;
    std::size_t headerCount = 0;
    const std::map<std::string, std::vector<std::string>>* headersWithErrors = nullptr;  // by the kind of their first error
    std::vector<std::string> headersNotRead;
    std::string otherUnitsSection;  // otherUnitsSummary: headers read in the driver kit's units or through another
    int libraryCount = 0;  // system import libraries read
    std::string windowsVersion;  // windowsVersionText
    const std::vector<UnitDefinition>* definitions = nullptr;
    std::string functionsSection;  // functionsSummary
    std::string functionsLeftOutSection;  // leftOutCountsText of the functions
    std::string cplusplusSection;  // cplusplusSummary
    std::string secondSetSection;  // secondSetSummary
    std::string wineDefinitionsSection;  // wineDefinitionsSummary
    std::string witnessSection;    // witnessSummary
    std::string wineEntriesSection;  // wineEntriesSummary
    std::string guidSection;       // guidSummary
    std::string oldCatalogueSection;  // oldCatalogueSummary
    std::string metadataConstantsSection;  // metadataConstantsSummary
    std::string sdkOnlySection;    // sdkOnlySummary
    std::string exportListSection;   // exportListSummary
    std::string wineDefinedSection;  // wineDefinedSummary
    std::string parameterNamesSection;  // parameterNamesSummary
    std::string severalSection;  // severalDefinitionsSummary
    std::string plainNamesSection;  // plainNamesSummary
    std::string caseSection;  // caseCollisionsSummary
};

// The whole summary but its closing time line.
std::string catalogueSummaryText(const SummaryInputs& inputs);
