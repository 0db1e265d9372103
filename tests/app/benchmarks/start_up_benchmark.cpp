// Prints how long the viewer takes from process start until its main window is shown and idle
// with a 50,000-entry Constants.txt, beside two yardsticks measured in the same run: a program that
// shows one empty window, and the floor program, which makes the viewer's windows and controls
// but does nothing else. Also the peak working sets beside the size of the data the viewer loaded,
// and the start-up phases of the viewer and of the floor program as their benchmark builds time
// them from inside. Every program is started from a copy in the same folder.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/driver.h"

namespace {

constexpr int runs = 15;
constexpr int entryCount = 50000;
constexpr char viewerTitle[] = "Kiv DAZ Ivudaz V1.6";
constexpr char phasesFileName[] = "start_up_phases.txt";
constexpr double mebibyte = 1024.0 * 1024.0;

double millisecondsBetween(LONGLONG from, LONGLONG to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to - from) / static_cast<double>(frequency.QuadPart);
}

LONGLONG counterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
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
    LONGLONG begin = 0;
    double milliseconds = 0;
    SIZE_T peakWorkingSet = 0;
};

template <typename Start>
Sample measure(const char* title, Start start)
{
    Sample sample;
    sample.begin = counterNow();
    ProgramRun run = start();
    HWND window = waitForWindow(run, title);
    WaitForInputIdle(run.process.hProcess, defaultTimeoutMs);
    sample.milliseconds = millisecondsBetween(sample.begin, counterNow());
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
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Series {
    std::vector<double> times;
    std::vector<double> peaks;
    void add(const Sample& sample)
    {
        times.push_back(sample.milliseconds);
        peaks.push_back(static_cast<double>(sample.peakWorkingSet) / mebibyte);
    }
};

// Each phase's share, in the order the program went through them: from the benchmark's start of
// the process to the first mark, then from mark to mark, then from the last mark until idle.
using PhaseTimes = std::vector<std::pair<std::string, double>>;

PhaseTimes phasesOf(const AppFolder& app, const Sample& sample)
{
    PhaseTimes phases;
    const std::optional<std::string> text = readFileIn(app, phasesFileName);
    if (!text) return phases;
    std::istringstream lines(*text);
    LONGLONG previous = sample.begin;
    LONGLONG counter = 0;
    std::string phase;
    while (lines >> counter && std::getline(lines >> std::ws, phase)) {
        phases.emplace_back(phase, millisecondsBetween(previous, counter));
        previous = counter;
    }
    const double marked = millisecondsBetween(sample.begin, previous);
    phases.emplace_back("until the message loop is idle", sample.milliseconds - marked);
    removeFileIn(app, phasesFileName);
    return phases;
}

struct PhaseTable {
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> times;
    void add(const PhaseTimes& phases)
    {
        for (const auto& [phase, milliseconds] : phases) {
            if (times.find(phase) == times.end()) order.push_back(phase);
            times[phase].push_back(milliseconds);
        }
    }
    void print(const char* title, const Series& runs) const
    {
        std::printf("start-up phases of the %s, medians (its start-up: %.1f ms)\n", title, median(runs.times));
        for (const std::string& phase : order) {
            std::printf("  %-48s %8.1f ms\n", phase.c_str(), median(times.at(phase)));
        }
    }
};

// A copy of the built program in the folder, so that every program starts from the same place.
std::string copiedInto(const AppFolder& app, const char* builtPath, const char* name)
{
    const std::string copy = pathIn(app, name);
    CopyFileA(windowsPathOf(builtPath).c_str(), copy.c_str(), FALSE);
    return copy;
}

ProgramRun started(const AppFolder& app, const std::string& exe)
{
    return ProgramRun(exe, "\"" + exe + "\"", app.path);
}

}  // namespace

int main()
{
    AppFolder app;
    const std::string constants = largeConstants();
    writeFileIn(app, "Constants.txt", constants);
    const std::string minimal = copiedInto(app, MINIMAL_WINDOW_PATH, "minimal_window.exe");
    const std::string floor = copiedInto(app, FLOOR_WINDOW_PATH, "floor_window.exe");
    const std::string phasedViewer = copiedInto(app, PHASED_VIEWER_PATH, "phased_viewer.exe");
    const std::string phasedFloor = copiedInto(app, PHASED_FLOOR_WINDOW_PATH, "phased_floor_window.exe");

    Series viewer, floorProgram, minimalProgram, phased, phasedFloorProgram;
    PhaseTable viewerPhases, floorPhases;
    for (int i = 0; i < runs; ++i) {
        viewer.add(measure(viewerTitle, [&] { return ProgramRun(app); }));
        floorProgram.add(measure("Floor window", [&] { return started(app, floor); }));
        minimalProgram.add(measure("Minimal window", [&] { return started(app, minimal); }));
        const Sample viewerSample = measure(viewerTitle, [&] { return started(app, phasedViewer); });
        phased.add(viewerSample);
        viewerPhases.add(phasesOf(app, viewerSample));
        const Sample floorSample = measure("Floor window", [&] { return started(app, phasedFloor); });
        phasedFloorProgram.add(floorSample);
        floorPhases.add(phasesOf(app, floorSample));
    }
    const double viewerMedian = median(viewer.times);
    const double floorMedian = median(floorProgram.times);
    const double minimalMedian = median(minimalProgram.times);
    std::printf("start-up until shown and idle, medians of %d runs, the programs taking turns\n", runs);
    std::printf("  viewer, %d constants:  %8.1f ms\n", entryCount, viewerMedian);
    std::printf("  floor program:          %8.1f ms\n", floorMedian);
    std::printf("  minimal window:         %8.1f ms\n", minimalMedian);
    std::printf("  viewer / floor:         %8.2f\n", viewerMedian / floorMedian);
    std::printf("  viewer / minimal:       %8.2f\n", viewerMedian / minimalMedian);
    std::printf("  floor / minimal:        %8.2f\n", floorMedian / minimalMedian);

    const double dataSize = static_cast<double>(constants.size()) / mebibyte;
    const double viewerPeak = median(viewer.peaks);
    const double floorPeak = median(floorProgram.peaks);
    std::printf("peak working set, medians\n");
    std::printf("  viewer:                 %8.1f MiB\n", viewerPeak);
    std::printf("  floor program:          %8.1f MiB\n", floorPeak);
    std::printf("  minimal window:         %8.1f MiB\n", median(minimalProgram.peaks));
    std::printf("  Constants.txt size:     %8.1f MiB\n", dataSize);
    std::printf("  viewer - floor:         %8.1f MiB = %.2f x the data file\n", viewerPeak - floorPeak,
                (viewerPeak - floorPeak) / dataSize);

    viewerPhases.print("viewer's benchmark build", phased);
    floorPhases.print("floor program's benchmark build", phasedFloorProgram);
    return 0;
}
