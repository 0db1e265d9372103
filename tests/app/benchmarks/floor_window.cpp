// The floor of the start-up benchmark: the viewer's three windows with controls of the same
// classes, styles and places, the common-controls 6 manifest, the rich edit and theme libraries
// loaded and a tool tip window, but no data, no settings, no texts and no work of its own.
// Built with FLOOR_PHASES it also notes the performance counter at its entry, after the windows
// are made and after the first paint, and then writes the marks to start_up_phases.txt in its
// current folder, as the viewer's benchmark build does.
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#if defined(FLOOR_PHASES)
#include <cstdio>
#endif

namespace {

#if defined(FLOOR_PHASES)
constexpr int phaseCount = 3;
LONGLONG phaseCounters[phaseCount];
const char* phaseNames[phaseCount];
int phasesNoted = 0;

// Keeps the marks in memory and writes them after the third, so that file output does not fall
// inside a measured phase. Only the pointer to each name is stored, so names must outlive the
// call, as string literals do. The arrays have room for phaseCount calls, which is how many
// WinMain makes.
void phaseDone(const char* phase)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    phaseCounters[phasesNoted] = now.QuadPart;
    phaseNames[phasesNoted++] = phase;
    if (phasesNoted < phaseCount) return;
    std::FILE* file = std::fopen("start_up_phases.txt", "w");
    if (!file) return;
    for (int i = 0; i < phaseCount; ++i) std::fprintf(file, "%lld %s\n", phaseCounters[i], phaseNames[i]);
    std::fclose(file);
}
#else
// Lets WinMain call phaseDone in both builds without conditions of its own.
void phaseDone(const char*) {}
#endif

constexpr char formClass[] = "FloorForm";
constexpr char listClass[] = "FloorList";

// WS_VISIBLE is left out so that the zero-sized lists below stay hidden; rows for lists that show
// add it themselves.
constexpr DWORD listBoxStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS | LBS_USETABSTOPS |
                               LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;
constexpr DWORD buttonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD labelStyle = WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_CENTERIMAGE;
constexpr DWORD editStyle = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_NOHIDESEL;
constexpr DWORD richEditStyle = WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE |
                                ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN | ES_SUNKEN;

// One child window to create. The style leaves out WS_CHILD, which createForm adds, and the
// position is in pixels from the client area's top left corner.
struct Control {
    const char* className;
    DWORD style;
    DWORD exStyle;
    int x, y, width, height;
};

// Row order sets creation order and the control IDs: the first button gets 1, the last of the 16
// rows gets 16.
const Control mainControls[] = {
    {"BUTTON", buttonStyle, 0, 5, 15, 80, 20},
    {"BUTTON", buttonStyle, 0, 90, 15, 80, 20},
    {"BUTTON", buttonStyle, 0, 175, 15, 80, 20},
    {"STATIC", labelStyle, 0, 5, 50, 250, 14},
    {listClass, WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 5, 65, 250, 346},
    {"EDIT", editStyle, WS_EX_CLIENTEDGE, 5, 415, 250, 20},
    {"STATIC", labelStyle, 0, 260, 10, 300, 14},
    {"RichEdit20a", richEditStyle, WS_EX_CLIENTEDGE, 260, 25, 437, 155},
    {"STATIC", labelStyle, 0, 260, 185, 300, 14},
    {"LISTBOX", WS_VISIBLE | listBoxStyle, 0, 260, 200, 437, 211},
    {"LISTBOX", listBoxStyle, 0, 0, 0, 0, 0},
    {"BUTTON", buttonStyle, 0, 260, 415, 100, 20},
    {"BUTTON", buttonStyle, 0, 410, 415, 140, 20},
    {"BUTTON", buttonStyle, 0, 555, 415, 140, 20},
    {"BUTTON", WS_VISIBLE | BS_PUSHBUTTON, 0, 657, 0, 23, 23},
    {"BUTTON", WS_VISIBLE | BS_PUSHBUTTON, 0, 680, 0, 23, 23},
};

