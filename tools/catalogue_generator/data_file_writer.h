#pragma once
// Writing a data file: one CR-LF line per entry, sorted by name without regard to case.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/catalogue_generator/definition_choice.h"

// The header set and language an entry is taken from; the compiler check proves it in a unit of the same.
enum class EntrySource : std::uint8_t {
    MinGW,           // MinGW-w64's headers as C, as nearly every entry
    Wine,            // Wine's headers as C (values decided by two witnesses)
    MinGWCplusplus,  // MinGW-w64's headers as C++ (a structure the header lays out otherwise for C++)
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
};

// A name as the viewer compares names: a to z upper-cased, every other byte as it is.
std::string caselessName(std::string name);

// The parts of a text between separators ("a,,b" gives a, an empty part and b).
std::vector<std::string> splitFields(const std::string& text, char separator);

// Orders by name compared without regard to ASCII case (exact order breaks ties) and keeps the
// first of several lines with the same name; returns how many were dropped as repeats.
int sortAndKeepFirst(std::vector<DataLine>& lines);
std::string dataFileText(const std::vector<DataLine>& lines);
bool writeDataFile(const std::string& path, const std::vector<DataLine>& lines);

// The origins of constants and types for the compiler check, one line an entry:
// "const|NAME|HEADERS" (a macro), "enum|NAME|HEADERS" (an enumerator) or
// "type|NAME|HEADERS|DESIGNATORS", with "|ARRAY" after them where an array of unspecified size
// ends the structure (its C designator); before them "define|NAME|VALUE" for each macro that every
// unit defines before windows.h (definitions: name and value). An entry of another header set or
// language ends with one more field, its source: "const|NAME|HEADERS|wine" (Wine's headers, C),
// "type|NAME|HEADERS|DESIGNATORS|ARRAY|wine" or "...|c++" (MinGW-w64's headers as C++), ARRAY
// empty where there is none. Wine's units define nothing before windows.h.
// The last field of an origins line for each source; empty for MinGW-w64's C.
const char* sourceFieldText(EntrySource source);
bool writeOriginsFile(const std::string& path, const std::vector<DataLine>& definitions, const std::vector<DataLine>& constants,
                      const std::vector<DataLine>& types);
