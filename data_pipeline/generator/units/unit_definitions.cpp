#include "data_pipeline/generator/units/unit_definitions.h"

#include <algorithm>
#include <cstdio>

#include "data_pipeline/generator/kinds/macro_constants.h"

namespace {

// What a program defines before it may include a header: sspi.h, security.h and secext.h ask for
// SECURITY_WIN32, wsman.h for an API version (1.1's part uses WSMAN_RESPONSE_DATA before it is
// defined, so 1.0), routprot.h for a router version (the newer one, stm.h's default), msoav.h
// for the antivirus vendor that implements its interface (the rest is the host program's own
// API, whose MSOAPI_ and HMSOINST no header defines). Each is asked for by those headers only.
const UnitDefinition includerDefinitions[] = {
    {"SECURITY_WIN32", ""},
    {"WSMAN_API_VERSION_1_0", ""},
    {"MPR50", "1"},
    {"AVVENDOR", ""},
};

constexpr const char* versionHeader = "sdkddkver.h";
constexpr const char* newestVersionMacro = "WDK_NTDDI_VERSION";
constexpr const char* ntddiMacro = "NTDDI_VERSION";
constexpr const char* winntMacro = "_WIN32_WINNT";
constexpr const char* ieMacro = "_WIN32_IE";
// NTDDI_VERSION holds _WIN32_WINNT in its upper half (sdkddkver.h: NTDDI_VERSION_FROM_WIN32_WINNT).
constexpr unsigned ntddiWinntShift = 16;
constexpr int ntddiDigits = 8;
constexpr int winntDigits = 4;

std::string hexText(unsigned long long value, int digits)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%0*llX", digits, value);
    return buffer;
}

}  // namespace

WindowsVersion newestWindowsVersion(const ParseSettings& settings)
{
    WindowsVersion version;
    ParsedUnit plan = parseHeaderAlone(settings, versionHeader, "", true);
    if (!plan.unit) return version;
    const std::vector<MacroDefinition> macros = collectMacros(plan, {versionHeader}, settings.includeDir);
    disposeUnit(plan);
    const auto newest = std::find_if(macros.begin(), macros.end(), [](const MacroDefinition& m) { return m.name == newestVersionMacro; });
    if (newest == macros.end() || newest->body.empty()) return version;

    ParsedUnit evaluated = parseHeaderAlone(settings, versionHeader, evaluationText(macros), false);
    if (!evaluated.unit) return version;
    const std::map<std::string, MacroValue> values = evaluateMacros(evaluated);
    disposeUnit(evaluated);
    const auto value = values.find(newestVersionMacro);
    if (value == values.end() || value->second.isString || !value->second.leftOutReason.empty() || value->second.integer <= 0) {
        return version;
    }
    version.ntddi = static_cast<unsigned long long>(value->second.integer);
    const bool named = newest->body.size() == 1 && newest->body.front().isIdentifier;
    version.name = named ? newest->body.front().spelling : newestVersionMacro;
    return version;
}

std::vector<UnitDefinition> unitDefinitions(const WindowsVersion& version)
{
    std::vector<UnitDefinition> definitions(std::begin(includerDefinitions), std::end(includerDefinitions));
    if (version.name.empty()) return definitions;
    const std::string winnt = hexText(version.ntddi >> ntddiWinntShift, winntDigits);
    definitions.push_back({ntddiMacro, hexText(version.ntddi, ntddiDigits), true});
    definitions.push_back({winntMacro, winnt, true});
    // sdkddkver.h's own choice for a Windows after 8, as the Windows SDK's for Windows 10.
    definitions.push_back({ieMacro, winnt, true});
    return definitions;
}

bool isVersionDefinition(const UnitDefinition& definition)
{
    return definition.name == ntddiMacro || definition.name == winntMacro || definition.name == ieMacro;
}

std::string windowsVersionText(const WindowsVersion& version, const std::vector<UnitDefinition>& definitions)
{
    if (version.name.empty()) return std::string("the headers' default (") + versionHeader + " has no " + newestVersionMacro + ")";
    std::string text;
    for (const UnitDefinition& definition : definitions) {
        if (!isVersionDefinition(definition)) continue;
        if (!text.empty()) text += ", ";
        text += definition.name + " " + definition.value;
        if (definition.name == ntddiMacro) text += " (" + version.name + ", " + newestVersionMacro + " of " + versionHeader + ")";
    }
    return text;
}
