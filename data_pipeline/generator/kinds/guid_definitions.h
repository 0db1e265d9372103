#pragma once
// The GUIDs a unit defines: a variable of GUID's structure (GUID, IID, CLSID...) with an
// initializer, as DEFINE_GUID and the macros built on it write one where INITGUID is defined.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/sources/parse_unit.h"

struct GuidDefinition {
    std::string name;
    std::string value;   // the registry form, upper case with braces: {00020400-0000-0000-C000-000000000046}
    std::string header;  // the file it is written in, as an #include names it
};

// The registry form of the initializer's eleven numbers: Data1, Data2, Data3 and Data4's eight
// bytes; nothing when there are not eleven or one is too wide for its field.
std::optional<std::string> guidText(const std::vector<std::uint64_t>& parts);

// Every GUID defined in the files whose top-level header is one of headers, in the unit's order.
std::vector<GuidDefinition> unitGuids(const ParsedUnit& parsed, const std::set<std::string>& headers, const std::string& includeDir);
