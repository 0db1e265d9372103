#pragma once
// Writing a data file: one CR-LF line per entry, sorted by name without regard to case.

#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"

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
// empty where there is none. Wine's units define nothing before windows.h. A GUID is
// "guid|NAME|HEADERS" with the same source field, "guid|NAME||metadata" where the SDK metadata
// alone gives it; a constant only the SDK metadata defines is "const|NAME||metadata" (no header:
// it rests on the metadata alone).
// The last field of an origins line for each source; empty for MinGW-w64's C.
const char* sourceFieldText(EntrySource source);
bool writeOriginsFile(const std::string& path, const std::vector<DataLine>& definitions, const std::vector<DataLine>& constants,
                      const std::vector<DataLine>& types);
