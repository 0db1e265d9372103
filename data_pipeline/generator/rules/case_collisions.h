#pragma once
// The target dialect does not tell letter case apart: of names that differ in case only, one entry
// stays in each data file, chosen by one rule.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"

struct CaseChoice {
    std::string kept;
    std::string dropped;
    // Names of the dropped structure that the catalogue lists (typedefs of the same record with
    // the same layout), separated by ","; empty when it has none.
    std::string alsoListedAs;
};

struct CaseCollisions {
    std::vector<CaseChoice> choices;
    // Types whose member named a dropped type, which the dialect would take for the kept one.
    std::vector<std::string> typesMended;
    int membersRenamed = 0;  // written as another name of the same record
    int membersInPlace = 0;  // the dropped record written out in place
    std::map<std::string, std::string> typesLeftOut;  // name: reason
};

// Keeps, of the lines whose names are equal without regard to ASCII case, the one that
// caseRuleText prefers (lines of one exact name are kept for sortAndKeepFirst).
CaseCollisions keepOnePerCaselessName(std::vector<DataLine>& lines);

// The same for types; then a member whose code names a dropped type is written as a kept name of
// the same record with the same layout, else as that record's fields in place (prefixed with the
// member's name, an array element by element), else its type is left out.
CaseCollisions keepOneTypePerCaselessName(std::vector<DataLine>& lines);

// Leaves out the types named like a keyword of the dialect (STRING); a member that named one names
// another name of its record with the same layout (ANSI_STRING), else has its fields written in
// place, else its type is left out, as keepOneTypePerCaselessName mends them.
CaseCollisions leaveOutTypesNamedAsKeywords(std::vector<DataLine>& lines, const std::function<bool(const std::string&)>& isKeyword);

// The rule in one sentence.
std::string caseRuleText();

// The summary's section: the rule, the names left out of each data file with the ones kept, and
// the types mended.
std::string caseCollisionsSummary(const CaseCollisions& apiCase, const CaseCollisions& constantCase, const CaseCollisions& typeCase);
