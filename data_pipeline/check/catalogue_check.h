#pragma once
// Holds every entry of the catalogue against the cross compiler: one unit per list of headers,
// compiled in parallel; each difference with the name, the headers and both values.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data_pipeline/check/catalogue_entries.h"

struct CheckSettings {
    std::string compiler;                   // the C compiler of the 32-bit Windows build
    std::string cplusplusCompiler;          // its C++ compiler, for the entries of C++ layouts
    // Wine's include folder (windows/, msvcrt/), for the entries of Wine's headers: they are
    // compiled with these and the compiler's own folder alone, as Wine's build does.
    std::string wineIncludeDir;
    std::vector<std::string> includeFolders;  // searched before the compiler's own headers
    // The MinGW-w64 headers the catalogue describes, in place of the compiler's own (empty: those).
    std::string mingwIncludeDir;
    // The C++ standard library's folders that the C++ units search first, in place of the C++
    // compiler's own (empty: those), as the generator's C++ units were given them.
    std::vector<std::string> cplusplusIncludeDirs;
    std::filesystem::path workFolder;       // units, listings and the precompiled windows.h
    unsigned jobs = 1;
    bool precompiledHeader = true;
};

struct UnreachedEntry {
    std::string name;
    std::string headers;
    std::string reason;
};

struct CheckReport {
    std::size_t numbersChecked = 0;
    std::size_t enumeratorsChecked = 0;  // among the numbers
    std::size_t textsChecked = 0;
    std::size_t guidsChecked = 0;
    std::size_t metadataGuids = 0;  // resting on the SDK metadata alone, not compiled
    std::size_t typesChecked = 0;
    std::size_t unspecifiedArraysChecked = 0;  // among the types
    std::size_t membersChecked = 0;
    std::size_t wineProven = 0;       // entries proven (without a difference) in units of Wine's headers
    std::size_t cplusplusProven = 0;  // in C++ units
    std::size_t metadataConstants = 0;  // the other constants resting on the SDK metadata alone, which no unit can hold
    std::map<std::string, std::size_t> unreached;            // reason: entries
    std::vector<UnreachedEntry> unreachedEntries;
    std::map<std::string, std::string> headersNotCompiling;  // headers: the compiler's first error
    std::vector<CatalogueDifference> differences;
    std::size_t entriesDifferent = 0;
    std::size_t units = 0;
    std::size_t compilerRuns = 0;
    std::size_t originsWithoutEntry = 0;
    bool precompiledHeaderUsed = false;
    bool typesHaveDesignators = false;
};

CheckReport checkCatalogue(const CatalogueInputs& inputs, const CheckSettings& settings);

// NAME|HEADERS|catalogue: VALUE|compiler: VALUE
std::string differenceLine(const CatalogueDifference& difference);
// NAME|HEADERS|reason
std::string unreachedLine(const UnreachedEntry& entry);
// The figures of a check, one per line.
std::string summaryText(const CheckReport& report);
