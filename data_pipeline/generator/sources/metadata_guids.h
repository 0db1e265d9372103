#pragma once
// The SDK metadata's GUIDs: its constants of type Guid (string constants of constants.txt whose
// text is a GUID: FOLDERID_Documents, CLSID_...) and the identifiers of its COM interfaces, which the
// extract's guids.txt gives as NAME|GUID|API (IID_IDispatch|00020400-0000-0000-c000-000000000046|System.Com).

#include <optional>
#include <string>
#include <vector>

#include "data_pipeline/generator/sources/metadata_values.h"

extern const char* const metadataGuidsFileName;  // guids.txt

struct MetadataGuid {
    std::string name;
    std::string value;  // the registry form: {00020400-0000-0000-C000-000000000046}
    std::string api;
};

// The registry form, upper case with braces, of a GUID's text with or without braces (as the
// metadata writes it, in lower case); nothing when the text is no GUID.
std::optional<std::string> registryGuidText(const std::string& text);

// The lines of guids.txt; a line of another form is counted in unreadLines.
std::vector<MetadataGuid> parseInterfaceGuids(const std::string& text, int& unreadLines);

// The string constants whose text is a GUID, in the order of their names.
std::vector<MetadataGuid> metadataGuidConstants(const MetadataValues& metadata);
