#pragma once
// Binds the system functions that the self-drawn controls and the settings file call through
// their own tables of slots, by name at start-up before any window exists, and decides whether
// themed drawing is possible.

#include <windows.h>

#include "controls/iconbutton/icon_button_functions.h"
#include "controls/navigation/navigation_functions.h"
#include "controls/vlistbox/virtual_list_functions.h"
#include "localisation/settings_file.h"

// Error numbers of fatalRuntimeError; the exit code is the number + 1.
enum FatalError { LibraryNotFound = 0, FunctionNotFound = 1, InsufficientMemory = 2, ArrayIndexError = 3 };

// GetModuleHandleA + GetProcAddress; a missing library or function gives null, nothing reported.
FARPROC bindUnchecked(const char* library, const char* function);
// The same, but a missing library or function shows the binding message and ends the process (code 0).
FARPROC bindChecked(const char* library, const char* function);
// Shows the 19-character message of the error followed by name (may be null) and ends the
// process with exit code error + 1.
[[noreturn]] void fatalRuntimeError(FatalError error, const char* name);

void bindIconButtonGroup();
// Loads the theme library from the system folder (Windows NT 5 and later), binds the theme group
// and sets themesActive when the executable carries its manifest or a manifest file lies beside it.
void decideThemes();
void bindSettingsFileGroup();
void bindNavigationGroup();
void bindVirtualListGroup();

// Everything in start-up order: icon button, themes, settings file, navigation, virtual list.
void bindSystemFunctions();
