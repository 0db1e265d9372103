/*
 * Fills the function tables of the icon buttons, themes, settings file, navigation and virtual
 * list with addresses looked up by export name. The groups differ in how they treat a missing
 * function: the icon button and theme slots stay null and start-up goes on, the settings file
 * group ends the process through fatalRuntimeError, and the last two end it through
 * bindingFailure. bindSystemFunctions runs them all and must come before any code that calls
 * through the tables.
 */
#include "shell/dynamic_binding.h"

#include <string>

#include "common/program_message.h"

namespace {

constexpr const char* manifestFileName = "KivDAZIvudaz.exe.manifest";
constexpr WORD manifestResourceType = 24;
constexpr WORD manifestResourceId = 1;
constexpr DWORD firstThemedMajorVersion = 5;

// Indexed by FatalError, so the order must match the enum. Trailing blanks pad the shorter texts
// to the common length and keep the appended name apart from the message.
const char* const fatalMessages[] = {
    "Library not found  ",
    "Function not found ",
    "Insufficient memory",
    "Array index error  ",
};

// Slot is deduced from the table's field, so the address takes that field's function type without
// it being named here. Nothing checks that the exported function really has this signature.
template <typename Slot>
void bindUncheckedSlot(Slot& slot, const char* library, const char* function)
{
    slot = reinterpret_cast<Slot>(reinterpret_cast<void*>(bindUnchecked(library, function)));
}

template <typename Slot>
void bindCheckedSlot(Slot& slot, const char* library, const char* function)
{
    slot = reinterpret_cast<Slot>(reinterpret_cast<void*>(bindChecked(library, function)));
}

// Both names are joined into a std::string and must not be null. Since this never returns,
// bindChecked can use its module and address afterwards without further tests.
[[noreturn]] void bindingFailure(const char* library, const char* function, const char* reason)
{
    const std::string text = std::string("Function: ") + function + "\r\nDLL: " + library + "\r\n\r\n" + reason;
    showProgramMessage(text);
    ExitProcess(0);
}

bool isFileNotFolder(const char* path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    // One match is enough. The attributes were copied into found, so the search handle can be
    // closed before they are read.
    FindClose(search);
    // A folder of that name is no manifest, whatever its other attributes.
    return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// The name serves as both field and export string, so it must be the exact exported name:
// DrawTextA gives the slot iconButtonApi.DrawTextA and the string "DrawTextA". The suffix is
// needed because the export carries it too.
#define BIND_UNCHECKED(table, library, name) bindUncheckedSlot(table.name, library, #name)
#define BIND_CHECKED(table, library, name) bindCheckedSlot(table.name, library, #name)

FARPROC bindUnchecked(const char* library, const char* function)
{
    return GetProcAddress(GetModuleHandleA(library), function);
}

FARPROC bindChecked(const char* library, const char* function)
{
    // Finds only a library already loaded in the process and adds no reference to it; nothing is
    // loaded here.
    HMODULE module = GetModuleHandleA(library);
    if (!module) bindingFailure(library, function, "DLL not found !");
    FARPROC address = GetProcAddress(module, function);
    if (!address) bindingFailure(library, function, "Function not found !");
    return address;
}

void fatalRuntimeError(FatalError error, const char* name)
{
    std::string text = fatalMessages[error];
    if (name) text += name;
    MessageBoxA(nullptr, text.c_str(), programMessageCaption, MB_OK);
    // Adding 1 keeps the exit code of every error different from 0: FunctionNotFound is 1, so the
    // process ends with 2.
    ExitProcess(static_cast<UINT>(error) + 1);
}

void bindIconButtonGroup()
{
    BIND_UNCHECKED(iconButtonApi, "gdi32", DeleteDC);
    BIND_UNCHECKED(iconButtonApi, "user32", DestroyIcon);
    BIND_UNCHECKED(iconButtonApi, "user32", DrawEdge);
    BIND_UNCHECKED(iconButtonApi, "user32", DrawFocusRect);
    BIND_UNCHECKED(iconButtonApi, "user32", DrawIconEx);
    BIND_UNCHECKED(iconButtonApi, "user32", DrawStateA);
    BIND_UNCHECKED(iconButtonApi, "user32", DrawTextA);
    BIND_UNCHECKED(iconButtonApi, "user32", FillRect);
    BIND_UNCHECKED(iconButtonApi, "user32", GetCursorPos);
    BIND_UNCHECKED(iconButtonApi, "user32", GetIconInfo);
    BIND_UNCHECKED(iconButtonApi, "user32", InflateRect);
    BIND_UNCHECKED(iconButtonApi, "user32", TrackMouseEvent);
    BIND_UNCHECKED(iconButtonApi, "user32", OffsetRect);
    BIND_UNCHECKED(iconButtonApi, "user32", ReleaseCapture);
    BIND_UNCHECKED(iconButtonApi, "user32", RemovePropA);
    BIND_UNCHECKED(iconButtonApi, "user32", SetCapture);
    BIND_UNCHECKED(iconButtonApi, "user32", SetPropA);
    BIND_UNCHECKED(iconButtonApi, "user32", CallWindowProcA);
    BIND_UNCHECKED(iconButtonApi, "gdi32", CreateBitmap);
    BIND_UNCHECKED(iconButtonApi, "user32", GetParent);
    BIND_UNCHECKED(iconButtonApi, "user32", GetPropA);
    BIND_UNCHECKED(iconButtonApi, "user32", GetSysColor);
    BIND_UNCHECKED(iconButtonApi, "user32", GetSysColorBrush);
    BIND_UNCHECKED(iconButtonApi, "user32", IsWindowEnabled);
    BIND_UNCHECKED(iconButtonApi, "user32", PtInRect);
}

void decideThemes()
{
    // Cleared first, so that each early return below leaves themed drawing off.
    themesActive = 0;
    OSVERSIONINFOA version{};
    // GetVersionExA fails unless the structure's size is filled in beforehand.
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExA(&version)) return;
    // Windows 2000 reports major version 5 too but has no theme library; there the load below
    // fails and themes stay off.
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion < firstThemedMajorVersion) return;

