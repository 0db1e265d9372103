#pragma once
// Guards for what one paint of an icon button takes and must give back.

#include <windows.h>

#include "controls/iconbutton/icon_button_functions.h"

// Puts the previously selected object back.
struct SelectedObject {
    HDC dc;
    HGDIOBJ previous;
    SelectedObject(HDC target, HGDIOBJ object) : dc(target), previous(SelectObject(target, object)) {}
    ~SelectedObject() { SelectObject(dc, previous); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
};

// Deletes a pen, brush or bitmap made for the paint; declare it before the SelectedObject
// that selects it, so it is deselected first.
struct CreatedObject {
    HGDIOBJ object;
    explicit CreatedObject(HGDIOBJ created) : object(created) {}
    ~CreatedObject() { if (object) DeleteObject(object); }
    CreatedObject(const CreatedObject&) = delete;
    CreatedObject& operator=(const CreatedObject&) = delete;
};

struct MemoryDC {
    HDC dc;
    explicit MemoryDC(HDC compatibleWith) : dc(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDC() { if (dc) iconButtonApi.DeleteDC(dc); }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
};

// Monochrome sources and masks map 0 to the text colour and 1 to the background colour of
// the target: black and white while a mask is applied.
struct MonochromeColours {
    HDC dc;
    COLORREF text;
    COLORREF back;
    explicit MonochromeColours(HDC target)
        : dc(target), text(SetTextColor(target, RGB(0, 0, 0))), back(SetBkColor(target, RGB(255, 255, 255))) {}
    ~MonochromeColours()
    {
        SetTextColor(dc, text);
        SetBkColor(dc, back);
    }
    MonochromeColours(const MonochromeColours&) = delete;
    MonochromeColours& operator=(const MonochromeColours&) = delete;
};

// An open theme handle, closed when the paint ends; null when no theme applies.
struct OpenTheme {
    HTHEME theme = nullptr;
    OpenTheme() = default;
    ~OpenTheme() { if (theme) themeApi.CloseThemeData(theme); }
    OpenTheme(const OpenTheme&) = delete;
    OpenTheme& operator=(const OpenTheme&) = delete;
};
