#pragma once
// Constants only the Windows SDK metadata defines. A constant or enum value of the metadata whose
// name no header of either set defines (letter case aside) is listed with the metadata's value, in
// the catalogue's forms: an integer in signed decimal where its kind reads it between -65536 and
// 65535, else in hex (the 32-bit pattern; the 64-bit one, up to 16 digits, where it does not fit in
// 32 bits); a Single or Double in decimal; a string whose characters are all in the ANSI code page
// (Windows-1252). Left out: the members that the metadata's enum definitions give by hand, GUIDs,
// values of scoped enums, constants of a pointer type (MAKEINTRESOURCE values), a name the
// metadata gives different values, and what no data-file line can carry.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/ground/left_out_counts.h"
#include "data_pipeline/generator/sources/metadata_forms.h"
#include "data_pipeline/generator/sources/metadata_values.h"

// What the headers of the two sets define.
struct HeaderConstants {
    const std::vector<DataLine>* catalogue = nullptr;          // the catalogue's constants so far
    const std::vector<DataLine>* secondSet = nullptr;          // Wine's choice of each constant
    // Every name that MinGW-w64's units and Wine's define (namesDefinedByUnits), upper-cased: a name
    // of theirs stays the headers' also where the catalogue leaves it out. Wine's may be null.
    const std::set<std::string>* firstSetNames = nullptr;
    const std::set<std::string>* secondSetNames = nullptr;
};

struct MetadataConstantsAudit {
    std::size_t namesRead = 0;             // names of the metadata's constants and enum values
    std::size_t handWritten = 0;           // of them, members its enum definitions give by hand
    std::size_t handWrittenOfHeaders = 0;  // of those, names a header defines: the header's stands
    std::size_t inCatalogue = 0;           // listed already
    std::size_t leftOutByFirstSet = 0;     // a MinGW-w64 header defines it, the catalogue leaves it out
    std::size_t onlySecondSet = 0;         // only Wine's headers define it
    // The names that are no member given by hand: those the catalogue lists (from the headers or
    // from here) and those left out, each with its reason (the headers' rules, or this rule's).
    std::size_t targetNames = 0;
    std::size_t targetListed = 0;
    std::size_t targetLeftOut = 0;
    std::map<std::string, std::size_t> addedByKind;
    std::map<std::string, std::size_t> addedByNamespace;
    LeftOutCounts leftOut;                 // by reason
    std::vector<std::string> severalValues;  // NAME: each value with its namespace
};

struct MetadataConstants {
    std::vector<DataLine> lines;  // source Metadata, no headers
    MetadataConstantsAudit audit;
};

MetadataConstants metadataOnlyConstants(const HeaderConstants& headers, const MetadataValues& metadata, const MetadataForms& forms);

// The data-file text of one metadata constant; nothing when none can carry it, with the reason.
std::optional<std::string> metadataConstantText(const MetadataConstant& constant, std::string& whyNot);

// UTF-8 text as Windows-1252 bytes; nothing when a character is not in that code page.
std::optional<std::string> windows1252Text(const std::string& utf8);

// The summary's section; without an audit, why no constant came from the metadata alone.
std::string metadataConstantsSummary(const std::optional<MetadataConstantsAudit>& audit, const std::string& whyNone);
