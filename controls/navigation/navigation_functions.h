#pragma once
// The system functions the keyboard navigator calls through slots, filled by name once at
// start-up before the first window exists.

#include <windows.h>

struct NavigationFunctions {
    decltype(&::CharUpperA) CharUpperA;
    decltype(&::GetAsyncKeyState) GetAsyncKeyState;
    decltype(&::GetFocus) GetFocus;
    decltype(&::GetNextDlgGroupItem) GetNextDlgGroupItem;
    decltype(&::GetNextDlgTabItem) GetNextDlgTabItem;
    decltype(&::GetWindow) GetWindow;
    decltype(&::IsChild) IsChild;
    decltype(&::SendMessageA) SendMessageA;
};

extern NavigationFunctions navigationApi;
