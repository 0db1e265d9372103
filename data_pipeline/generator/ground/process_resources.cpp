#include "data_pipeline/generator/ground/process_resources.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

unsigned usableCoreCount()
{
#if defined(__linux__)
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0) return std::max(1, CPU_COUNT(&cores));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void returnFreedMemory()
{
#if defined(__GLIBC__)
    // Each worker thread has a pool of its own, which keeps what a unit freed.
    malloc_trim(0);
#endif
}

namespace {

// The process's CPU time, user and system, in seconds; 0 where the system does not tell it.
double cpuSeconds()
{
#if !defined(_WIN32)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#else
    return 0;
#endif
}

// The peak resident memory so far, from /proc/self/status ("VmHWM:  3055124 kB"); empty where there is none.
std::string peakMemoryText()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        unsigned long long kilobytes = 0;
        if (std::sscanf(line.c_str(), "VmHWM: %llu kB", &kilobytes) == 1) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f GB", kilobytes / 1e6);
            return text;
        }
    }
    return {};
}

}  // namespace

void endStage(StageTimes& times, const std::string& stage)
{
    const auto now = std::chrono::steady_clock::now();
    const double cpu = cpuSeconds();
    char line[160];
    std::snprintf(line, sizeof line, "Time: %s: %.1f s, CPU %.1f s", stage.c_str(),
                  std::chrono::duration<double>(now - times.lastStage).count(), cpu - times.cpuAtLastStage);
    times.text += line;
    const std::string peak = peakMemoryText();
    if (!peak.empty()) times.text += ", peak memory so far " + peak;
    times.text += "\n";
    times.lastStage = now;
    times.cpuAtLastStage = cpu;
}
