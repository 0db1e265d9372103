#pragma once
// The program's three top-level windows and their controls: created once at start-up, never
// destroyed, and served by one window procedure that calls the handlers kept with each control.

#include <windows.h>

#include <cstdint>
#include <string>

#include "shell/window_registry.h"

// A handler receives the window or control whose slot is used; for key events wParam is the
// virtual-key code.
using EventHandler = void (*)(HWND sender, UINT message, WPARAM wParam, LPARAM lParam);
// The general handler of a top-level window: a non-zero result is returned, zero lets the default
// window procedure run.
using GeneralHandler = LRESULT (*)(HWND sender, UINT message, WPARAM wParam, LPARAM lParam);

struct EventSlots {
    EventHandler click = nullptr;
    EventHandler keyDown = nullptr;
    EventHandler keyUp = nullptr;
    EventHandler doubleClick = nullptr;
    EventHandler close = nullptr;
    GeneralHandler general = nullptr;
};

// One window or control as the program created it.
struct ControlRecord {
    DWORD exStyle = 0;
    const char* className = "";  // as passed to CreateWindowExA; the navigator compares with it
    std::string caption;
    DWORD style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;
    int id = 0;
    HWND handle = nullptr;
    HFONT font = nullptr;
    EventSlots slots;
};

constexpr const char* formClassName = "KivDAZIvudazForm";
constexpr const char* programTitle = "Kiv DAZ Ivudaz V1.6";

// Registers the one window class of the three top-level windows.
void registerFormClass(HINSTANCE instance);
// Creates the three windows and every control, with captions, fonts and event handlers.
void createWindows(HINSTANCE instance);
// Adds the tool tips of the two icon buttons.
void addToolTips();

// Window records in creation order (index = control identifier); null for an unknown handle.
ControlRecord* findRecord(HWND handle);
ControlRecord* findRecordById(int id);
// The class name the program created the window with; "" for a window it did not create.
const char* createdClassName(HWND handle);

// Hands a key-down, key-up or double click addressed to one of the program's controls to that
// control's event slot, before the control sees it; Tab key-downs are left to the navigator.
void deliverToControlSlots(const MSG& message);

// Moves the main window to its saved position, or centres it on the primary screen, unless it
// is already there.
void placeMainWindow();
// Limits the window to the primary screen's size, then centres it there.
void centreOnScreen(HWND window);

LRESULT CALLBACK formDispatcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
