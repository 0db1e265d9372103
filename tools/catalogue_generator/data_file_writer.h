#pragma once
// Writing a data file: one CR-LF line per entry, sorted by name without regard to case.

#include <string>
#include <vector>

struct DataLine {
    std::string name;
    std::string definition;
};

// Orders by name compared without regard to ASCII case (exact order breaks ties) and keeps the
// first of several lines with the same name; returns how many were dropped as repeats.
int sortAndKeepFirst(std::vector<DataLine>& lines);
std::string dataFileText(const std::vector<DataLine>& lines);
bool writeDataFile(const std::string& path, const std::vector<DataLine>& lines);
