#pragma once
// Every header's GUIDs. A header declares a GUID (DEFINE_GUID, the IDL-generated headers, the
// macros built on it: DEFINE_OLEGUID, DEFINE_KNOWN_FOLDER...) as an external object, and defines
// it with its initializer where INITGUID is defined before windows.h. So each clean unit is read
// once more with INITGUID, for its GUIDs alone.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/units/header_units.h"

// What every unit of the GUIDs defines besides the set's own definitions.
extern const char* const guidDefinitionMacro;  // INITGUID

struct SetGuids {
    // The GUIDs of each name, one Definition per unit that defines it (its value the registry
    // form), windows.h's unit first.
    std::map<std::string, std::vector<Definition>> definitions;
    std::size_t units = 0;            // the clean units read again
    std::size_t unitsWithErrors = 0;  // of them, with errors where INITGUID is defined: none of their GUIDs are taken
};

// The clean units of jobs (windows.h's first), each with the same headers and INITGUID, in
// parallel after a precompiled windows.h of their own (precompiledPath, removed again). The
// driver kit's headers give functions only, and no GUIDs.
SetGuids readGuidUnits(const ParseSettings& settings, const std::vector<UnitJob>& jobs, const std::string& precompiledPath);
