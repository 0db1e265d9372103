/*
 * Declares one table of function pointers into user32 and gdi32, shared by whoever includes the
 * header. Each slot takes its type from the SDK's own prototype, so a call through it is checked
 * for arguments and calling convention like a direct call. A slot is a plain pointer with nothing
 * behind it: calling through one before it is filled fails, which is why the filling has to come
 * first.
 */
#pragma once
// The system functions the virtual list box calls through slots, filled by name once at start-up
// before the window class is registered. The owner may send its messages to the list through the
// same table.

#include <windows.h>

// A slot bears the name of its function, and inside the struct that name would hide the global
// one; the leading :: makes decltype look at the system function. The A names are the ANSI forms,
// so text passes through them as bytes.
struct VirtualListFunctions {
    decltype(&::BeginPaint) BeginPaint;
    decltype(&::BitBlt) BitBlt;
    decltype(&::CreateCompatibleBitmap) CreateCompatibleBitmap;
    decltype(&::CreateCompatibleDC) CreateCompatibleDC;
    decltype(&::CreatePen) CreatePen;
    decltype(&::CreateWindowExA) CreateWindowExA;
    decltype(&::CallWindowProcA) CallWindowProcA;
    decltype(&::DefWindowProcA) DefWindowProcA;
    decltype(&::DeleteDC) DeleteDC;
    decltype(&::DeleteObject) DeleteObject;
    decltype(&::DrawFocusRect) DrawFocusRect;
    decltype(&::EndPaint) EndPaint;
    decltype(&::GetClientRect) GetClientRect;
    decltype(&::GetCursorPos) GetCursorPos;
    decltype(&::GetDC) GetDC;
    decltype(&::GetFocus) GetFocus;
    decltype(&::GetParent) GetParent;
    decltype(&::GetScrollInfo) GetScrollInfo;
    decltype(&::GetStockObject) GetStockObject;
    decltype(&::GetSysColorBrush) GetSysColorBrush;
    decltype(&::GetSysColor) GetSysColor;
    decltype(&::GetTextMetricsA) GetTextMetricsA;
    decltype(&::GetWindowLongA) GetWindowLongA;
    decltype(&::GetWindowRect) GetWindowRect;
    decltype(&::InvalidateRect) InvalidateRect;
    decltype(&::LoadCursorA) LoadCursorA;
    decltype(&::PatBlt) PatBlt;
    decltype(&::Rectangle) Rectangle;
    decltype(&::RegisterClassExA) RegisterClassExA;
    decltype(&::ReleaseCapture) ReleaseCapture;
    decltype(&::ReleaseDC) ReleaseDC;
    decltype(&::SelectObject) SelectObject;
    decltype(&::SendMessageA) SendMessageA;
    decltype(&::SetCapture) SetCapture;
    decltype(&::SetFocus) SetFocus;
    decltype(&::SetROP2) SetROP2;
    decltype(&::SetScrollInfo) SetScrollInfo;
    decltype(&::SetScrollPos) SetScrollPos;
    decltype(&::SetWindowPos) SetWindowPos;
    decltype(&::SetWindowLongA) SetWindowLongA;
    decltype(&::SystemParametersInfoA) SystemParametersInfoA;
    decltype(&::TabbedTextOutA) TabbedTextOutA;
    decltype(&::UpdateWindow) UpdateWindow;
};

// A declaration only: the one definition has static storage, and every user sees the same slots.
extern VirtualListFunctions virtualListApi;
