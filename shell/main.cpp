#include <windows.h>

#include "shell/dynamic_binding.h"

// Placeholder entry until the main window exists: binds the system functions and shows an empty
// main window so that the program can be started and closed.
namespace {

LRESULT CALLBACK placeholderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    bindSystemFunctions();

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = placeholderProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "KivDAZIvudazForm";
    RegisterClassExA(&windowClass);
    HWND mainForm = CreateWindowExA(WS_EX_CONTROLPARENT, windowClass.lpszClassName, "Kiv DAZ Ivudaz V1.6",
                                    WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 710, 473, nullptr, nullptr,
                                    instance, nullptr);
    ShowWindow(mainForm, SW_SHOWNORMAL);
    UpdateWindow(mainForm);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
