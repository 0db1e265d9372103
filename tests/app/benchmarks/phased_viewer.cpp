// The viewer with a start-up phase hook, for the start-up benchmark only: it notes the
// performance counter at its entry and at the end of each phase and, once the main window has
// been painted, writes the marks to start_up_phases.txt in its current folder.
#include <windows.h>

#include <cstdio>

#include "shell/window_start_up.h"

namespace {

constexpr int maxMarks = 16;
constexpr char phasesFileName[] = "start_up_phases.txt";

struct Mark {
    const char* phase;
    LONGLONG counter;
};

Mark marks[maxMarks];
int markCount = 0;

void writeMarks()
{
    std::FILE* file = std::fopen(phasesFileName, "w");
    if (!file) return;
    for (int i = 0; i < markCount; ++i) std::fprintf(file, "%lld %s\n", marks[i].counter, marks[i].phase);
    std::fclose(file);
}

void notePhase(const char* phase)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (markCount < maxMarks) marks[markCount++] = {phase, now.QuadPart};
    if (phase == lastStartUpPhase) writeMarks();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    notePhase("process start until the program's entry");
    setStartUpPhaseHook(notePhase);
    runProgram();
}
