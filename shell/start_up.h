#pragma once
// The program's start-up logic before any window exists, and its single exit routine.

#include <windows.h>

#include <array>
#include <cstddef>
#include <string>

// The executable's folder with a trailing backslash; empty when started by a bare name.
extern std::string programFolder;

constexpr std::size_t settingsPathSize = 512;
// programFolder + "KivDAZIvudaz.ini" (".\" when programFolder is empty), at most 511 characters.
extern std::array<char, settingsPathSize> settingsPath;

// Folder, paths, captions, settings, language and the data-file check. Returns when the program
// can go on; a missing data file has ended the process (exit code 0).
void startUp();

// Writes the window settings and ends the process with exit code 0. topLeft is the main window's
// position in screen coordinates, or null when no window has been shown (a saved position is then
// left as it is).
[[noreturn]] void exitProgram(const POINT* topLeft);
