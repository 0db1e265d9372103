#pragma once
// What the generator's process may use of the machine, and what it has used so far.

#include <chrono>
#include <string>

// The cores this process may run on (fewer than the machine has where it is bound to some); at least 1.
unsigned usableCoreCount();

// Gives the memory that freed translation units leave in the allocator's pools back to the
// system, so that the next stage's units do not add to a peak of pools no longer used.
void returnFreedMemory();

// The time and memory of each stage, for the summary's last lines.
struct StageTimes {
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    double cpuAtLastStage = 0;
    std::chrono::steady_clock::time_point lastStage = started;
    std::string text;
};

// A "Time: " line of the stage that ends now: its wall and CPU seconds since the previous one, and
// the process's peak memory so far (where the system tells it).
void endStage(StageTimes& times, const std::string& stage);