    // Only the system's own copy: never a DLL of that name from the program or current folder.
    char systemFolder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(systemFolder, MAX_PATH);
    // Zero means failure. When the buffer is too small, the function returns the size it needs, so
    // a length of MAX_PATH or more means that no usable path was written.
    if (length == 0 || length >= MAX_PATH) return;
    const std::string libraryPath = std::string(systemFolder) + "\\UxTheme.dll";
    // The library is never freed here, so the addresses bound next stay valid. It must be loaded
    // first, because bindUnchecked looks only among loaded modules.
    if (!LoadLibraryA(libraryPath.c_str())) return;

    BIND_UNCHECKED(themeApi, "uxtheme", OpenThemeData);
    BIND_UNCHECKED(themeApi, "uxtheme", CloseThemeData);
    BIND_UNCHECKED(themeApi, "uxtheme", DrawThemeBackground);
    BIND_UNCHECKED(themeApi, "uxtheme", DrawThemeText);

    // Looks in the executable itself, which is what a null module name stands for. Either this
    // resource or the separate file is enough to turn themes on.
    const bool manifestResource =
        FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(manifestResourceId),
                      MAKEINTRESOURCEA(manifestResourceType)) != nullptr;
    const bool manifestFile = isFileNotFolder(manifestFileName);
    themesActive = (manifestResource || manifestFile) ? 1 : 0;
}

void bindSettingsFileGroup()
{
    HMODULE kernel = LoadLibraryA("kernel32.dll");
    if (!kernel) fatalRuntimeError(LibraryNotFound, "kernel32.dll");
    // Generic, because each slot has its own function type. decltype(slot) is a reference type, so
    // the reference is stripped before the cast.
    const auto bind = [kernel](auto& slot, const char* name) {
        FARPROC address = GetProcAddress(kernel, name);
        if (!address) fatalRuntimeError(FunctionNotFound, name);
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(reinterpret_cast<void*>(address));
    };
    bind(settingsFileApi.WritePrivateProfileStringA, "WritePrivateProfileStringA");
    bind(settingsFileApi.GetPrivateProfileIntA, "GetPrivateProfileIntA");
    bind(settingsFileApi.GetPrivateProfileStringA, "GetPrivateProfileStringA");
}

