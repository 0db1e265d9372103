#pragma once
// Constants and structures that only Wine's headers define. A name that no unit of MinGW-w64's
// headers defines in any form (a macro, an enumerator, a type, a function; letter case aside) and
// Wine's headers give as a constant or a structure is taken from Wine's own choice of it (its
// units read by the rules of the first set: value and spelling, headers, layout), and the
// catalogue check proves it in a unit of Wine's headers. Never Wine's own names (wine_...,
// __wine_..., WINE_..., __WINE...), nor one the SDK metadata gives another value or x86 size, nor a
// structure whose members' types the catalogue lacks.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/ground/left_out_counts.h"
#include "data_pipeline/generator/kinds/struct_types.h"
#include "data_pipeline/generator/sources/metadata_values.h"
#include "data_pipeline/generator/units/header_units.h"

// Whether a name is one of Wine's own: its internal interfaces, its macros and include guards.
bool isWineOwnName(const std::string& name);

// Every name that the units define in any form, upper-cased.
std::set<std::string> namesDefinedByUnits(const std::vector<UnitJob>& jobs);

// A name taken or left out, with Wine's value and the metadata's.
struct WineEntryNote {
    std::string name;
    std::string wine;      // value or size, with its headers
    std::string metadata;  // the metadata's values or sizes, with their namespaces
};

struct WineEntries {
    std::map<std::string, int> constantsByHeader;  // added, by the header that defines them
    std::map<std::string, int> typesByHeader;
    std::size_t constantsConfirmed = 0;  // of those added, the metadata has the value too
    std::size_t typesConfirmed = 0;
    std::vector<WineEntryNote> otherValue;  // left out: the metadata gives another value
    std::vector<WineEntryNote> otherSize;   // left out: another x86 size
    LeftOutCounts constantsLeftOut;
    LeftOutCounts typesLeftOut;
    std::vector<std::string> examples;  // a few of each kind, for the summary
};

// Adds Wine's constants and structures that firstSetNames (namesDefinedByUnits of the first set)
// lacks to the catalogue's lines, each with its source. typeSizes: the catalogue's types' sizes.
WineEntries addWineEntries(std::vector<DataLine>& constants, std::vector<DataLine>& types,
                           const std::map<std::string, TypeCandidate>& catalogueTypes, const std::vector<DataLine>& wineConstants,
                           const std::map<std::string, TypeCandidate>& wineTypes, const std::set<std::string>& firstSetNames,
                           const MetadataValues* metadata);

// The summary's section.
std::string wineEntriesSummary(const std::optional<WineEntries>& entries);
