#pragma once
// How many entries of each kind were left out, and why; printed in the summary.

#include <map>
#include <string>

using LeftOutCounts = std::map<std::string, int>;

inline void countLeftOut(LeftOutCounts& counts, const std::string& reason) { ++counts[reason]; }
void addCounts(LeftOutCounts& into, const LeftOutCounts& from);

// A title line and a line for each reason, with its count.
std::string leftOutCountsText(const char* title, const LeftOutCounts& counts);