void bindNavigationGroup()
{
    BIND_CHECKED(navigationApi, "user32", CharUpperA);
    BIND_CHECKED(navigationApi, "user32", GetAsyncKeyState);
    BIND_CHECKED(navigationApi, "user32", GetFocus);
    BIND_CHECKED(navigationApi, "user32", GetNextDlgGroupItem);
    BIND_CHECKED(navigationApi, "user32", GetNextDlgTabItem);
    BIND_CHECKED(navigationApi, "user32", GetWindow);
    BIND_CHECKED(navigationApi, "user32", IsChild);
    BIND_CHECKED(navigationApi, "user32", SendMessageA);
}

// The type-ahead subclass in the dispatcher also uses this table, for SetWindowLongA,
// CallWindowProcA and SendMessageA, so those entries are needed even if the list box stops using
// them.
void bindVirtualListGroup()
{
    BIND_CHECKED(virtualListApi, "user32", BeginPaint);
    BIND_CHECKED(virtualListApi, "gdi32", BitBlt);
    BIND_CHECKED(virtualListApi, "gdi32", CreateCompatibleBitmap);
    BIND_CHECKED(virtualListApi, "gdi32", CreateCompatibleDC);
    BIND_CHECKED(virtualListApi, "gdi32", CreatePen);
    BIND_CHECKED(virtualListApi, "user32", CreateWindowExA);
    BIND_CHECKED(virtualListApi, "user32", CallWindowProcA);
    BIND_CHECKED(virtualListApi, "user32", DefWindowProcA);
    BIND_CHECKED(virtualListApi, "gdi32", DeleteDC);
    BIND_CHECKED(virtualListApi, "gdi32", DeleteObject);
    BIND_CHECKED(virtualListApi, "user32", DrawFocusRect);
    BIND_CHECKED(virtualListApi, "user32", EndPaint);
    BIND_CHECKED(virtualListApi, "user32", GetClientRect);
    BIND_CHECKED(virtualListApi, "user32", GetCursorPos);
    BIND_CHECKED(virtualListApi, "user32", GetDC);
    BIND_CHECKED(virtualListApi, "user32", GetFocus);
    BIND_CHECKED(virtualListApi, "user32", GetParent);
    BIND_CHECKED(virtualListApi, "user32", GetScrollInfo);
    BIND_CHECKED(virtualListApi, "gdi32", GetStockObject);
    BIND_CHECKED(virtualListApi, "user32", GetSysColorBrush);
    BIND_CHECKED(virtualListApi, "user32", GetSysColor);
    BIND_CHECKED(virtualListApi, "gdi32", GetTextMetricsA);
    BIND_CHECKED(virtualListApi, "user32", GetWindowLongA);
    BIND_CHECKED(virtualListApi, "user32", GetWindowRect);
    BIND_CHECKED(virtualListApi, "user32", InvalidateRect);
    BIND_CHECKED(virtualListApi, "user32", LoadCursorA);
    BIND_CHECKED(virtualListApi, "gdi32", PatBlt);
    BIND_CHECKED(virtualListApi, "gdi32", Rectangle);
    BIND_CHECKED(virtualListApi, "user32", RegisterClassExA);
    BIND_CHECKED(virtualListApi, "user32", ReleaseCapture);
    BIND_CHECKED(virtualListApi, "user32", ReleaseDC);
    BIND_CHECKED(virtualListApi, "gdi32", SelectObject);
    BIND_CHECKED(virtualListApi, "user32", SendMessageA);
    BIND_CHECKED(virtualListApi, "user32", SetCapture);
    BIND_CHECKED(virtualListApi, "user32", SetFocus);
    BIND_CHECKED(virtualListApi, "gdi32", SetROP2);
    BIND_CHECKED(virtualListApi, "user32", SetScrollInfo);
    BIND_CHECKED(virtualListApi, "user32", SetScrollPos);
    BIND_CHECKED(virtualListApi, "user32", SetWindowPos);
    BIND_CHECKED(virtualListApi, "user32", SetWindowLongA);
    BIND_CHECKED(virtualListApi, "user32", SystemParametersInfoA);
    BIND_CHECKED(virtualListApi, "user32", TabbedTextOutA);
    BIND_CHECKED(virtualListApi, "user32", UpdateWindow);
}

// The order decides which missing function is reported first. The first two steps cannot end the
// process; each of the other three can.
void bindSystemFunctions()
{
    bindIconButtonGroup();
    decideThemes();
    bindSettingsFileGroup();
    bindNavigationGroup();
    bindVirtualListGroup();
}
