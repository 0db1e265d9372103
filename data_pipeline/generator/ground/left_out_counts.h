#pragma once
// How many entries of each kind were left out, and why; printed in the summary.

#include <map>
#include <string>
#include <vector>

using LeftOutCounts = std::map<std::string, int>;

inline void countLeftOut(LeftOutCounts& counts, const std::string& reason) { ++counts[reason]; }
void addCounts(LeftOutCounts& into, const LeftOutCounts& from);

// A title line and a line for each reason, with its count.
std::string leftOutCountsText(const char* title, const LeftOutCounts& counts);

// The first few names left out for each reason, beside the counts.
using LeftOutExamples = std::map<std::string, std::vector<std::string>>;
void countLeftOut(LeftOutCounts& counts, LeftOutExamples& examples, const std::string& reason, const std::string& example);

// A line for each reason under an indent: its count, the reason and its examples ("..." where there are more).
std::string leftOutExamplesText(const std::string& indent, const LeftOutCounts& counts, const LeftOutExamples& examples);

// "name count" for each entry of a map of counts, separated by commas: "amsi 2, user32 5".
std::string countsText(const std::map<std::string, int>& counts);
