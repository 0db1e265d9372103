#pragma once
// Text helpers of every stage: names compared as the viewer compares them, and fields of a line.

#include <string>
#include <vector>

// A name as the viewer compares names: a to z upper-cased, every other byte as it is.
std::string caselessName(std::string name);

// The parts of a text between separators ("a,,b" gives a, an empty part and b).
std::vector<std::string> splitFields(const std::string& text, char separator);
