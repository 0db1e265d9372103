#pragma once
// Text helpers of every stage: names compared as the viewer compares them, and fields of a line.

#include <sstream>
#include <string>
#include <vector>

// A name as the viewer compares names: a to z upper-cased, every other byte as it is.
std::string caselessName(std::string name);

// The parts of a text between separators ("a,,b" gives a, an empty part and b).
std::vector<std::string> splitFields(const std::string& text, char separator);

// Each line of a text without its line break ("\n" or "\r\n"), a last line without one too.
template <typename Visit>
void forEachTextLine(const std::string& text, Visit visit)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        visit(line);
    }
}
