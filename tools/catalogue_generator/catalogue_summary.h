#pragma once
// The summary the generator prints beside the data files: what it read, what it wrote, what it left
// out and why, and every choice between definitions.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "tools/catalogue_generator/api_functions.h"
#include "tools/catalogue_generator/case_collisions.h"
#include "tools/catalogue_generator/macro_constants.h"
#include "tools/catalogue_generator/parse_unit.h"
#include "tools/catalogue_generator/plain_type_names.h"
#include "tools/catalogue_generator/struct_types.h"

// The results of one run, as the generator ends with them (the data files' lines sorted).
struct SummaryInputs {
    const ApiResult* apis = nullptr;
    const TypesResult* types = nullptr;
    const ConstantsResult* constants = nullptr;
    const std::vector<SeveralDefinitions>* severalTypes = nullptr;
    const std::map<std::string, TypeCandidate>* typeCandidates = nullptr;
    const PlainNames* plainNames = nullptr;
    const CaseCollisions* apiCase = nullptr;
    const CaseCollisions* typeCase = nullptr;
    const CaseCollisions* constantCase = nullptr;
    std::size_t headerCount = 0;
    const std::map<std::string, std::vector<std::string>>* headersWithErrors = nullptr;  // by the kind of their first error
    std::vector<std::string> headersNotRead;
    int libraryCount = 0;  // system import libraries read
    std::string windowsVersion;  // windowsVersionText
    const std::vector<UnitDefinition>* definitions = nullptr;
    std::string systemDllsDir;  // as given
    bool haveSystemDlls = false;
    long systemDllTablesRead = 0;
    std::string cplusplusSection;  // cplusplusSummary
    std::string secondSetSection;  // secondSetSummary
    std::string wineDefinitionsSection;  // wineDefinitionsSummary
    std::string witnessSection;    // witnessSummary
    std::string sdkOnlySection;    // sdkOnlySummary
    std::string parameterNamesSection;  // parameterNamesSummary
};

// The whole summary but its closing time line.
std::string catalogueSummaryText(const SummaryInputs& inputs);
