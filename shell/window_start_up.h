#pragma once
// The process's start-up sequence, from binding the system functions to showing the main window,
// and the program's one message loop.

#include <windows.h>

// Offered every message before it is translated and dispatched; true = handled.
using PreTranslateHook = bool (*)(MSG* message);

// Installs the message loop's one pre-translation hook (null removes it).
void setPreTranslateHook(PreTranslateHook hook);

// Runs until WM_QUIT; returns its exit code.
int runMessageLoop();

// Told the name of each start-up phase as it ends. The shipped program sets none; the start-up
// benchmark's build of the viewer sets one that times the phases.
using StartUpPhaseHook = void (*)(const char* phase);
// The phase after which the main window is shown and painted; the message loop follows.
inline constexpr char lastStartUpPhase[] = "placing, showing and first paint";
void setStartUpPhaseHook(StartUpPhaseHook hook);

// The whole program: start-up sequence, main window shown, message loop. Ends the process.
[[noreturn]] void runProgram();
