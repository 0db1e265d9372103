#include "data_pipeline/generator/ground/left_out_counts.h"

void addCounts(LeftOutCounts& into, const LeftOutCounts& from)
{
    for (const auto& [reason, count] : from) into[reason] += count;
}
