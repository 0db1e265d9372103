#pragma once
// System functions that the self-drawn controls and the settings file call through tables bound
// by name at start-up, before any window exists.

#include <windows.h>

#include <uxtheme.h>

#define VIEWER_SLOT(name) decltype(&::name) name

// Icon button: bound with bindUnchecked; a missing function leaves a null slot.
struct IconButtonFunctions {
    VIEWER_SLOT(DeleteDC);
    VIEWER_SLOT(DestroyIcon);
    VIEWER_SLOT(DrawEdge);
    VIEWER_SLOT(DrawFocusRect);
    VIEWER_SLOT(DrawIconEx);
    VIEWER_SLOT(DrawStateA);
    VIEWER_SLOT(DrawTextA);
    VIEWER_SLOT(FillRect);
    VIEWER_SLOT(GetCursorPos);
    VIEWER_SLOT(GetIconInfo);
    VIEWER_SLOT(InflateRect);
    VIEWER_SLOT(TrackMouseEvent);
    VIEWER_SLOT(OffsetRect);
    VIEWER_SLOT(ReleaseCapture);
    VIEWER_SLOT(RemovePropA);
    VIEWER_SLOT(SetCapture);
    VIEWER_SLOT(SetPropA);
    VIEWER_SLOT(CallWindowProcA);
    VIEWER_SLOT(CreateBitmap);
    VIEWER_SLOT(GetParent);
    VIEWER_SLOT(GetPropA);
    VIEWER_SLOT(GetSysColor);
    VIEWER_SLOT(GetSysColorBrush);
    VIEWER_SLOT(IsWindowEnabled);
    VIEWER_SLOT(PtInRect);
};

// Visual styles: bound only when the theme library could be loaded.
struct ThemeFunctions {
    VIEWER_SLOT(OpenThemeData);
    VIEWER_SLOT(CloseThemeData);
    VIEWER_SLOT(DrawThemeBackground);
    VIEWER_SLOT(DrawThemeText);
};

// Settings file: a failure here ends the program through fatalRuntimeError.
struct SettingsFileFunctions {
    VIEWER_SLOT(WritePrivateProfileStringA);
    VIEWER_SLOT(GetPrivateProfileIntA);
    VIEWER_SLOT(GetPrivateProfileStringA);
};

// Keyboard navigator: bound with bindChecked.
struct NavigationFunctions {
    VIEWER_SLOT(CharUpperA);
    VIEWER_SLOT(GetAsyncKeyState);
    VIEWER_SLOT(GetFocus);
    VIEWER_SLOT(GetNextDlgGroupItem);
    VIEWER_SLOT(GetNextDlgTabItem);
    VIEWER_SLOT(GetWindow);
    VIEWER_SLOT(IsChild);
    VIEWER_SLOT(SendMessageA);
};

// Virtual list box (and the shell's type-ahead subclass and messages to the list): bindChecked.
struct VirtualListFunctions {
    VIEWER_SLOT(BeginPaint);
    VIEWER_SLOT(BitBlt);
    VIEWER_SLOT(CreateCompatibleBitmap);
    VIEWER_SLOT(CreateCompatibleDC);
    VIEWER_SLOT(CreatePen);
    VIEWER_SLOT(CreateWindowExA);
    VIEWER_SLOT(CallWindowProcA);
    VIEWER_SLOT(DefWindowProcA);
    VIEWER_SLOT(DeleteDC);
    VIEWER_SLOT(DeleteObject);
    VIEWER_SLOT(DrawFocusRect);
    VIEWER_SLOT(EndPaint);
    VIEWER_SLOT(GetClientRect);
    VIEWER_SLOT(GetCursorPos);
    VIEWER_SLOT(GetDC);
    VIEWER_SLOT(GetFocus);
    VIEWER_SLOT(GetParent);
    VIEWER_SLOT(GetScrollInfo);
    VIEWER_SLOT(GetStockObject);
    VIEWER_SLOT(GetSysColorBrush);
    VIEWER_SLOT(GetSysColor);
    VIEWER_SLOT(GetTextMetricsA);
    VIEWER_SLOT(GetWindowLongA);
    VIEWER_SLOT(GetWindowRect);
    VIEWER_SLOT(InvalidateRect);
    VIEWER_SLOT(LoadCursorA);
    VIEWER_SLOT(PatBlt);
    VIEWER_SLOT(Rectangle);
    VIEWER_SLOT(RegisterClassExA);
    VIEWER_SLOT(ReleaseCapture);
    VIEWER_SLOT(ReleaseDC);
    VIEWER_SLOT(SelectObject);
    VIEWER_SLOT(SendMessageA);
    VIEWER_SLOT(SetCapture);
    VIEWER_SLOT(SetFocus);
    VIEWER_SLOT(SetROP2);
    VIEWER_SLOT(SetScrollInfo);
    VIEWER_SLOT(SetScrollPos);
    VIEWER_SLOT(SetWindowPos);
    VIEWER_SLOT(SetWindowLongA);
    VIEWER_SLOT(SystemParametersInfoA);
    VIEWER_SLOT(TabbedTextOutA);
    VIEWER_SLOT(UpdateWindow);
};

#undef VIEWER_SLOT

extern IconButtonFunctions iconButtonApi;
extern ThemeFunctions themeApi;
extern SettingsFileFunctions settingsFileApi;
extern NavigationFunctions navigationApi;
extern VirtualListFunctions virtualListApi;

// 1 when themed drawing is possible: set once by decideThemes.
extern int themesActive;

// Error numbers of fatalRuntimeError; the exit code is the number + 1.
enum FatalError { LibraryNotFound = 0, FunctionNotFound = 1, InsufficientMemory = 2, ArrayIndexError = 3 };

// GetModuleHandleA + GetProcAddress; a missing library or function gives null, nothing reported.
FARPROC bindUnchecked(const char* library, const char* function);
// The same, but a missing library or function shows the binding message and ends the process (code 0).
FARPROC bindChecked(const char* library, const char* function);
// Shows the 19-character message of the error followed by name (may be null) and ends the
// process with exit code error + 1.
[[noreturn]] void fatalRuntimeError(FatalError error, const char* name);

void bindIconButtonGroup();
// Loads the theme library from the system folder (Windows NT 5 and later), binds the theme group
// and sets themesActive when the executable carries its manifest or a manifest file lies beside it.
void decideThemes();
void bindSettingsFileGroup();
void bindNavigationGroup();
void bindVirtualListGroup();

// Everything in start-up order: icon button, themes, settings file, navigation, virtual list.
void bindSystemFunctions();
