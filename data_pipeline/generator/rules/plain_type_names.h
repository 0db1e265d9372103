#pragma once
// The plain names that headers give the A and W forms of a structure through a macro instead of a
// typedef (#define LVITEM __MINGW_NAME_AW(LVITEM), #define CHARFORMAT CHARFORMATA): in the ANSI view
// each names the A form, and the catalogue lists the A form's layout under the plain name too.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/rules/definition_choice.h"
#include "data_pipeline/generator/kinds/macro_constants.h"
#include "data_pipeline/generator/kinds/struct_types.h"
#include "data_pipeline/generator/rules/case_collisions.h"

struct ParsedUnit;
struct UnitJob;

// Whether ansi is plain with an A put in (LVITEMA, PROPSHEETPAGEA_V1), or _A (SEC_WINNT_AUTH_IDENTITY_A).
bool isAnsiFormOf(const std::string& ansi, const std::string& plain);

struct PlainNames {
    std::map<std::string, std::string> ansiFormOf;  // plain name added: the A form it takes its layout from
    std::map<std::string, std::string> otherTarget;  // a macro that names a type but no A form by a plain name
    std::map<std::string, std::string> renamed;      // a macro of one name that names a type (NM_LISTVIEW): that type
    std::set<std::string> workingMacros;             // a macro its header #undefs (INTERFACE): no rename
    std::set<std::string> macroNamed;                // every name an object-like macro of a clean unit defines
    std::vector<SeveralDefinitions> several;         // plain names and renames that headers resolve differently
};

// Adds a type under each plain name that a macro resolves to the A form of (chosen among the units
// by chooseDefinition), where the plain name is not a type already: the A form's layout, the
// origin of the macro's unit. A plain name is the A form's name without its A (LVITEM for LVITEMA,
// SEC_WINNT_AUTH_IDENTITY for SEC_WINNT_AUTH_IDENTITY_A), or a macro defined as another plain name
// of the same A form (TOOLINFO as TTTOOLINFO, LV_ITEM as LVITEM). Likewise, a type is added under a
// macro that renames it, one name defined as another (NM_LISTVIEW as NMLISTVIEW, TOOLINFOA as
// TTTOOLINFOA, directly or through such macros), unless its header #undefs it as well (a COM
// header's INTERFACE is each interface in turn).
PlainNames addPlainNameTypes(const std::vector<UnitJob>& jobs, const std::set<std::string>& topLevel,
                             std::map<std::string, TypeCandidate>& types);

// A pair of an A and a W structure whose headers define the plain name (as a type or a macro).
struct AnsiWidePair {
    std::string ansi;
    std::string wide;
    std::string plain;
    std::string missingReason;  // empty when the catalogue lists the plain name
};

// Every such pair among the types; listed: the names of the data file, whyNotListed: the reason
// each name of the types that is not listed was left out.
std::vector<AnsiWidePair> ansiWidePairs(const PlainNames& plainNames, const std::map<std::string, TypeCandidate>& types,
                                        const std::set<std::string>& listed, const std::map<std::string, std::string>& whyNotListed);

// The summary's section: the types added under plain names, the pairs without an entry under
// theirs and why, the plain names and renames that headers resolve differently, and the renames.
// typeLines: the types listed; leftOutReasonOf and typeCase: why the others are not.
std::string plainNamesSummary(const PlainNames& plainNames, const std::map<std::string, TypeCandidate>& typeCandidates,
                              const std::vector<DataLine>& typeLines, const std::map<std::string, std::string>& leftOutReasonOf,
                              const CaseCollisions& typeCase);