const Control searchControls[] = {
    {"STATIC", labelStyle, 0, 10, 10, 250, 14},
    {"EDIT", editStyle, WS_EX_CLIENTEDGE, 10, 25, 250, 20},
    {"BUTTON", buttonStyle, 0, 270, 25, 80, 20},
    {"STATIC", labelStyle, 0, 10, 50, 250, 14},
    {"LISTBOX", WS_VISIBLE | listBoxStyle, 0, 10, 65, 340, 227},
    {"LISTBOX", listBoxStyle, 0, 0, 0, 0, 0},
};

const Control settingsControls[] = {
    {"BUTTON", WS_VISIBLE | BS_GROUPBOX | BS_LEFT | BS_NOTIFY, 0, 10, 10, 224, 45},
    {"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 20, 30, 200, 14},
    {"BUTTON", WS_VISIBLE | BS_GROUPBOX | BS_LEFT | BS_NOTIFY, 0, 10, 60, 224, 50},
    {"COMBOBOX", WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS, 0, 20, 80, 205, 20},
    {"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 30, 130, 80, 20},
    {"BUTTON", buttonStyle, 0, 130, 130, 80, 20},
};

// Serves the forms and the FloorList control alike, since registerClass gives both classes this
// procedure. Closing the main form also destroys its children and the forms it owns, so several
// quit requests may be posted; the loop ends at the first.
LRESULT CALLBACK formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void registerClass(HINSTANCE instance, const char* name, int brush)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = formProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class background may be a system colour index plus one instead of a real brush;
    // COLOR_BTNFACE, 15, is passed as 16. The added one keeps colour 0 from reading as no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(brush + 1));
    windowClass.lpszClassName = name;
    RegisterClassExA(&windowClass);
}

// The array is taken by reference so that count is deduced from the table, and rows can be added
// without changing a number elsewhere.
template <int count>
HWND createForm(HINSTANCE instance, const char* title, int width, int height, HWND owner, const Control (&controls)[count])
{
    // Without WS_VISIBLE the form starts hidden, so making the controls causes no painting on
    // screen.
    HWND form = CreateWindowExA(WS_EX_CONTROLPARENT, formClass, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                width, height, owner, nullptr, instance, nullptr);
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT));
    SendMessageA(form, WM_SETFONT, font, FALSE);
    int id = 1;
    for (const Control& control : controls) {
        HWND child = CreateWindowExA(control.exStyle, control.className, "", WS_CHILD | control.style, control.x,
                                     control.y, control.width, control.height, form,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        // FALSE asks for no redraw, which would be wasted while the form is hidden.
        SendMessageA(child, WM_SETFONT, font, FALSE);
    }
    return form;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    phaseDone("process start until the program's entry");
    LoadLibraryA("UxTheme.dll");
    // This library registers the RichEdit20a class, so it must be loaded before the main form's
    // controls are made.
    LoadLibraryA("RICHED20.DLL");
    registerClass(instance, formClass, COLOR_BTNFACE);
    // Also needed before the first createForm call: a control whose class is unknown is not
    // created, and the loop would carry on without it.
    registerClass(instance, listClass, COLOR_WINDOW);
    HWND mainForm = createForm(instance, "Floor window", 710, 473, nullptr, mainControls);
    InitCommonControls();
    CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP | TTS_NOANIMATE, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    // Passing mainForm makes it the owner, so this form is destroyed together with it. Like the
    // settings form it is created and disabled but not shown, so it adds creation cost and no
    // painting.
    HWND searchForm = createForm(instance, "Search", 365, 335, mainForm, searchControls);
    EnableWindow(searchForm, FALSE);
    HWND settingsForm = createForm(instance, "Settings", 250, 190, mainForm, settingsControls);
    EnableWindow(settingsForm, FALSE);
    phaseDone("window creation");
    ShowWindow(mainForm, SW_SHOWNORMAL);
    // Sends WM_PAINT straight to the form instead of waiting for the loop, so the form has painted
    // before the next mark is taken.
    UpdateWindow(mainForm);
    phaseDone("showing and first paint");
    MSG message;
    // Comparing with 0 ends the loop on WM_QUIT and also on the error result -1.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
