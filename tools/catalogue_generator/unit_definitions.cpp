#include "tools/catalogue_generator/unit_definitions.h"

namespace {

// What a program defines before it may include a header: sspi.h, security.h and secext.h ask for
// SECURITY_WIN32, wsman.h for an API version (1.1's part uses WSMAN_RESPONSE_DATA before it is
// defined, so 1.0), routprot.h for a router version (the newer one, stm.h's default).
const UnitDefinition includerDefinitions[] = {
    {"SECURITY_WIN32", ""},
    {"WSMAN_API_VERSION_1_0", ""},
    {"MPR50", "1"},
};

}  // namespace

std::vector<UnitDefinition> unitDefinitions()
{
    return std::vector<UnitDefinition>(std::begin(includerDefinitions), std::end(includerDefinitions));
}
