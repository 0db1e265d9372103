#pragma once
// What the end-to-end tests know about the main window from outside: control identifiers in
// creation order, and small readers of its state.

#include <windows.h>

#include <string>

#include "tests/driver/driver.h"

constexpr const char* mainTitle = "Kiv DAZ Ivudaz V1.6";

enum MainControlId : int {
    idBtnConst = 1,
    idBtnTypes,
    idBtnApi,
    idCounterLabel,
    idEntryList,
    idTypeAheadEdit,
    idLblPreview,
    idPreviewEdit,
    idLblCopylist,
    idCopylistBox,
    idCopylistData,
    idBtnSearch,
    idBtnClear,
    idBtnCopy,
    idSettingsButton,
    idAboutButton,
};

constexpr UINT vlbmGetCurSel = 0x9003;

inline HWND control(HWND main, int id) { return GetDlgItem(main, id); }

inline int entrySelection(HWND main)
{
    return static_cast<int>(SendMessageA(control(main, idEntryList), vlbmGetCurSel, 0, 0));
}

// Rectangle of a child in its parent's client coordinates.
inline RECT clientRectOf(HWND child)
{
    RECT bounds{};
    GetWindowRect(child, &bounds);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// Rich edit text with its paragraph ends as CR only, whatever form the control reports them in.
inline std::string withoutLineFeeds(std::string text)
{
    std::string out;
    for (char c : text) {
        if (c != '\n') out += c;
    }
    return out;
}

inline std::string previewText(HWND main) { return withoutLineFeeds(windowText(control(main, idPreviewEdit))); }

// Starts the program and waits until its main window is shown and idle.
inline HWND startedMainWindow(const ProgramRun& run)
{
    HWND main = waitForWindow(run, mainTitle);
    if (main) WaitForInputIdle(run.process.hProcess, defaultTimeoutMs);
    return main;
}
