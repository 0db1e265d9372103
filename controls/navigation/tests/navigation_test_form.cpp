/*
 * Builds the window that the navigation tests act on and feeds its messages through the
 * navigator's hook. The fixture binds the navigation functions, then createTestForm registers the
 * classes, creates the controls from one table, installs the navigation record and shows the form.
 * The form procedure writes clicks, close requests and list notifications into the TestForm whose
 * address was given at creation, where tests read them. Key helpers post to the queue and call
 * pumpMessages, whose count tells whether the hook took a key.
 */
#include "controls/navigation/tests/navigation_test_form.h"

#include "controls/vlistbox/virtual_list_box.h"
#include "shell/dynamic_binding.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr char formClassName[] = "NavigationTestForm";
constexpr char richEditClassName[] = "RichEdit20a";
constexpr char richEditLibrary[] = "\\riched20.dll";
constexpr int controlHeight = 22;
constexpr int controlWidth = 120;
constexpr int formWidth = 520;
constexpr int formHeight = 560;

constexpr DWORD pushButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD editBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD multilineEdit =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

struct ControlSpec {
    int id;
    const char* className;  // as the program passes it to CreateWindowExA
    const char* caption;
    DWORD style;
};

// Creation follows this order, which gives the controls their window order and so the order of
// tabbing and of mnemonic searches; moving an entry changes what the tests expect.
const std::array<ControlSpec, 20> controlSpecs{{
    {alphaId, "BUTTON", "&Alpha", pushButton | WS_GROUP},
    {betaId, "BUTTON", "&Beta", pushButton},
    {gammaId, "BUTTON", "&Gamma", pushButton & ~WS_TABSTOP},
    {singleEditId, "EDIT", "", editBox | WS_GROUP},
    {multiEditId, "EDIT", "", multilineEdit},
    {listId, "LISTBOX", "",
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY | LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT},
    {richEditId, richEditClassName, "", multilineEdit | WS_VSCROLL},
    {virtualListId, virtualListBoxClassName, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER},
    {labelId, "STATIC", "&Label", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOTIFY},
    {frameId, "BUTTON", "&Frame", WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
    {hiddenId, "BUTTON", "&Hidden", (pushButton & ~WS_VISIBLE)},
    {disabledId, "BUTTON", "&Epsilon", (pushButton & ~WS_TABSTOP) | WS_DISABLED},
    {echoId, "BUTTON", "&Echo", pushButton & ~WS_TABSTOP},
    {deltaId, "BUTTON", "> &Delta <", pushButton | WS_GROUP},
    {duplicateId, "BUTTON", "&Dup", pushButton},
    {firstRadioId, "BUTTON", "Radio &1", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {secondRadioId, "BUTTON", "Radio &2", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON},
    {okId, "BUTTON", "OK", (pushButton & ~BS_PUSHBUTTON) | BS_DEFPUSHBUTTON | WS_GROUP},
    {cancelId, "BUTTON", "Cancel", pushButton},
    {strayEditId, "EDIT", "", multilineEdit & ~WS_TABSTOP},
}};

const std::string virtualListItems = "first\r\nsecond\r\n";
// Must match the number of CRLF-terminated items in the string above.
constexpr LPARAM virtualListItemCount = 2;

bool isTestForm(HWND window)
{
    std::array<char, 64> name{};
    return window && GetClassNameA(window, name.data(), static_cast<int>(name.size())) > 0 &&
           std::string(name.data()) == formClassName;
}

// Tells the navigator a control's class by its id, giving the name used at creation. The empty
// string means unknown: it is returned for windows whose parent is not a test form and, on
// purpose, for the stray edit box.
const char* testClassLookup(HWND window)
{
    if (!isTestForm(GetParent(window))) return "";
    const int id = GetDlgCtrlID(window);
    if (id == strayEditId) return "";
    for (const ControlSpec& entry : controlSpecs) {
        if (entry.id == id) return entry.className;
    }
    return "";
}

LRESULT CALLBACK testFormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_NCCREATE has stored the pointer, hence the checks in the cases below.
    auto* testForm = reinterpret_cast<TestForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        // DefWindowProcA must still see this message: it returns TRUE, while a result of 0 would
        // cancel the window's creation.
        break;
    case WM_COMMAND:
        // BN_CLICKED is 0, so a menu command has the same high word; a nonzero lParam, the
        // control's handle, shows that a button sent this.
        if (testForm && HIWORD(wParam) == BN_CLICKED && lParam != 0) {
            testForm->clicks.push_back({LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
        }
        return 0;
    case WM_CLOSE:
        if (testForm) ++testForm->closeRequests;
        // Not passing the message on keeps DefWindowProcA from destroying the form.
        return 0;
    case WM_VKEYTOITEM:
        if (testForm) testForm->listKeys.push_back(LOWORD(wParam));
        // -1 asks the list box to carry out its default action for the key.
        return -1;
    case VLBM_NOTIFY:
        // Every paint reports the selection; only the key notifications matter here.
        if (testForm && LOWORD(wParam) != VLBN_SELDRAWN) testForm->virtualListNotifications.push_back(LOWORD(wParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void registerClass(const char* name, WNDPROC procedure)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    ASSERT_NE(RegisterClassExA(&windowClass), 0) << name;
}

// Repeat count 1 and the key's scan code, as the keyboard driver fills them in.
LPARAM keyDownLParam(WPARAM key)
{
    constexpr int scanCodeShift = 16;
    // The repeat count fills the low 16 bits and the scan code starts at bit 16: scan code 0x0F
    // gives 0x000F0001.
    return static_cast<LPARAM>(1 | (MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC) << scanCodeShift));
}

}  // namespace

void prepareTestClasses()
{
    // Registering a class name twice in one process fails, so later calls return early.
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    std::array<char, MAX_PATH> folder{};
    const UINT length = GetSystemDirectoryA(folder.data(), static_cast<UINT>(folder.size()));
    ASSERT_GT(length, 0u);
    // Loading the library registers the rich edit class, so this must come before the form's
    // controls are created; the library is never freed here.
    ASSERT_NE(LoadLibraryA((std::string(folder.data(), length) + richEditLibrary).c_str()), nullptr);
    registerClass(formClassName, testFormProc);
    bindVirtualListGroup();
    ASSERT_TRUE(registerVirtualListBox(GetModuleHandleA(nullptr)));
}

void createTestForm(TestForm& testForm, const char* title, bool foreground)
{
    prepareTestClasses();
    // The last argument reaches testFormProc in WM_NCCREATE and is kept as a raw pointer, so the
    // TestForm must not move or go away while its window exists.
    testForm.form = CreateWindowExA(WS_EX_CONTROLPARENT, formClassName, title, WS_POPUP | WS_BORDER,
                                    0, 0, formWidth, formHeight, nullptr, nullptr, GetModuleHandleA(nullptr), &testForm);
    ASSERT_NE(testForm.form, nullptr);
    int row = 0;
    for (const ControlSpec& entry : controlSpecs) {
        // Two columns, filled row by row: entry 3 lands at x = 1 * 130 + 10 = 140 and y = 1 * 28 +
        // 10 = 38.
        const int x = (row % 2) * (controlWidth + 10) + 10;
        const int y = (row / 2) * (controlHeight + 6) + 10;
        const HWND child = CreateWindowExA(0, entry.className, entry.caption, entry.style, x, y, controlWidth, controlHeight,
                                           testForm.form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(entry.id)),
                                           GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(child, nullptr) << entry.className << " " << entry.id;
        ++row;
    }
    // The message carries the string's address; the string has static storage and so outlives the
    // list.
    SendMessageA(control(testForm, virtualListId), VLBM_SETITEMS, reinterpret_cast<WPARAM>(&virtualListItems),
                 virtualListItemCount);
    SendMessageA(control(testForm, virtualListId), VLBM_REFRESH, 0, 0);
    // The record holds window handles, so it can be filled in only after the controls exist.
    testForm.record.form = testForm.form;
    testForm.record.defaultButton = control(testForm, okId);
    testForm.record.cancelAction = cancelByButton(control(testForm, cancelId));
    setControlClassLookup(testClassLookup);
    installNavigationRecords(&testForm.record, nullptr, nullptr);
    // Without a window manager Wine waits seconds to hide a window that was activated on showing
    // or that has a caption; SetFocus activates the form anyway.
    ShowWindow(testForm.form, foreground ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
    UpdateWindow(testForm.form);
    if (foreground) SetForegroundWindow(testForm.form);
    pumpMessages();
}

void destroyTestForm(TestForm& testForm)
{
    // The record is withdrawn before its window handles become invalid. The final pump empties the
    // queue so that no message is left for the next test.
    installNavigationRecords(nullptr, nullptr, nullptr);
    if (testForm.form) DestroyWindow(testForm.form);
    testForm.form = nullptr;
    pumpMessages();
}

HWND control(const TestForm& testForm, int id) { return GetDlgItem(testForm.form, id); }

int pumpMessages()
{
    int handledKeys = 0;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A handled message is neither translated nor dispatched, so a Tab the navigator takes
        // produces no WM_CHAR and never reaches the control.
        if (navigatorHook(&message)) {
            if (message.message == WM_KEYDOWN || message.message == WM_SYSCHAR) ++handledKeys;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return handledKeys;
}

bool pressKey(WPARAM key) { return pressKeyOn(GetFocus(), key); }

bool pressKeyOn(HWND target, WPARAM key)
{
    // Posted rather than sent, because the hook sees just the messages that pumpMessages takes
    // from the queue.
    PostMessageA(target, WM_KEYDOWN, key, keyDownLParam(key));
    return pumpMessages() > 0;
}

bool pressAltCharacter(char character)
{
    // Bit 29 is the context code, set when Alt is down as the character is typed; the real key
    // state stays unchanged.
    constexpr LPARAM altDown = 1 << 29;
    const HWND focus = GetFocus();
    // Without the unsigned cast a character such as 0xE4 would be sign-extended where char is
    // signed.
    PostMessageA(focus, WM_SYSCHAR, static_cast<unsigned char>(character), 1 | altDown);
    return pumpMessages() > 0;
}

bool looksDefault(HWND button)
{
    // The low bits hold a type number, not flags: BS_AUTORADIOBUTTON is 9 and shares bit 0 with
    // BS_DEFPUSHBUTTON, which is 1, so the whole field is compared.
    return (GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

void NavigatorTest::SetUp()
{
    // Binding comes first because createTestForm already calls navigation functions.
    bindNavigationGroup();
    createTestForm(testForm, "Navigation test form", needsForeground());
}

void NavigatorTest::TearDown() { destroyTestForm(testForm); }

void NavigatorTest::focus(int id) const
{
    SetFocus(item(id));
    pumpMessages();
    ASSERT_EQ(GetFocus(), item(id));
}
