#pragma once
// The program folder and the settings path, from the process command line. Window-free.

#include <cstddef>
#include <string>
#include <string_view>

// The first argument of commandLine (surrounding quotes dropped) up to and including its last
// backslash; empty when it holds no backslash.
std::string programFolderOf(std::string_view commandLine);

// folder + "KivDAZIvudaz.ini", cut to maxLength. An empty folder gives ".\" first: the profile
// functions would look for a bare file name in the Windows folder, not the current directory.
std::string settingsPathFor(std::string_view folder, std::size_t maxLength);
