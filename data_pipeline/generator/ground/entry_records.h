#pragma once
// The records every stage hands on: one definition of a name as a unit gives it, and one entry of
// a data file with what the check and the summary need beside it.

#include <cstdint>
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

// How the chosen definition of a name stands against an entry whose name differs in letter case
// only (the target dialect cannot tell the two apart).
struct NameRank {
    bool ofBaseHeader = false;  // windows.h's own definition, which every program sees
    bool superseded = false;    // written in a header that a newer SDK generation replaced
    int headers = 0;            // how many headers define the name
};
// The header set and language an entry is taken from; the compiler check proves it in a unit of the same.
enum class EntrySource : std::uint8_t {
    MinGW,           // MinGW-w64's headers as C, as nearly every entry
    Wine,            // Wine's headers as C (values decided by two witnesses)
    MinGWCplusplus,  // MinGW-w64's headers as C++ (a structure the header lays out otherwise for C++, a header only C++ reads)
    Metadata,        // the SDK metadata alone: nothing for a compiler to prove
};

struct DataLine {
    std::string name;
    std::string definition;
    // The headers a program includes after windows.h to see this entry as written, separated by
    // ","; the last one defines it. Not part of the data file.
    std::string origin;
    // A type's C member designators, one per member (see TypeCandidate). Not part of the data file.
    std::string designators = {};
    bool isEnumerator = false;  // a constant its header writes in an enum
    // How the entry stands against one whose name differs in letter case only. Not part of the data file.
    NameRank rank = {};
    // A type's structure, where it is defined: the names of one structure share it. Not part of the data file.
    std::string record = {};
    // A type's array of unspecified size written as one element: its C designator. Not part of the data file.
    std::string unspecifiedArray = {};
    EntrySource source = EntrySource::MinGW;  // Not part of the data file.
    bool isGuid = false;  // a GUID as a string constant in the registry form. Not part of the data file.
};
