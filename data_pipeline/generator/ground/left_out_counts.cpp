#include "data_pipeline/generator/ground/left_out_counts.h"

void addCounts(LeftOutCounts& into, const LeftOutCounts& from)
{
    for (const auto& [reason, count] : from) into[reason] += count;
}

std::string leftOutCountsText(const char* title, const LeftOutCounts& counts)
{
    std::string text = std::string(title) + "\n";
    for (const auto& [reason, count] : counts) text += "  " + std::to_string(count) + "  " + reason + "\n";
    return text;
}
