#pragma once
// Names for the parameters of Apis.txt: the prototype's own, else the Windows SDK metadata's, else
// that of Wine's definition of the function, else one read from the parameter's type; never a
// keyword of the dialect, unique in its declaration without regard to letter case.

#include <map>
#include <string>
#include <vector>

#include "tools/catalogue_generator/data_file_writer.h"

// One C parameter of a function as its declaration gives it.
struct ParameterInfo {
    std::string name;      // as the declaration spells it; empty where it names none
    std::string typeText;  // the type as written: "LPOPENFILENAMEA", "const INITCOMMONCONTROLSEX *"
    int slotCount = 1;     // the catalogue slots it takes: 2 for a 64-bit integer, one per 32 bits of a structure
};
using FunctionParameters = std::vector<ParameterInfo>;

// Another source's names of one function's parameters, in order, with their types as written
// there where it has them (empty otherwise).
struct SourceParameter {
    std::string name;
    std::string typeText;
};
struct SourceDefinition {
    std::string library;  // the catalogue's library name of the DLL it belongs to: "user32", "winspool.drv"
    std::string file;     // where it was read, for the summary: "dlls/comdlg32/filedlg.c"
    std::vector<SourceParameter> parameters;
};
// By function name ("GetOpenFileNameA"); several definitions where several DLLs define the name.
using SourceDefinitions = std::map<std::string, std::vector<SourceDefinition>>;

struct ParameterNameSources {
    const SourceDefinitions* sdkMetadata = nullptr;     // the SDK metadata extract; "paramN" is no name
    const SourceDefinitions* wineDefinitions = nullptr;  // Wine's own definitions in its DLL sources
};
