// Filling, one full paint and a key-down End, for the virtual list box and a standard LISTBOX
// holding the same items, at three list sizes; and, as the floor of a refresh and of End, what the
// system takes to redraw one scroll bar whose position changed.

#include <windows.h>

#include <uxtheme.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "controls/vlistbox/virtual_list_box.h"
#include "shell/dynamic_binding.h"

namespace {

constexpr char parentClassName[] = "VlistBenchmarkParent";
constexpr int listWidth = 300;
constexpr int listHeight = 400;
constexpr int gap = 20;
constexpr int paintRepeats = 50;
constexpr int endRepeats = 50;
const int itemCounts[] = {10'000, 100'000, 1'000'000};

double millisecondsSince(LARGE_INTEGER start) {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER now() {
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    return start;
}

void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Names shaped like those of a category: a prefix, a varying part and a number.
std::string categoryText(int count) {
    static const char* const stems[] = {"CreateWindowEx", "GetSystemMetrics", "WM_", "SetWindowPos", "LVM_GETITEM"};
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 24);
    char line[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "%s%07d\r\n", stems[i % 5], i);
        text += line;
    }
    return text;
}

double fullPaint(HWND window) {
    const LARGE_INTEGER start = now();
    for (int i = 0; i < paintRepeats; ++i) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    return millisecondsSince(start) / paintRepeats;
}

// Home first, untimed, so that every End moves across the whole list and repaints.
double keyEnd(HWND window) {
    double total = 0;
    for (int i = 0; i < endRepeats; ++i) {
        SendMessageA(window, WM_KEYDOWN, VK_HOME, 1);
        UpdateWindow(window);
        const LARGE_INTEGER start = now();
        SendMessageA(window, WM_KEYDOWN, VK_END, 1);
        UpdateWindow(window);
        total += millisecondsSince(start);
    }
    return total / endRepeats;
}

// The system's own redraw of the list's vertical scroll bar, with the thumb moving by one line
// each time; the list's values are put back afterwards.
double scrollBarRedraw(HWND window) {
    SCROLLINFO saved{};
    saved.cbSize = sizeof saved;
    saved.fMask = SIF_ALL;
    GetScrollInfo(window, SB_VERT, &saved);
    SCROLLINFO info = saved;
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    const LARGE_INTEGER start = now();
    for (int i = 0; i < paintRepeats; ++i) {
        info.nPos = saved.nPos + (i % 2 == 0 ? 1 : 0);
        SetScrollInfo(window, SB_VERT, &info, TRUE);
    }
    const double each = millisecondsSince(start) / paintRepeats;
    saved.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    SetScrollInfo(window, SB_VERT, &saved, TRUE);
    return each;
}

// The same redraw on a plain window with a vertical scroll bar, drawn with the visual theme and
// then, after the window's theme is switched off, without it: shows where the bar's cost lies.
void printScrollBarProbe(HWND parent) {
    HWND probe = CreateWindowExA(WS_EX_CLIENTEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, gap, gap,
                                 listWidth, listHeight, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    info.nMax = 9999;
    info.nPage = 30;
    SetScrollInfo(probe, SB_VERT, &info, TRUE);
    pump();
    const double themed = scrollBarRedraw(probe);
    SetWindowTheme(probe, L"", L"");
    pump();
    const double plain = scrollBarRedraw(probe);
    DestroyWindow(probe);
    pump();
    std::printf("\nProbe, one SetScrollInfo with redraw on a plain child window: %.3f ms with the visual theme, "
                "%.3f ms with the window's theme off\n", themed, plain);
}

struct Figures {
    double fill = 0;
    double paint = 0;
    double end = 0;
    double scrollBar = 0;
};

// The paint and End figures of a filled list with its first item selected; the list goes after.
Figures measureViewAndDestroy(HWND list, Figures figures) {
    figures.paint = fullPaint(list);
    figures.end = keyEnd(list);
    figures.scrollBar = scrollBarRedraw(list);
    DestroyWindow(list);
    pump();
    return figures;
}

Figures measureVirtualList(HWND parent, const std::string& text, int count) {
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, virtualListBoxClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                                gap, gap, listWidth, listHeight, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    pump();
    Figures figures;
    const LARGE_INTEGER start = now();
    SendMessageA(list, VLBM_SETITEMS, reinterpret_cast<WPARAM>(&text), count);
    SendMessageA(list, VLBM_REFRESH, 0, 0);
    figures.fill = millisecondsSince(start);
    SendMessageA(list, VLBM_SELECTITEM, 0, 1);
    return measureViewAndDestroy(list, figures);
}

Figures measureStandardList(HWND parent, const std::string& text) {
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                                2 * gap + listWidth, gap, listWidth, listHeight, parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), FALSE);
    pump();
    // The list box wants one terminated string per item; making them is not part of the figure.
    std::string terminated = text;
    std::vector<const char*> items;
    for (std::size_t begin = 0, end; (end = terminated.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
        terminated[end] = '\0';
        items.push_back(terminated.data() + begin);
    }
    Figures figures;
    const LARGE_INTEGER start = now();
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (const char* item : items) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    figures.fill = millisecondsSince(start);
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    return measureViewAndDestroy(list, figures);
}

}  // namespace

