#pragma once
// A Constants.txt of any length for the benchmarks: names and values of the shape of the shipped
// ones (about 37 bytes a line), every name its own.

#include <string>

inline std::string generatedConstants(int entryCount)
{
    std::string text;
    for (int i = 0; i < entryCount; ++i) {
        text += "BENCH_CONSTANT_NUMBER_" + std::to_string(i) + "|&H" + std::to_string(0x1000 + i) + "\r\n";
    }
    return text;
}

// The sizes every benchmark of the data files measures beside the shipped ones.
constexpr int generatedConstantCounts[] = {50000, 1000000};
