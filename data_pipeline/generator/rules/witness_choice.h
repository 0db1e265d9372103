#pragma once
// Values decided by two witnesses. The catalogue's constants and structures are MinGW-w64's; where
// Wine's headers define one differently, the Windows SDK metadata decides: where it has Wine's value
// (a structure: Wine's x86 size) and not MinGW-w64's, Wine's definition is taken. Where a MinGW-w64
// header lays a structure out one way for C and another for C++ and the metadata's size is the C++
// one, the C++ layout. A short reviewed list decides what these rules cannot, each entry with its
// evidence. Every name on which the three sources differ is audited, with the rule that decided it.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/sources/metadata_values.h"
#include "data_pipeline/generator/kinds/struct_types.h"

enum class WitnessRule : std::uint8_t {
    WineByWitnesses,      // taken: the metadata has Wine's value, not MinGW-w64's
    WineBySameStructure,  // taken: Wine's, as another name of the same structure that two witnesses decided
    CplusplusByWitness,   // taken: the metadata's size is that of MinGW-w64's C++ layout
    Reviewed,             // taken: the reviewed list's value, as Wine's headers define it
    ReviewedKept,         // kept: the reviewed list keeps MinGW-w64's value where the rules would not
    ConfirmedByMetadata,  // kept: the metadata has MinGW-w64's value
    MetadataLacksName,    // kept: the metadata cannot decide between the header sets
    NoTwoAgree,           // kept: the metadata has a value of its own
    Refused,              // kept: two witnesses, but the other definition cannot stand in the catalogue
    HeaderChoice,         // kept: another MinGW-w64 header gives Wine's value; the choice between headers stands
    WindowsVersion,       // kept: the Windows version the catalogue describes (Wine's units take their default)
    MetadataBit31,        // kept: only bit 31 differs, the metadata's own fault
    UnicodeView,          // kept: the metadata's value is the W form's; the catalogue is the ANSI view
    LastValue,            // kept: a version's last value (..._MAX, ..._LAST, ..._MAXIMUM...)
    MetadataAlone,        // kept: the metadata alone differs from the header sets
};

// The words the summary gives each rule.
const char* witnessRuleText(WitnessRule rule);

// One line of the reviewed list: NAME|VALUE|SET|EVIDENCE, SET the header set whose definition
// stands (wine: Wine's, taken where the rules keep MinGW-w64's; mingw: MinGW-w64's, kept where the
// rules would take Wine's), VALUE its value (a structure: its size); '#' begins a comment line.
struct ReviewedValue {
    std::string name;
    std::string value;  // as the data file writes it: -747, &HA00
    std::string set;
    std::string evidence;
};

// The list's entries; a line of another form, an unknown set or one without evidence is an error.
std::vector<ReviewedValue> parseReviewedValues(const std::string& text, std::vector<std::string>& errors);

// A name on which two of the three sources differ, and what the catalogue took.
struct WitnessEntry {
    std::string name;
    std::string mingw;      // MinGW-w64's value or size, with its headers
    std::string wine;       // Wine's; empty where its headers lack the name
    std::string cplusplus;  // a structure's size in MinGW-w64's C++ units, where it differs from C's
    std::string metadata;   // every value the metadata gives it, with its namespace; empty where it lacks it
    WitnessRule rule = WitnessRule::MetadataAlone;
    std::string note;       // why another definition could not stand, or a reviewed entry's evidence
};

struct WitnessAudit {
    std::vector<WitnessEntry> constants;
    std::vector<WitnessEntry> types;
    std::size_t metadataOnlyConstants = 0;  // names that no data file of the catalogue has
    std::size_t metadataOnlyTypes = 0;
    std::vector<std::string> reviewedErrors;  // lines of the list that decide nothing, with the reason
    std::set<std::string> reviewedUsed;       // the names of the list that a difference of the header sets met
};

// The catalogue's constants, Wine's choice of each name, the metadata and the reviewed list: a
// constant taken from Wine's headers gets Wine's line (value, spelling, headers) and source.
// several: the names MinGW-w64's headers define differently, with each header's value.
void decideConstants(std::vector<DataLine>& constants, const std::vector<DataLine>& wineConstants, const MetadataValues& metadata,
                     const std::vector<ReviewedValue>& reviewed, const std::vector<SeveralDefinitions>& several,
                     WitnessAudit& audit);

// The structures whose metadata size differs from their C layout's (or their plain name's A form's),
// by the header whose unit lays them out (their origin's last header, as the C++ units are named).
std::map<std::string, std::set<std::string>> typesToLayOutAsCplusplus(const std::vector<DataLine>& types,
                                                                       const std::map<std::string, TypeCandidate>& candidates,
                                                                       const MetadataValues& metadata);

// The catalogue's types with their candidates, Wine's types and MinGW-w64's C++ layouts of some of
// them: a type taken from another layout gets that layout's members, designators and headers, and
// its source. Another layout stands only where the catalogue's other types still add up with it.
void decideTypes(std::vector<DataLine>& types, const std::map<std::string, TypeCandidate>& candidates,
                 const std::map<std::string, TypeCandidate>& wineTypes, const std::map<std::string, TypeCandidate>& cplusplusTypes,
                 const MetadataValues& metadata, const std::vector<ReviewedValue>& reviewed,
                 const std::vector<SeveralDefinitions>& several, WitnessAudit& audit);

// After both: the reviewed entries that met no difference of the header sets decide nothing.
void reportUnusedReviews(const std::vector<ReviewedValue>& reviewed, WitnessAudit& audit);

// Whether the metadata's values of a name include a data file's value, compared as the catalogue
// compares values (32-bit patterns, a string's text); nothing where none of them compares.
std::optional<bool> metadataHasValue(const std::vector<MetadataConstant>& values, const std::string& definition);
// Whether the metadata's x86 sizes of a structure (of its A form, for the plain name of an A/W
// pair) include size; nothing where the metadata lacks the structure.
std::optional<bool> metadataHasSize(const MetadataValues& metadata, const std::string& name, long long size);

// The summary's section: the counts by rule first, then every entry.
std::string witnessSummary(const WitnessAudit& audit, const std::string& metadataFolder, bool haveMetadata);
