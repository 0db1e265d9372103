#pragma once
// Which of several definitions of one name the catalogue lists, and the headers a program includes
// to see an entry as listed.

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"

// The definition listed: the candidates are narrowed to one per header (a header's own unit
// before one that includes it), then ranked by the rule of definitionRuleText. Returns its index;
// when headers give different values, `several` receives them.
std::size_t chooseDefinition(const std::string& name, const std::vector<Definition>& candidates,
                             std::vector<SeveralDefinitions>& several);

// How the chosen definition of a name stands against an entry whose name differs in letter case
// only.
NameRank nameRank(const std::vector<Definition>& candidates, std::size_t chosen);

// The rule in one paragraph.
std::string definitionRuleText();

// "HEADERS" of catalogue_origins.txt: the prerequisites, the unit header, then the file the entry
// is written in when that is another header of topLevel. An entry of windows.h's unit names the
// top-level header it is written in (windows.h when it is written in none).
std::string originHeaders(const Definition& definition, const std::set<std::string>& topLevel);

// A title and every name of several, with each header's value, the chosen one first.
std::string severalDefinitionsText(const char* title, const std::vector<SeveralDefinitions>& several);
// The summary's section: the rule, then the constants and the types that headers define differently.
std::string severalDefinitionsSummary(const std::vector<SeveralDefinitions>& constants, const std::vector<SeveralDefinitions>& types);
