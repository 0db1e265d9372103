#pragma once
// Gives the program's ordinary top-level windows the keyboard interface of dialog boxes: Tab and
// Shift+Tab, arrows within a group, Enter, Escape, Alt mnemonics and a default-button look that
// follows the focus. Works as the message loop's pre-translation hook; needs the navigation
// functions of navigationApi (navigation_functions.h) filled before the first call.

#include <windows.h>

#include <cstdint>

// cancelAction values besides a cancel button's handle.
constexpr std::uintptr_t cancelIgnored = 0;         // Escape is left to the control
constexpr std::uintptr_t cancelByClose = WM_CLOSE;  // Escape sends WM_CLOSE to the form

// Escape clicks this button (the form receives its BN_CLICKED).
inline std::uintptr_t cancelByButton(HWND button) {
    return reinterpret_cast<std::uintptr_t>(button);
}

// One per top-level window; owned by the program and kept for the life of the window.
struct NavigationRecord {
    HWND defaultButton = nullptr;  // the form's default push button; null = none
    std::uintptr_t cancelAction = cancelIgnored;  // cancelIgnored, cancelByClose or cancelByButton
    HWND focusTarget = nullptr;    // what restoreFocus focuses; callers set it just before
    HWND form = nullptr;           // the top-level window itself
};

// Tells the navigator the program's records, in the order main, search, settings. The hook works
// on the first of them whose form is enabled. The records stay the program's; a null is skipped.
void installNavigationRecords(NavigationRecord* mainRecord, NavigationRecord* searchRecord,
                              NavigationRecord* settingsRecord);

// Answers the class name that the program passed to CreateWindowExA for control ("EDIT",
// "LISTBOX", "RichEdit20a", "QzVirtListbox", "BUTTON", "COMBOBOX", "STATIC"), letter case as
// given, or "" (or null) for a window the program did not create. The text must stay valid while
// the control lives.
using ControlClassLookup = const char* (*)(HWND control);

// Installs the lookup; without one every control counts as one the program did not create.
void setControlClassLookup(ControlClassLookup lookup);

// The message loop's pre-translation hook: true = handled, neither translate nor dispatch it.
bool navigatorHook(MSG* message);

// Handles message for the form of record: Tab, arrows, Enter and Escape key-downs and Alt
// mnemonics (WM_SYSCHAR). Messages of other windows are left alone.
bool preTranslate(const NavigationRecord& record, MSG* message);

// Clicks the first visible button of the form, in window order, whose caption marks character
// with "&"; true when one was found.
bool pressMnemonic(const NavigationRecord& record, WPARAM character);

// Moves the default-button look after the focus went to newFocus: to newFocus when it is a push
// button, else back to the record's default button.
void updateDefaultButton(const NavigationRecord& record, HWND newFocus);

// Takes the default-button look from whichever direct child of the form has it.
void dropDefaultButton(const NavigationRecord& record);

// Focuses record.focusTarget (nothing when it is null) and updates the default-button look.
void restoreFocus(const NavigationRecord& record);
