#pragma once
// The macros every unit defines before windows.h: what a program defines to include a header at
// all, and the newest Windows version the headers describe.

#include <string>
#include <vector>

#include "data_pipeline/generator/sources/parse_unit.h"

struct WindowsVersion {
    std::string name;  // the version's macro in sdkddkver.h ("NTDDI_WIN10_CO"); empty when none is found
    unsigned long long ntddi = 0;
};

// The newest version sdkddkver.h describes: its WDK_NTDDI_VERSION.
WindowsVersion newestWindowsVersion(const ParseSettings& settings);

// SECURITY_WIN32 and its kind and, for a version that was found, NTDDI_VERSION with _WIN32_WINNT
// and _WIN32_IE to match (constants of windows.h too).
std::vector<UnitDefinition> unitDefinitions(const WindowsVersion& version);

// NTDDI_VERSION, _WIN32_WINNT or _WIN32_IE.
bool isVersionDefinition(const UnitDefinition& definition);

// For the summary: "NTDDI_VERSION 0x0A00000B (NTDDI_WIN10_CO, ...), _WIN32_WINNT 0x0A00, ...".
std::string windowsVersionText(const WindowsVersion& version, const std::vector<UnitDefinition>& definitions);
