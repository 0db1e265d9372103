#pragma once
// The program's start-up logic before any window exists, and its single exit routine.

#include <windows.h>

// Folder, paths, captions, settings, language and the data-file check. Returns when the program
// can go on; a missing data file has ended the process (exit code 0).
void startUp();

// Writes the window settings and ends the process with exit code 0. topLeft is the main window's
// position in screen coordinates, or null when no window has been shown (a saved position is then
// left as it is).
[[noreturn]] void exitProgram(const POINT* topLeft);
