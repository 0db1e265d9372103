#pragma once
// Functions that only an import library and Wine's implementation know: an export _Name@N of a
// system import library that no header of either set declares in any form and the SDK metadata
// does not declare, listed where Wine's source of that DLL defines Name as a stdcall function
// whose parameters fill N bytes (user32's _MessageBoxTimeoutA@24, defined in dlls/user32/msgbox.c).

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/more_functions/sdk_functions.h"
#include "data_pipeline/generator/sources/wine_export_lists.h"

struct WineDefinedExports {
    ApiResult apis;               // the functions added and their counts by library
    int undeclaredExports = 0;    // the decorated exports that nothing declares
    LeftOutCounts leftOut;        // those not added, by reason
    LeftOutExamples examples;  // the first few names for each reason
    AnsiForms ansiForms;
};

// The exports of the import libraries that no header declares (names.declared), nor the metadata
// (metadataNames, upper-cased), nor the catalogue lists (listed), proven by Wine's definitions of
// the DLL that claims them. Their parameters are coded from the definition's types and left
// unnamed for the naming pass, which names them from the same definition. A name that Wine's
// export list of that DLL exports by ordinal alone (-noname) is none: Windows' DLL has no such name.
WineDefinedExports wineDefinedExports(const ExportIndex& exports, const HeaderFunctionNames& names,
                                      const std::set<std::string>& metadataNames, const std::vector<DataLine>& listed,
                                      const SourceDefinitions& wineDefinitions, const WineExportLists& exportLists);

// The metadata's function names, upper-cased.
std::set<std::string> metadataFunctionNames(const std::vector<SdkFunction>& functions);

// The summary's section on them; without them, why there are none.
std::string wineDefinedSummary(const std::optional<WineDefinedExports>& functions, const std::string& whyNone);
