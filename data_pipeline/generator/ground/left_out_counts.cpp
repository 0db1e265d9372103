/*
 * Tallies left-out entries by reason and turns the tallies into text. Counts and examples are two
 * maps keyed by the same reasons: the four-argument countLeftOut fills both, while addCounts
 * merges counts alone, so a reason can have a count and no examples. The maps are ordered, so
 * lines come out sorted by reason or name.
 */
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

namespace {
constexpr std::size_t examplesPerReason = 6;
}

void countLeftOut(LeftOutCounts& counts, LeftOutExamples& examples, const std::string& reason, const std::string& example)
{
    countLeftOut(counts, reason);
    std::vector<std::string>& names = examples[reason];
    // The limit holds for the list, not the count: a seventh name is counted but not kept.
    if (names.size() < examplesPerReason) names.push_back(example);
}

std::string leftOutExamplesText(const std::string& indent, const LeftOutCounts& counts, const LeftOutExamples& examples)
{
    std::string text;
    for (const auto& [reason, count] : counts) {
        text += indent + std::to_string(count) + "  " + reason;
        const auto found = examples.find(reason);
        if (found != examples.end() && !found->second.empty()) {
            text += ":";
            for (const std::string& example : found->second) text += " " + example;
            // With a count of 9 and 6 names kept the dots follow; with 6 and 6 they do not.
            if (static_cast<std::size_t>(count) > found->second.size()) text += " ...";
        }
        text += "\n";
    }
    return text;
}

std::string countsText(const std::map<std::string, int>& counts)
{
    std::string text;
    for (const auto& [name, count] : counts) text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
    return text;
}
