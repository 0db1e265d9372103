// Prints how long the viewer takes from process start until its main window is shown and idle,
// with generated Constants.txt files of 50,000 and 1,000,000 entries and with the shipped data
// files (or those of the folder given as --data DIR), beside two yardsticks measured in the same
// run: a program that shows one empty window, and the floor program, which makes the viewer's
// windows and controls but does nothing else. Also the peak working sets beside the size of the
// data the viewer loaded, and the start-up phases of the viewer beside those of the floor program
// as their benchmark builds time them from inside. The yardsticks start from copies in the folder
// of the first generated file; the viewer, which reads the data files beside itself, from a folder
// for each Constants.txt.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/benchmarks/generated_constants.h"
#include "tests/app/benchmarks/benchmark_data.h"
#include "tests/driver/driver.h"

namespace {

// Rounds of the benchmark; in each, every viewer is measured in a pair with a run of the floor
// program right before or after it, the order changing from round to round, so that a pair's
// ratio sees the machine's load of the same moment, and the criterion is the median of the pairs.
constexpr int runs = 21;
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

// The value a quarter (or three quarters) of the way through the sorted values.
double quartile(std::vector<double> values, int quarter)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) * static_cast<std::size_t>(quarter) / 4];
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
        if (!phase.empty() && phase.back() == '\r') phase.pop_back();  // written in text mode
        phases.emplace_back(phase, millisecondsBetween(previous, counter));
        previous = counter;
    }
    const double marked = millisecondsBetween(sample.begin, previous);
    phases.emplace_back("until the message loop is idle", sample.milliseconds - marked);
    removeFileIn(app, phasesFileName);
    return phases;
}

// The floor program has no binding, settings or data-file check of its own and loads its libraries
// while it makes its windows, so all of the viewer's phases up to its windows stand beside the
// floor's window creation; the viewer's initial view has nothing beside it.
constexpr char entryPhase[] = "process start until the program's entry";
constexpr char windowsPhase[] = "window creation";
constexpr char floorShowingPhase[] = "showing and first paint";
constexpr char viewerShowingPhase[] = "placing, showing and first paint";
constexpr char idlePhase[] = "until the message loop is idle";

struct PhaseGroup {
    const char* label;
    const char* floorPhase;  // null: the floor has none
};

const PhaseGroup phaseGroups[] = {
    {entryPhase, entryPhase},
    {"up to the windows made (floor: libraries, classes, windows)", windowsPhase},
    {"initial view (floor: none)", nullptr},
    {viewerShowingPhase, floorShowingPhase},
    {idlePhase, idlePhase},
};
constexpr std::size_t initialViewGroup = 2;

// The viewer's phases of one run summed into the groups above.
std::vector<double> groupedViewerPhases(const PhaseTimes& phases)
{
    std::vector<double> groups(std::size(phaseGroups), 0.0);
    bool windowsMade = false;
    for (const auto& [phase, milliseconds] : phases) {
        std::size_t group = initialViewGroup;
        if (phase == entryPhase) {
            group = 0;
        } else if (!windowsMade) {
            group = 1;
            windowsMade = phase == windowsPhase;
        } else if (phase == viewerShowingPhase) {
            group = 3;
        } else if (phase == idlePhase) {
            group = 4;
        }
        groups[group] += milliseconds;
    }
    return groups;
}

std::vector<double> groupedFloorPhases(const PhaseTimes& phases)
{
    std::vector<double> groups(std::size(phaseGroups), 0.0);
    for (const auto& [phase, milliseconds] : phases) {
        for (std::size_t group = 0; group < std::size(phaseGroups); ++group) {
            if (phaseGroups[group].floorPhase && phase == phaseGroups[group].floorPhase) groups[group] += milliseconds;
        }
    }
    return groups;
}

struct PhaseTable {
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> times;
    std::vector<std::vector<double>> groupTimes = std::vector<std::vector<double>>(std::size(phaseGroups));
    void add(const PhaseTimes& phases, const std::vector<double>& groups)
    {
        for (const auto& [phase, milliseconds] : phases) {
            if (times.find(phase) == times.end()) order.push_back(phase);
            times[phase].push_back(milliseconds);
        }
        for (std::size_t group = 0; group < groups.size(); ++group) groupTimes[group].push_back(groups[group]);
    }
    void print(const char* title, const Series& runs) const
    {
        std::printf("start-up phases of the %s, medians (its start-up: %.1f ms)\n", title, median(runs.times));
        for (const std::string& phase : order) {
            std::printf("  %-48s %8.1f ms\n", phase.c_str(), median(times.at(phase)));
        }
    }
    double groupMedian(std::size_t group) const { return median(groupTimes[group]); }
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
    std::vector<double> pairRatios;  // viewer / floor of each pair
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
    std::vector<std::unique_ptr<AppFolder>> generatedApps;
    std::vector<std::unique_ptr<ViewerSeries>> viewerSeries;
    for (const int count : generatedConstantCounts) {
        generatedApps.push_back(std::make_unique<AppFolder>());
        const std::string constants = generatedConstants(count);
        writeFileIn(*generatedApps.back(), "Constants.txt", constants);
        viewerSeries.push_back(std::make_unique<ViewerSeries>(
            *generatedApps.back(), std::to_string(count) + " generated constants", constants.size()));
    }
    AppFolder shippedApp(Fixture::ExecutableOnly);
    if (!copyDataFilesIn(shippedApp, *dataFolder)) return 1;
    const DataFileSize shippedConstants = dataFileSizeIn(shippedApp, "Constants.txt");
    viewerSeries.push_back(std::make_unique<ViewerSeries>(
        shippedApp, std::to_string(shippedConstants.entries) + " shipped constants", shippedConstants.bytes));
    const AppFolder& app = *generatedApps.front();
    const std::string minimal = copiedInto(app, MINIMAL_WINDOW_PATH, "minimal_window.exe");
    const std::string floor = copiedInto(app, FLOOR_WINDOW_PATH, "floor_window.exe");
    const std::string phasedFloor = copiedInto(app, PHASED_FLOOR_WINDOW_PATH, "phased_floor_window.exe");

