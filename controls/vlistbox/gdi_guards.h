#pragma once
// Scope guards for the list's device contexts and drawing objects, through its bound functions.

#include <windows.h>

#include "controls/vlistbox/virtual_list_functions.h"

// An object selected into a DC; the previous one goes back in at the end of the scope.
struct SelectedObject {
    HDC dc;
    HGDIOBJ previous;
    SelectedObject(HDC target, HGDIOBJ object) : dc(target), previous(virtualListApi.SelectObject(target, object)) {}
    ~SelectedObject() { virtualListApi.SelectObject(dc, previous); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
};

// A pen, brush or bitmap this code created; deleted at the end of the scope (after any
// SelectedObject declared later has put the previous object back).
struct CreatedObject {
    HGDIOBJ object;
    explicit CreatedObject(HGDIOBJ created) : object(created) {}
    ~CreatedObject() { virtualListApi.DeleteObject(object); }
    CreatedObject(const CreatedObject&) = delete;
    CreatedObject& operator=(const CreatedObject&) = delete;
};

// The DC of a window from GetDC, released at the end of the scope.
struct WindowDc {
    HWND window;
    HDC dc;
    explicit WindowDc(HWND owner) : window(owner), dc(virtualListApi.GetDC(owner)) {}
    ~WindowDc() { virtualListApi.ReleaseDC(window, dc); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
};

// BeginPaint ... EndPaint.
struct PaintDc {
    HWND window;
    PAINTSTRUCT paint{};
    HDC dc;
    explicit PaintDc(HWND owner) : window(owner), dc(virtualListApi.BeginPaint(owner, &paint)) {}
    ~PaintDc() { virtualListApi.EndPaint(window, &paint); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
};

// A mix mode set for a few drawing calls; the previous one is restored.
struct MixMode {
    HDC dc;
    int previous;
    MixMode(HDC target, int mode) : dc(target), previous(virtualListApi.SetROP2(target, mode)) {}
    ~MixMode() { virtualListApi.SetROP2(dc, previous); }
    MixMode(const MixMode&) = delete;
    MixMode& operator=(const MixMode&) = delete;
};