int main() {
    bindVirtualListGroup();
    WNDCLASSEXA parentClass{};
    parentClass.cbSize = sizeof parentClass;
    parentClass.lpfnWndProc = DefWindowProcA;
    parentClass.hInstance = GetModuleHandleA(nullptr);
    parentClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    parentClass.lpszClassName = parentClassName;
    if (RegisterClassExA(&parentClass) == 0 || !registerVirtualListBox(GetModuleHandleA(nullptr))) return 1;
    HWND parent = CreateWindowExA(0, parentClassName, "list benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  3 * gap + 2 * listWidth + 20, listHeight + 3 * gap + 40, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    pump();
    // Fonts, scroll bars and caches warm up untimed.
    const std::string warmUp = categoryText(1000);
    measureVirtualList(parent, warmUp, 1000);
    measureStandardList(parent, warmUp);

    std::vector<std::pair<int, Figures>> own;
    std::printf("Times in milliseconds; ratio = LISTBOX / virtual list box.\n");
    std::printf("%10s | %-29s | %-29s | %-29s\n", "", "SETITEMS+REFRESH vs fill", "one full paint", "key-down End");
    std::printf("%10s | %9s %9s %9s | %9s %9s %9s | %9s %9s %9s\n", "items", "virtual", "LISTBOX", "ratio",
                "virtual", "LISTBOX", "ratio", "virtual", "LISTBOX", "ratio");
    for (const int count : itemCounts) {
        const std::string text = categoryText(count);
        const Figures virtualList = measureVirtualList(parent, text, count);
        const Figures standard = measureStandardList(parent, text);
        own.emplace_back(count, virtualList);
        std::printf("%10d | %9.3f %9.1f %9.1f | %9.3f %9.3f %9.2f | %9.3f %9.3f %9.2f\n", count, virtualList.fill,
                    standard.fill, standard.fill / virtualList.fill, virtualList.paint, standard.paint,
                    standard.paint / virtualList.paint, virtualList.end, standard.end, standard.end / virtualList.end);
        std::fflush(stdout);
    }
    // A refresh and End each paint once and move the scroll bar once; the bar's redraw is the
    // system's, so one paint plus one bar redraw is the least either can cost.
    std::printf("\nThe virtual list box beside its floor (one full paint + one scroll bar redraw), ms:\n");
    std::printf("%10s | %9s %9s %9s | %16s %12s | %12s %12s\n", "items", "paint", "bar", "floor",
                "SETITEMS+REFRESH", "/floor", "End", "/floor");
    for (const auto& [count, figures] : own) {
        const double floor = figures.paint + figures.scrollBar;
        std::printf("%10d | %9.3f %9.3f %9.3f | %16.3f %12.2f | %12.3f %12.2f\n", count, figures.paint,
                    figures.scrollBar, floor, figures.fill, figures.fill / floor, figures.end, figures.end / floor);
    }
    printScrollBarProbe(parent);
    DestroyWindow(parent);
    return 0;
}
