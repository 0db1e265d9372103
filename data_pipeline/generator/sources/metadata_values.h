#pragma once
// The Windows SDK metadata's constants and structure sizes, a third witness beside the two header
// sets, as the project's extract writes them (external/windows-sdk-metadata): constants.txt with
// NAME|KIND|VALUE|API lines, types.txt with NAME|SIZE|API (the x86 size in bytes), each file
// plain or compressed as FILE.gz.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct MetadataConstant {
    std::string kind;   // the metadata's value type: Int32, UInt32, Int64, String, ...
    std::string value;  // an integer in decimal, or the text of a String
    std::string api;    // the namespace that defines it: UI.Controls.Dialogs
};

struct MetadataSize {
    long long size = 0;
    std::string api;
};

// One name may stand under several namespaces, each with its own value.
struct MetadataValues {
    std::map<std::string, std::vector<MetadataConstant>> constants;
    std::map<std::string, std::vector<MetadataSize>> typeSizes;
};

// The lines of the two files; a line of another form is skipped.
MetadataValues parseMetadataValues(const std::string& constantsText, const std::string& typesText);

// The files of the folder; nothing when it lacks either of them (plain or .gz).
std::optional<MetadataValues> readMetadataValues(const std::string& folder);

// An integer constant as the 32-bit pattern the catalogue compares values by (-1 and 4294967295
// are one value); nothing for a value of no integer kind or beyond both 32-bit ranges.
std::optional<std::uint32_t> metadataBits(const MetadataConstant& constant);

// A String constant's text with the extract's escapes (\|, \\, \n, \r, \t, \0, \xHH) undone;
// nothing for another kind.
std::optional<std::string> metadataText(const MetadataConstant& constant);
