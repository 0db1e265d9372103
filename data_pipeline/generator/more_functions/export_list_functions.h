#pragma once
// Functions of the Windows SDK metadata that no import library exports, proven by Wine's export
// list of the DLL the metadata names: an export there as stdcall whose arguments fill the
// metadata's stack bytes (amsi's "@ stdcall AmsiInitialize(wstr ptr)" for its 8 bytes).

#include <optional>
#include <string>
#include <vector>

#include "data_pipeline/generator/more_functions/sdk_functions.h"
#include "data_pipeline/generator/sources/wine_export_lists.h"

struct ExportListFunctions {
    ApiResult apis;      // the functions added and their counts by library
    int candidates = 0;  // functions of the metadata that nothing listed declares and no import library exports
    int forUnlistedPrototypes = 0;  // of those added, the ones a header declares in a prototype the catalogue does not list
    LeftOutCounts leftOut;  // the candidates not added, by reason
    LeftOutExamples examples;  // the first few names for each reason
    // The stack bytes of the export list's arguments where they are not the metadata's.
    std::vector<ByteCountDisagreement> otherStackBytes;
    AnsiForms ansiForms;
};

// The metadata's functions that no header declares (names.declared) but as a prototype the
// catalogue does not list (names.unlistedPrototypes), that the catalogue does not list in any
// form (listed) and whose name no import library exports, proven by Wine's export lists.
ExportListFunctions exportListFunctions(const std::vector<SdkFunction>& functions, const HeaderFunctionNames& names,
                                        const std::vector<DataLine>& listed, const ExportIndex& importLibraries,
                                        const WineExportLists& exportLists);

// The summary's section on them; without them, why there are none.
std::string exportListSummary(const std::optional<ExportListFunctions>& functions, const std::string& whyNone);
