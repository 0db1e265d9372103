#pragma once
// Reading texts back out of the program's own controls.

#include <windows.h>

#include <string>

// Row index of a list box; empty for a row that does not exist.
std::string listBoxItemText(HWND listBox, int index);
// Item index of a combo box's list; empty for an item that does not exist.
std::string comboBoxItemText(HWND comboBox, int index);
// The whole text of an edit box or any other window.
std::string windowTextOf(HWND window);
