#pragma once
// What the sources of parameter names give: each function's parameters as another source names
// and types them, and the renames of names that are keywords of the dialect.

#include <map>
#include <string>
#include <vector>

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

// Whether the metadata gives a parameter no name of the SDK's own: "param0", "param12".
bool isPlaceholderName(const std::string& name);

// A name that is a keyword of the dialect, as it was written instead.
struct KeywordRename {
    std::string entry;  // the function or type
    std::string from;
    std::string to;
};
