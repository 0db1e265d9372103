// Prints what a category switch costs in the viewer with the shipped data files, or those of the
// folder given as --data DIR (a click on a category button until every window it changed has
// painted and the window answers again), beside a full repaint of the main window with all its
// controls in the same run; then the same with generated Constants.txt files of 50,000 and
// 1,000,000 entries beside those Types.txt and Apis.txt. Medians.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/benchmarks/generated_constants.h"
#include "tests/app/benchmarks/benchmark_data.h"
#include "tests/driver/driver.h"

namespace {

constexpr int rounds = 15;
constexpr char viewerTitle[] = "Kiv DAZ Ivudaz V1.6";
constexpr UINT allPaintsNow = RDW_ALLCHILDREN | RDW_UPDATENOW;
constexpr UINT fullRepaint = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

LONGLONG counterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double millisecondsSince(LONGLONG start)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counterNow() - start) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The click runs the whole switch inside the viewer before it returns; the paints it left pending
// (the preview's) are then drawn, and an empty message shows the window answering again.
double timedSwitch(HWND window, HWND button)
{
    const LONGLONG start = counterNow();
    SendMessageA(button, BM_CLICK, 0, 0);
    RedrawWindow(window, nullptr, nullptr, allPaintsNow);
    SendMessageA(window, WM_NULL, 0, 0);
    return millisecondsSince(start);
}

double timedRepaint(HWND window, UINT flags)
{
    const LONGLONG start = counterNow();
    RedrawWindow(window, nullptr, nullptr, flags);
    SendMessageA(window, WM_NULL, 0, 0);
    return millisecondsSince(start);
}

// The switches and repaints in one folder of data files; false when the viewer did not come up.
bool measureSwitches(const AppFolder& app, const std::string& title)
{
    ProgramRun run(app);
    HWND window = waitForWindow(run, viewerTitle);
    if (!window) {
        std::printf("the viewer did not show its window\n");
        return false;
    }
    WaitForInputIdle(run.process.hProcess, defaultTimeoutMs);
    // The category buttons are the main window's first three buttons: Constants, Types, API's.
    std::vector<HWND> buttons;
    for (HWND child : descendantsOf(window)) {
        if (windowClassOf(child) == "Button" && buttons.size() < 3) buttons.push_back(child);
    }
    if (buttons.size() < 3) {
        std::printf("the category buttons were not found\n");
        return false;
    }
    HWND constants = buttons[0], types = buttons[1], apis = buttons[2];

    // One untimed round first: every data file read once and every control painted once.
    for (HWND button : {types, apis, constants}) timedSwitch(window, button);
    timedRepaint(window, fullRepaint | RDW_FRAME);

    std::vector<double> toTypes, toApis, toConstants, all, repaints, repaintsWithFrames;
    for (int round = 0; round < rounds; ++round) {
        toTypes.push_back(timedSwitch(window, types));
        toApis.push_back(timedSwitch(window, apis));
        toConstants.push_back(timedSwitch(window, constants));
        repaints.push_back(timedRepaint(window, fullRepaint));
        repaintsWithFrames.push_back(timedRepaint(window, fullRepaint | RDW_FRAME));
    }
    all.insert(all.end(), toTypes.begin(), toTypes.end());
    all.insert(all.end(), toApis.begin(), toApis.end());
    all.insert(all.end(), toConstants.begin(), toConstants.end());
    const double repaint = median(repaints);
    const double repaintWithFrames = median(repaintsWithFrames);
    std::printf("category switch with %s, medians of %d rounds, ms\n", title.c_str(), rounds);
    std::printf("  %s\n", dataFilesDescription(app).c_str());
    std::printf("  Constants -> Types:                     %8.1f  (switch / repaint %.2f)\n", median(toTypes),
                median(toTypes) / repaint);
    std::printf("  Types -> API's:                         %8.1f  (switch / repaint %.2f)\n", median(toApis),
                median(toApis) / repaint);
    std::printf("  API's -> Constants:                     %8.1f  (switch / repaint %.2f)\n", median(toConstants),
                median(toConstants) / repaint);
    std::printf("  every switch:                           %8.1f  (switch / repaint %.2f)\n", median(all),
                median(all) / repaint);
    std::printf("  full repaint of the main window:        %8.1f\n", repaint);
    std::printf("  the same with every frame and scroll bar: %6.1f  (every switch / repaint %.2f)\n", repaintWithFrames,
                median(all) / repaintWithFrames);
    PostMessageA(window, WM_CLOSE, 0, 0);
    waitForExit(run);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<std::string> dataFolder = dataFolderOfArguments(argc, argv);
    if (!dataFolder) return 1;
    {
        AppFolder app(Fixture::ExecutableOnly);
        if (!copyDataFilesIn(app, *dataFolder)) return 1;
        if (!measureSwitches(app, "the data files of " + *dataFolder)) return 1;
    }
    for (const int count : generatedConstantCounts) {
        AppFolder app(Fixture::ExecutableOnly);
        if (!copyDataFilesIn(app, *dataFolder)) return 1;
        writeFileIn(app, "Constants.txt", generatedConstants(count));
        if (!measureSwitches(app, std::to_string(count) + " generated constants")) return 1;
    }
    return 0;
}
