// Prints how long the viewer takes from process start until its main window is shown and idle,
// with a generated 50,000-entry Constants.txt and with the shipped data files (or those of the
// folder given as --data DIR), beside two yardsticks measured in the same run: a program that
// shows one empty window, and the floor program, which makes the viewer's windows and controls
// but does nothing else. Also the peak working sets beside the size of the data the viewer loaded,
// and the start-up phases of the viewer and of the floor program as their benchmark builds time
// them from inside. The yardsticks start from copies in the folder of the generated file; the
// viewer, which reads the data files beside itself, from a folder for each Constants.txt.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/benchmarks/benchmark_data.h"
#include "tests/driver/driver.h"

namespace {

constexpr int runs = 15;
constexpr int entryCount = 50000;
constexpr char viewerTitle[] = "Kiv DAZ Ivudaz V1.6";
constexpr char phasesFileName[] = "start_up_phases.txt";
constexpr double mebibyte = 1024.0 * 1024.0;
constexpr int labelWidth = 48;
constexpr int ratioDecimals = 2;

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

// One line of the figures: the label padded so that the figures stand in one column.
void printRow(const std::string& label, double value, const char* unit, int decimals = 1)
{
    std::printf("  %-*s %8.*f%s\n", labelWidth, (label + ":").c_str(), decimals, value, unit);
}

// The viewer in one folder with one Constants.txt: plain and as its benchmark build.
struct ViewerSeries {
    const AppFolder& folder;
    std::string title;  // what its Constants.txt holds
    double dataMebibytes;
    std::string phasedViewer;
    Series plain, phased;
    PhaseTable phases;
    ViewerSeries(const AppFolder& app, std::string constantsTitle, std::size_t constantsBytes)
        : folder(app),
          title(std::move(constantsTitle)),
          dataMebibytes(static_cast<double>(constantsBytes) / mebibyte),
          phasedViewer(copiedInto(app, PHASED_VIEWER_PATH, "phased_viewer.exe"))
    {
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<std::string> dataFolder = dataFolderOfArguments(argc, argv);
    if (!dataFolder) return 1;
    AppFolder app;
    const std::string constants = largeConstants();
    writeFileIn(app, "Constants.txt", constants);
    AppFolder shippedApp(Fixture::ExecutableOnly);
    if (!copyDataFilesIn(shippedApp, *dataFolder)) return 1;
    const DataFileSize shippedConstants = dataFileSizeIn(shippedApp, "Constants.txt");
    const std::string minimal = copiedInto(app, MINIMAL_WINDOW_PATH, "minimal_window.exe");
    const std::string floor = copiedInto(app, FLOOR_WINDOW_PATH, "floor_window.exe");
    const std::string phasedFloor = copiedInto(app, PHASED_FLOOR_WINDOW_PATH, "phased_floor_window.exe");

    ViewerSeries generated(app, std::to_string(entryCount) + " generated constants", constants.size());
    ViewerSeries shipped(shippedApp, std::to_string(shippedConstants.entries) + " shipped constants",
                         shippedConstants.bytes);
    ViewerSeries* const viewers[] = {&generated, &shipped};

    Series floorProgram, minimalProgram, phasedFloorProgram;
    PhaseTable floorPhases;
    for (int i = 0; i < runs; ++i) {
        for (ViewerSeries* viewer : viewers) {
            viewer->plain.add(measure(viewerTitle, [&] { return ProgramRun(viewer->folder); }));
        }
        floorProgram.add(measure("Floor window", [&] { return started(app, floor); }));
        minimalProgram.add(measure("Minimal window", [&] { return started(app, minimal); }));
        for (ViewerSeries* viewer : viewers) {
            const Sample viewerSample =
                measure(viewerTitle, [&] { return started(viewer->folder, viewer->phasedViewer); });
            viewer->phased.add(viewerSample);
            viewer->phases.add(phasesOf(viewer->folder, viewerSample));
        }
        const Sample floorSample = measure("Floor window", [&] { return started(app, phasedFloor); });
        phasedFloorProgram.add(floorSample);
        floorPhases.add(phasesOf(app, floorSample));
    }
    const double floorMedian = median(floorProgram.times);
    const double minimalMedian = median(minimalProgram.times);
    std::printf("shipped data: %s (%s)\n", dataFolder->c_str(), dataFilesDescription(shippedApp).c_str());
    std::printf("start-up until shown and idle, medians of %d runs, the programs taking turns\n", runs);
    for (const ViewerSeries* viewer : viewers) printRow("viewer, " + viewer->title, median(viewer->plain.times), " ms");
    printRow("floor program", floorMedian, " ms");
    printRow("minimal window", minimalMedian, " ms");
    for (const ViewerSeries* viewer : viewers) {
        printRow("viewer / floor, " + viewer->title, median(viewer->plain.times) / floorMedian, "", ratioDecimals);
        printRow("viewer / minimal, " + viewer->title, median(viewer->plain.times) / minimalMedian, "", ratioDecimals);
    }
    printRow("floor / minimal", floorMedian / minimalMedian, "", ratioDecimals);

    const double floorPeak = median(floorProgram.peaks);
    std::printf("peak working set, medians\n");
    for (const ViewerSeries* viewer : viewers) printRow("viewer, " + viewer->title, median(viewer->plain.peaks), " MiB");
    printRow("floor program", floorPeak, " MiB");
    printRow("minimal window", median(minimalProgram.peaks), " MiB");
    for (const ViewerSeries* viewer : viewers) {
        const double extra = median(viewer->plain.peaks) - floorPeak;
        printRow("Constants.txt size, " + viewer->title, viewer->dataMebibytes, " MiB");
        std::printf("  %-*s %8.1f MiB = %.2f x the data file\n", labelWidth, ("viewer - floor, " + viewer->title + ":").c_str(),
                    extra, extra / viewer->dataMebibytes);
    }

    for (const ViewerSeries* viewer : viewers) {
        const std::string title = "viewer's benchmark build, " + viewer->title;
        viewer->phases.print(title.c_str(), viewer->phased);
    }
    floorPhases.print("floor program's benchmark build", phasedFloorProgram);
    return 0;
}
