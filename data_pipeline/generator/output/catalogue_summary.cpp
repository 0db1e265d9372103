/*
 * Puts the run's summary together as one text, in a fixed order: totals, what was read, the
 * headers that failed, then what was left out and the sections other parts of the generator have
 * already worded. Figures that span several containers are computed here, while finished sections
 * are inserted unchanged and must bring their own line ends. The pointers in the inputs start as
 * null and are read without a test, so the caller has to set each of them and keep its target
 * alive during the call.
 */
#include "data_pipeline/generator/output/catalogue_summary.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>

#include "data_pipeline/generator/ground/left_out_counts.h"
#include "data_pipeline/generator/units/unit_definitions.h"

std::string catalogueSummaryText(const SummaryInputs& in)
{
    // Enumerators share the list with macro constants, so this is a part of the constants' total
    // and not an addition to it.
    const auto enumeratorCount =
        std::count_if(in.constantLines->begin(), in.constantLines->end(), [](const DataLine& line) { return line.isEnumerator; });
    std::ostringstream summary;
    summary << "Catalogue: " << in.functionCount << " functions from " << in.functionLibraryCount << " libraries, "
            << in.types->lines.size() << " types, " << in.constantLines->size() << " constants (" << enumeratorCount
            << " of them enumerators)\n";
    std::size_t unitsWithErrors = 0;
    // The map groups headers by the kind of their first error, so the sum of the group sizes is
    // the number of failing headers: groups of 3 and 2 give 5.
    for (const auto& [kind, failing] : *in.headersWithErrors) unitsWithErrors += failing.size();
    summary << "Headers: " << in.headerCount << " top-level, each in a unit of its own after windows.h; " << unitsWithErrors
            << " do not parse and give functions only; " << in.libraryCount << " system import libraries read\n";
    summary << "Windows version the catalogue describes (defined in every unit): " << in.windowsVersion
            << "\n";
    summary << "Defined in every unit before windows.h, as a program defines them to include a header:";
    for (const UnitDefinition& definition : *in.definitions) {
        // Version definitions are skipped because the line above already covers the Windows
        // version. A definition without a value prints as its bare name, one with a value as
        // NAME=VALUE.
        if (!isVersionDefinition(definition)) summary << " " << definition.name << (definition.value.empty() ? "" : "=" + definition.value);
    }
    summary << "\n";
    summary << "Headers not read (not 32-bit Windows):";
    for (const std::string& header : in.headersNotRead) summary << " " << header;
    summary << "\n";
    summary << in.otherUnitsSection;
    summary << "Headers that do not parse after windows.h (the driver kit's: in its unit), by their first error or, where it was "
               "looked into, the reason that nothing cures:\n";
    for (const auto& [kind, failing] : *in.headersWithErrors) {
        summary << "  " << failing.size() << "  " << kind << ":";
        for (const std::string& header : failing) summary << " " << header;
        summary << "\n";
    }
    summary << in.functionsSection;
    summary << in.cplusplusSection;
    summary << in.parameterNamesSection;
    summary << in.functionsLeftOutSection;
    // The names are gathered before anything is printed because their number comes ahead of them
    // on the line.
    std::vector<std::string> withUnspecifiedArray;
    for (const DataLine& line : in.types->lines) {
        if (!line.unspecifiedArray.empty()) withUnspecifiedArray.push_back(line.name);
    }
    summary << "Types whose array of unspecified size (T name[], or T name[0] ending the structure) is one element, as the "
               "Windows SDK declares it, their size C's or where that element ends: " << withUnspecifiedArray.size() << ":";
    for (const std::string& name : withUnspecifiedArray) summary << " " << name;
    summary << "\n";
    summary << leftOutCountsText("Types left out:", in.types->leftOut);
    summary << leftOutCountsText("Constants left out (macros):", *in.constantsLeftOut);
    summary << leftOutCountsText("Enumerators left out:", *in.enumeratorsLeftOut);
    summary << in.severalSection;
    summary << in.secondSetSection;
    summary << in.wineDefinitionsSection;
    summary << in.witnessSection;
    summary << in.wineEntriesSection;
    summary << in.guidSection;
    summary << in.oldCatalogueSection;
    summary << in.metadataConstantsSection;
    summary << in.sdkOnlySection;
    summary << in.exportListSection;
    summary << in.wineDefinedSection;
    summary << in.plainNamesSection;
    summary << in.caseSection;
    // The closing time line is not part of this text; the caller has to add it.
    return summary.str();
}
