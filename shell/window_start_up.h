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

// The whole program: start-up sequence, main window shown, message loop. Ends the process.
[[noreturn]] void runProgram();
