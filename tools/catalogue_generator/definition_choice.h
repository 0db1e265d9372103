#pragma once
// Which of several definitions of one name the catalogue lists, and the headers a program includes
// to see an entry as listed.

#include <cstddef>
#include <set>
#include <string>
#include <vector>

// One definition of a name, as one unit (windows.h, the unit header's prerequisites, the unit
// header) ends with it.
struct Definition {
    std::string unitHeader;                  // windows.h for the unit of windows.h alone
    std::vector<std::string> prerequisites;  // included between windows.h and unitHeader
    std::string header;                      // the file it is written in
    std::string value;                       // what two definitions are compared by
    bool isEnumerator = false;               // a constant its header writes in an enum
};

// A name that headers define with different values, for the summary.
struct SeveralDefinitions {
    std::string name;
    std::vector<Definition> definitions;  // one per header, the chosen one first
};

// The definition listed: the candidates are narrowed to one per header (a header's own unit
// before one that includes it), then ranked by the rule of definitionRuleText. Returns its index;
// when headers give different values, `several` receives them.
std::size_t chooseDefinition(const std::string& name, const std::vector<Definition>& candidates,
                             std::vector<SeveralDefinitions>& several);

// How the chosen definition of a name stands against an entry whose name differs in letter case
// only (the target dialect cannot tell the two apart).
struct NameRank {
    bool ofBaseHeader = false;  // windows.h's own definition, which every program sees
    bool superseded = false;    // written in a header that a newer SDK generation replaced
    int headers = 0;            // how many headers define the name
};
NameRank nameRank(const std::vector<Definition>& candidates, std::size_t chosen);

// Whether a newer SDK generation replaced the header (winsock.h by winsock2.h, d3d8.h by d3d9.h).
bool isSupersededHeader(const std::string& header);

// The rule in one paragraph.
std::string definitionRuleText();

// "HEADERS" of catalogue_origins.txt: the prerequisites, the unit header, then the file the entry
// is written in when that is another header of topLevel. An entry of windows.h's unit names the
// top-level header it is written in (windows.h when it is written in none).
std::string originHeaders(const Definition& definition, const std::set<std::string>& topLevel);