    Series floorProgram, minimalProgram, phasedFloorProgram;
    PhaseTable floorPhases;
    for (int i = 0; i < runs; ++i) {
        const bool viewerFirst = i % 2 == 0;
        for (const auto& viewer : viewerSeries) {
            Sample viewerSample, floorSample;
            if (!viewerFirst) floorSample = measure("Floor window", [&] { return started(app, floor); });
            viewerSample = measure(viewerTitle, [&] { return ProgramRun(viewer->folder); });
            if (viewerFirst) floorSample = measure("Floor window", [&] { return started(app, floor); });
            viewer->plain.add(viewerSample);
            floorProgram.add(floorSample);
            viewer->pairRatios.push_back(viewerSample.milliseconds / floorSample.milliseconds);
        }
        minimalProgram.add(measure("Minimal window", [&] { return started(app, minimal); }));
        for (const auto& viewer : viewerSeries) {
            const Sample viewerSample =
                measure(viewerTitle, [&] { return started(viewer->folder, viewer->phasedViewer); });
            viewer->phased.add(viewerSample);
            const PhaseTimes phases = phasesOf(viewer->folder, viewerSample);
            viewer->phases.add(phases, groupedViewerPhases(phases));
        }
        const Sample floorSample = measure("Floor window", [&] { return started(app, phasedFloor); });
        phasedFloorProgram.add(floorSample);
        const PhaseTimes phases = phasesOf(app, floorSample);
        floorPhases.add(phases, groupedFloorPhases(phases));
    }
    const double floorMedian = median(floorProgram.times);
    const double minimalMedian = median(minimalProgram.times);
    std::printf("shipped data: %s (%s)\n", dataFolder->c_str(), dataFilesDescription(shippedApp).c_str());
    std::printf("start-up until shown and idle, medians of %d rounds, the programs taking turns\n", runs);
    for (const auto& viewer : viewerSeries) printRow("viewer, " + viewer->title, median(viewer->plain.times), " ms");
    printRow("floor program", floorMedian, " ms");
    printRow("minimal window", minimalMedian, " ms");
    std::printf("viewer / floor, medians of the %d pairs' ratios (the middle half of the pairs)\n", runs);
    for (const auto& viewer : viewerSeries) {
        std::printf("  %-*s %8.*f  (%.*f to %.*f)\n", labelWidth, ("viewer / floor, " + viewer->title + ":").c_str(),
                    ratioDecimals, median(viewer->pairRatios), ratioDecimals, quartile(viewer->pairRatios, 1),
                    ratioDecimals, quartile(viewer->pairRatios, 3));
    }
    std::printf("ratios of the medians\n");
    for (const auto& viewer : viewerSeries) {
        printRow("viewer / floor, " + viewer->title, median(viewer->plain.times) / floorMedian, "", ratioDecimals);
        printRow("viewer / minimal, " + viewer->title, median(viewer->plain.times) / minimalMedian, "", ratioDecimals);
    }
    printRow("floor / minimal", floorMedian / minimalMedian, "", ratioDecimals);

    const double floorPeak = median(floorProgram.peaks);
    std::printf("peak working set, medians\n");
    for (const auto& viewer : viewerSeries) printRow("viewer, " + viewer->title, median(viewer->plain.peaks), " MiB");
    printRow("floor program", floorPeak, " MiB");
    printRow("minimal window", median(minimalProgram.peaks), " MiB");
    for (const auto& viewer : viewerSeries) {
        const double extra = median(viewer->plain.peaks) - floorPeak;
        printRow("Constants.txt size, " + viewer->title, viewer->dataMebibytes, " MiB");
        std::printf("  %-*s %8.1f MiB = %.2f x the data file\n", labelWidth, ("viewer - floor, " + viewer->title + ":").c_str(),
                    extra, extra / viewer->dataMebibytes);
    }

    std::printf("start-up phases of the benchmark builds beside the floor program's, medians, ms\n");
    for (std::size_t group = 0; group < std::size(phaseGroups); ++group) {
        std::printf("  %s\n", phaseGroups[group].label);
        for (const auto& viewer : viewerSeries) {
            printRow("    viewer, " + viewer->title, viewer->phases.groupMedian(group), " ms");
        }
        if (phaseGroups[group].floorPhase) printRow("    floor program", floorPhases.groupMedian(group), " ms");
    }
    for (const auto& viewer : viewerSeries) {
        const std::string title = "viewer's benchmark build, " + viewer->title;
        viewer->phases.print(title.c_str(), viewer->phased);
    }
    floorPhases.print("floor program's benchmark build", phasedFloorProgram);
    return 0;
}
