#pragma once
// Structures and unions of the headers as member lists of the BASIC dialect, exact to the byte.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/ground/left_out_counts.h"
#include "data_pipeline/generator/ground/parameter_records.h"

struct ParsedUnit;

struct TypeCandidate {
    std::string definition;               // "left.l,top.l,right.l,bottom.l"
    // For each member, the C member it is ("left", "u.s.x", "QuadPart+4" for bytes 4 on of it),
    // or nothing (a pad, a bit-field unit); separated by ",".
    std::string designators;
    // clang's sizeof; where an array of unspecified size ends the structure, where C or the one
    // element it is written as ends, whichever is later.
    long long size = 0;
    std::string unspecifiedArray;         // that array's C designator ("InterfaceInfo"); empty when none
    std::set<std::string> usedTypes;      // names of other types its members are
    std::string leftOutReason;
    std::string header;                   // where the name is written with the structure complete
    std::string origin;                   // the headers to include to see it (the header when empty)
    std::string record;                   // where the structure is defined: its names share it
    NameRank rank;                        // of the chosen definition, against names in another letter case
    std::string renames;                  // the type a macro of this name renames, listed only with it
    std::vector<KeywordRename> keywordMembers;  // members named like a keyword of the dialect, renamed (no entry)
};

// The name a record is listed under, by USR.
using RecordNames = std::map<std::string, std::string>;

// Whether a type name can stand as a member's code: not reserved to the compiler, and not read as
// one of the codes (a viewer takes "dirent" for DOUBLE, "sockaddr" for a string).
bool usableAsMemberCode(const std::string& name);

// Member names (each with its range, "w(0 TO 31)") made unique without regard to letter case, as
// the dialect reads them: the later of two equal names becomes name_2 (or the next free number).
void makeMemberNamesUnique(std::vector<std::string>& names);

// Every structure and union defined in the given headers, under each of its non-pointer typedef
// names (or its tag when it has none); the first definition of a name is kept. recordNames holds
// the names of records that the unit's cursors do not reach (those of a precompiled windows.h)
// and receives the unit's own.
void collectTypes(const ParsedUnit& parsed, const std::set<std::string>& headers, const std::string& includeDir,
                  std::map<std::string, TypeCandidate>& types, RecordNames& recordNames);

// The byte size of a member list, from its codes alone; -1 when a code is unknown.
long long definitionSize(const std::string& definition, const std::map<std::string, long long>& typeSizes);

struct TypesResult {
    std::vector<DataLine> lines;
    LeftOutCounts leftOut;
    std::map<std::string, std::string> leftOutReasonOf;  // by name
};

// Keeps the types whose member codes add up to clang's size and whose member types are kept (a
// rename, with the type it renames).
TypesResult checkTypes(const std::map<std::string, TypeCandidate>& types);
