#pragma once
// The macros every unit defines before windows.h: what a program defines to include a header at all.

#include <vector>

#include "tools/catalogue_generator/parse_unit.h"

// SECURITY_WIN32 and its kind.
std::vector<UnitDefinition> unitDefinitions();
