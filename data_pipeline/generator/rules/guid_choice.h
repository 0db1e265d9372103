#pragma once
// Which GUIDs the catalogue lists, as string constants in the registry form
// (IID_IDispatch|"{00020400-0000-0000-C000-000000000046}"). The sources in the order they are
// consulted: MinGW-w64's headers, Wine's headers, the SDK metadata's GUID constants, the
// metadata's interface identifiers (IID_ and the interface's name). A later source adds only
// names that no earlier one has, letter case aside; a name two sources give different values is
// listed in the summary with every value and left out (a source that gives a name several values,
// under several of the metadata's namespaces, agrees where one of them is the value taken). Of several headers of one set, the rule of
// every constant chooses (chooseDefinition).

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/ground/left_out_counts.h"
#include "data_pipeline/generator/sources/metadata_guids.h"
#include "data_pipeline/generator/units/guid_units.h"

// One header set's GUIDs and the headers that parse in units of their own (for the origins).
struct HeaderSetGuids {
    const SetGuids* guids = nullptr;
    const std::set<std::string>* topLevel = nullptr;
};

struct GuidSources {
    HeaderSetGuids mingw;
    HeaderSetGuids wine;  // guids null: no second set
    std::vector<MetadataGuid> metadataConstants;
    std::vector<MetadataGuid> interfaces;
    bool haveMetadata = false;
};

// A name that sources give different values, each value with its source.
struct GuidDisagreement {
    std::string name;
    std::vector<std::string> values;  // "MinGW-w64 {...} (objidl.h)", "metadata {...} (System.Com)"
};

struct GuidChoice {
    std::vector<DataLine> lines;
    std::map<std::string, int> bySource;               // the sources' names in the summary
    std::map<std::string, int> metadataByNamespace;    // the metadata's GUIDs listed, by namespace
    std::vector<GuidDisagreement> disagreements;
    std::vector<SeveralDefinitions> several;           // headers of one set that differ (the chosen one first)
    LeftOutCounts leftOut;
    std::size_t mingwUnits = 0, mingwUnitsWithErrors = 0, wineUnits = 0, wineUnitsWithErrors = 0;
    int interfaceLinesUnread = 0;
};

// The GUIDs of all sources against the catalogue's constants (a GUID whose name a constant has,
// letter case aside, is left out).
GuidChoice chooseGuids(const GuidSources& sources, const std::vector<DataLine>& constants);

// The summary's section.
std::string guidSummary(const GuidChoice& choice);
