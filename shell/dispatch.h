#pragma once
// The handlers kept in the event slots of the windows and controls: they decide by sender and key
// which operation runs.

#include <windows.h>

void onButtonClick(HWND sender, UINT message, WPARAM wParam, LPARAM lParam);
void onFormClose(HWND sender, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT onMainMessage(HWND sender, UINT message, WPARAM wParam, LPARAM lParam);
void onTypeAheadKeyDown(HWND sender, UINT message, WPARAM wParam, LPARAM lParam);
void onControlKeyUp(HWND sender, UINT message, WPARAM wParam, LPARAM lParam);
void onListDoubleClick(HWND sender, UINT message, WPARAM wParam, LPARAM lParam);

// Keeps Up and Down key-downs away from the type-ahead box so its caret never moves on them.
void installTypeAheadSubclass();
void removeTypeAheadSubclass();
