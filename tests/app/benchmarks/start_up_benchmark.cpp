// Prints how long the viewer takes from process start until its main window is shown and idle
// with a 50,000-entry Constants.txt, beside the same for a program that shows one empty window,
// and the viewer's peak working set beside the size of the data it loaded.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace {

constexpr int runs = 7;
constexpr int entryCount = 50000;

double secondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string largeConstants()
{
    std::string text;
    for (int i = 0; i < entryCount; ++i) {
        text += "BENCH_CONSTANT_NUMBER_" + std::to_string(i) + "|&H" + std::to_string(0x1000 + i) + "\r\n";
    }
    return text;
}

struct Sample {
    double seconds = 0;
    SIZE_T peakWorkingSet = 0;
};

template <typename Start>
Sample measure(const char* title, Start start)
{
    LARGE_INTEGER begin;
    QueryPerformanceCounter(&begin);
    ProgramRun run = start();
    HWND window = waitForWindow(run, title);
    WaitForInputIdle(run.process.hProcess, defaultTimeoutMs);
    Sample sample;
    sample.seconds = secondsSince(begin);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(run.process.hProcess, &counters, sizeof(counters))) {
        sample.peakWorkingSet = counters.PeakWorkingSetSize;
    }
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    waitForExit(run);
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main()
{
    AppFolder app;
    const std::string constants = largeConstants();
    writeFileIn(app, "Constants.txt", constants);
    const std::string minimal = windowsPathOf(MINIMAL_WINDOW_PATH);

    std::vector<double> viewerTimes, minimalTimes;
    SIZE_T peak = 0;
    SIZE_T minimalPeak = 0;
    for (int i = 0; i < runs; ++i) {
        const Sample viewer = measure("Kiv DAZ Ivudaz V1.6", [&] { return ProgramRun(app); });
        viewerTimes.push_back(viewer.seconds);
        peak = std::max(peak, viewer.peakWorkingSet);
        const Sample yardstick =
            measure("Minimal window", [&] { return ProgramRun(minimal, "\"" + minimal + "\"", app.path); });
        minimalTimes.push_back(yardstick.seconds);
        minimalPeak = std::max(minimalPeak, yardstick.peakWorkingSet);
    }
    const double viewerMedian = median(viewerTimes);
    const double minimalMedian = median(minimalTimes);
    std::printf("start-up until shown and idle, median of %d runs\n", runs);
    std::printf("  viewer, %d constants:  %8.1f ms\n", entryCount, viewerMedian * 1000);
    std::printf("  minimal window:        %8.1f ms\n", minimalMedian * 1000);
    std::printf("  ratio:                 %8.2f\n", viewerMedian / minimalMedian);
    std::printf("peak working set, viewer:  %6.1f MiB\n", static_cast<double>(peak) / (1024.0 * 1024.0));
    std::printf("peak working set, minimal: %6.1f MiB\n", static_cast<double>(minimalPeak) / (1024.0 * 1024.0));
    std::printf("Constants.txt size:        %6.1f MiB\n", static_cast<double>(constants.size()) / (1024.0 * 1024.0));
    return 0;
}
