#pragma once
// The system functions the icon button calls through slots, filled by name once at start-up
// before any button exists; a function the system lacks leaves its slot null. The theme slots
// are filled only when the theme library could be loaded.

#include <windows.h>

#include <uxtheme.h>

struct IconButtonFunctions {
    decltype(&::DeleteDC) DeleteDC;
    decltype(&::DestroyIcon) DestroyIcon;
    decltype(&::DrawEdge) DrawEdge;
    decltype(&::DrawFocusRect) DrawFocusRect;
    decltype(&::DrawIconEx) DrawIconEx;
    decltype(&::DrawStateA) DrawStateA;
    decltype(&::DrawTextA) DrawTextA;
    decltype(&::FillRect) FillRect;
    decltype(&::GetCursorPos) GetCursorPos;
    decltype(&::GetIconInfo) GetIconInfo;
    decltype(&::InflateRect) InflateRect;
    decltype(&::TrackMouseEvent) TrackMouseEvent;
    decltype(&::OffsetRect) OffsetRect;
    decltype(&::ReleaseCapture) ReleaseCapture;
    decltype(&::RemovePropA) RemovePropA;
    decltype(&::SetCapture) SetCapture;
    decltype(&::SetPropA) SetPropA;
    decltype(&::CallWindowProcA) CallWindowProcA;
    decltype(&::CreateBitmap) CreateBitmap;
    decltype(&::GetParent) GetParent;
    decltype(&::GetPropA) GetPropA;
    decltype(&::GetSysColor) GetSysColor;
    decltype(&::GetSysColorBrush) GetSysColorBrush;
    decltype(&::IsWindowEnabled) IsWindowEnabled;
    decltype(&::PtInRect) PtInRect;
};

struct ThemeFunctions {
    decltype(&::OpenThemeData) OpenThemeData;
    decltype(&::CloseThemeData) CloseThemeData;
    decltype(&::DrawThemeBackground) DrawThemeBackground;
    decltype(&::DrawThemeText) DrawThemeText;
};

extern IconButtonFunctions iconButtonApi;
extern ThemeFunctions themeApi;

// 1 when themed drawing is possible, else 0; set once at start-up.
extern int themesActive;
