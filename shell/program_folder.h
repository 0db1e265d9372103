#pragma once
// The program folder and the settings path, from the process command line. Window-free; the
// features read both from here.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The executable's folder with a trailing backslash; empty when started by a bare name. Set once
// by startUp.
extern std::string programFolder;

constexpr std::size_t settingsPathSize = 512;
// programFolder + "KivDAZIvudaz.ini" (".\" when programFolder is empty), at most 511 characters;
// empty when the program runs without a settings file. Set once by startUp.
extern std::array<char, settingsPathSize> settingsPath;

// The first argument of commandLine (surrounding quotes dropped) up to and including its last
// backslash; empty when it holds no backslash.
std::string programFolderOf(std::string_view commandLine);

// folder + "KivDAZIvudaz.ini", cut to maxLength. An empty folder gives ".\" first: the profile
// functions would look for a bare file name in the Windows folder, not the current directory.
std::string settingsPathFor(std::string_view folder, std::size_t maxLength);
