/*
 * Starts the viewer in a folder of test data and operates it from outside with mouse, keys and
 * window messages. startViewer fills a ViewerSession with the process and the control handles, and
 * the helpers that take a session rely on what it stored. Controls are found by window class,
 * caption and visibility. Because the program works at its own pace, steps are checked by polling
 * with waitUntil, and a step that does not take effect is reported through the return value.
 */
#include "tests/features/viewer_session.h"

#include <cstring>

#include "shell/forms.h"

const char* const testConstants =
    "MAX_PATH|260\r\n"
    "WM_USER|&H400\r\n"
    "WM_CLOSE|&H10\r\n";
const char* const testTypes =
    "POINTAPI|x.l,y.l\r\n"
    "RECT|Left.l,Top.l,Right.l,Bottom.l\r\n";
// The two Beep entries differ only in their parameter, Odd is the start of Odd Name, and
// getwindowlong begins in lower case: the search tests count on these and on the exact spelling.
const char* const testApis =
    "GetWindowTextA|user32,,hWnd.l,lpString.s,cch.l\r\n"
    "SetWindowPos|user32,,hWnd.l,hWndInsertAfter.l,X.l,Y.l,cx.l,cy.l,wFlags.l\r\n"
    "GetTickCount|kernel32,\r\n"
    "getwindowlong|user32,A,hWnd.l,nIndex.l\r\n"
    "Beep|kernel32,,dwFreq.l\r\n"
    "Beep|kernel32,,dwDuration.l\r\n"
    "MessageBox|user32,A,hWnd.l,lpText.l,lpCaption.l,uType.l\r\n"
    "Odd Name|odd,\r\n"
    "Odd|odd,\r\n";

namespace {

constexpr int rowClickX = 20;
// Limits eraseText to texts of up to 64 characters.
constexpr int maxBackspaces = 64;
constexpr DWORD toolTipWaitMs = 5000;
constexpr int clickAttempts = 3;
constexpr DWORD clickEffectMs = 3000;

std::vector<HWND> emptyButtons(HWND parent)
{
    std::vector<HWND> buttons;
    for (HWND child : descendantsOf(parent)) {
        if (windowClassOf(child) == "Button" && IsWindowVisible(child) && windowText(child).empty())
            buttons.push_back(child);
    }
    return buttons;
}

}  // namespace

bool copyShippedLanguages(const AppFolder& app)
{
    bool copied = true;
    // The call stands before && copied, so each file is tried even after an earlier one failed,
    // and the failure is still remembered.
    for (const char* file : {"Deutsch.lng", "Espanol.lng", "Francais.lng"}) copied = copyDataFileIn(app, file) && copied;
    return copied;
}

bool startViewer(ViewerSession& session, const std::vector<std::pair<std::string, std::string>>& extraFiles)
{
    // The files go in before ProgramRun is made, since that starts the program which reads them.
    writeFileIn(session.app, "Constants.txt", testConstants);
    writeFileIn(session.app, "Types.txt", testTypes);
    writeFileIn(session.app, "Apis.txt", testApis);
    for (const auto& [name, bytes] : extraFiles) writeFileIn(session.app, name, bytes);
    session.run = std::make_unique<ProgramRun>(session.app);
    session.mainForm = waitForWindow(*session.run, mainTitle);
    if (!session.mainForm) return false;
    session.typeAheadEdit = visibleControl(session.mainForm, "Edit");
    session.copylistBox = visibleControl(session.mainForm, "ListBox");
    // The two icon buttons have no caption; settings comes first, then About.
    waitUntil([&] { return emptyButtons(session.mainForm).size() == 2; });
    const std::vector<HWND> icons = emptyButtons(session.mainForm);
    if (icons.size() == 2) {
        session.settingsButton = icons[0];
        session.aboutButton = icons[1];
    }
    return session.typeAheadEdit && session.copylistBox && session.settingsButton && bringToForeground(session.mainForm) &&
           waitUntil([&] { return focusedControl(*session.run) == session.typeAheadEdit; });
}

HWND visibleControl(HWND parent, const char* className, const char* text)
{
    for (HWND child : descendantsOf(parent)) {
        if (!IsWindowVisible(child)) continue;
        // A null class or text skips that comparison. The first child that passes is returned, so
        // the order of descendantsOf decides between several.
        if (className && windowClassOf(child) != className) continue;
        if (text && windowText(child) != text) continue;
        return child;
    }
    return nullptr;
}

HWND buttonCaptioned(HWND parent, const std::string& text)
{
    if (HWND plain = visibleControl(parent, "Button", text.c_str())) return plain;
    return visibleControl(parent, "Button", ("> " + text + " <").c_str());
}

bool clickButton(HWND parent, const std::string& text)
{
    HWND button = nullptr;
    if (!waitUntil([&] { return (button = buttonCaptioned(parent, text)) != nullptr; })) return false;
    clickWindow(button);
    return true;
}

bool enterText(const ViewerSession& session, HWND edit, const std::string& text)
{
    if (!clickWindow(edit) || !waitUntil([&] { return focusedControl(*session.run) == edit; })) return false;
    if (!eraseText(edit)) return false;
    typeText(text);
    // Typed keys arrive with a delay, and Enter sent too early would act on half a text. An empty
    // text passes at once and still gets its Enter.
    if (!waitUntil([&] { return windowText(edit) == text; })) return false;
    pressKey(VK_RETURN);
    return true;
}

// A category switch empties the box, a second entry of one category does not: it is erased first.
bool addByTypeAhead(ViewerSession& session, const std::string& prefix)
{
    return enterText(session, session.typeAheadEdit, prefix);
}

bool eraseText(HWND edit)
{
    // One key at a time, each waited for: a key still on its way would erase what is typed next.
    for (int i = 0; i < maxBackspaces; ++i) {
        const std::size_t length = windowText(edit).size();
        if (length == 0) return true;
        pressKey(VK_BACK);
        if (!waitUntil([&] { return windowText(edit).size() < length; })) return false;
    }
    // A text of exactly 64 characters is emptied by the last round, after the check at the top of
    // the loop.
    return windowText(edit).empty();
}

bool waitForItems(HWND listBox, const std::vector<std::string>& items)
{
    return waitUntil([&] { return listBoxItems(listBox) == items; });
}

POINT rowPoint(HWND listBox, int index)
{
    const auto height = static_cast<int>(SendMessageA(listBox, LB_GETITEMHEIGHT, 0, 0));
    // With a height of 16, row 1 gives 16 + 8 = 24, halfway down the second row.
    return POINT{rowClickX, height * index + height / 2};
}

bool copyAndExpect(ViewerSession& session, const std::string& expected)
{
    if (!clickButton(session.mainForm, "&Copy to clipboard")) return false;
    return waitUntil([&] { return clipboardText() == std::optional<std::string>(expected); });
}

bool putOnClipboard(const std::string& text)
{
    // Opening fails while another program has the clipboard open, so it is tried again.
    if (!waitUntil([] { return OpenClipboard(nullptr) != 0; })) return false;
    EmptyClipboard();
    // CF_TEXT ends with a null, hence one byte more, and SetClipboardData needs a movable block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool placed = false;
    if (block) {
        if (void* bytes = GlobalLock(block)) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(block);
            placed = SetClipboardData(CF_TEXT, block) != nullptr;
        }
        // After a successful SetClipboardData the block belongs to the system; it is freed here
        // only when that did not happen.
        if (!placed) GlobalFree(block);
    }
    CloseClipboard();
    return placed;
}

HWND programWindow(const char* title) { return FindWindowA(formClassName, title); }

std::string settingsFileWith(const std::string& language, int saveWindowPos)
{
    return "[Window]\r\nSaveWindowPos=" + std::to_string(saveWindowPos) +
           "\r\nWindowLeftPos=0\r\nWindowTopPos=0\r\n[Language]\r\nActLanguage=" + language + "\r\n";
}

bool openSettingsWindow(ViewerSession& session, SettingsWindow& settings, const char* title)
{
    clickWindow(session.settingsButton);
    settings.form = waitForWindow(*session.run, title);
    if (!settings.form) return false;
    settings.check = visibleControl(settings.form, "Button");
    settings.languages = visibleControl(settings.form, "ComboBox");
    // The first visible button is just a start value. The low four bits of the style hold the
    // button type, and an automatic check box found here replaces it.
    for (HWND child : descendantsOf(settings.form)) {
        if (windowClassOf(child) == "Button" && (GetWindowLongA(child, GWL_STYLE) & 0xF) == BS_AUTOCHECKBOX) settings.check = child;
    }
    return settings.languages && waitUntil([&] { return focusedControl(*session.run) == settings.check; });
}

void chooseLanguage(const SettingsWindow& settings, const std::string& language)
{
    const std::vector<std::string> items = comboBoxItems(settings.languages);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // CB_SETCURSEL sends the program no selection notice, so the choice counts only once the
        // window is confirmed. An unknown language leaves the selection alone; of two equal names
        // the last one wins.
        if (items[i] == language) SendMessageA(settings.languages, CB_SETCURSEL, i, 0);
    }
}

::testing::AssertionResult pressIn(const SettingsWindow& settings, const char* caption)
{
    HWND button = visibleControl(settings.form, "Button", caption);
    if (!button) return ::testing::AssertionFailure() << "no button " << caption;
    // A click on a window that has just come up is now and then lost under load.
    if (clickUntil(button, [&] { return !IsWindowVisible(settings.form); }, clickAttempts, clickEffectMs)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "still shown after a click on " << caption << "; "
                                         << mouseTargetsOf(GetWindowThreadProcessId(settings.form, nullptr));
}

std::string toolTipOf(const ViewerSession& session, HWND button)
{
    RECT frame{};
    GetWindowRect(button, &frame);
    if (!moveCursorTo(POINT{frame.left + 2, frame.top + 2})) return "<the cursor did not move onto the button>";
    std::string text;
    // If no tip shows in time, text stays empty and is returned, which fails a comparison with the
    // expected tip.
    waitUntil(
        [&] {
            const std::vector<HWND> tips = windowsOf(*session.run, nullptr, "tooltips_class32");
            if (tips.empty()) return false;
            text = windowText(tips.front());
            return !text.empty();
        },
        toolTipWaitMs);
    if (!moveCursorTo(POINT{0, 0})) return "<the cursor did not move off the button>";
    // The old tip has to be gone, or the next call could read it in place of its own.
    if (!waitUntil([&] { return windowsOf(*session.run, nullptr, "tooltips_class32").empty(); }, toolTipWaitMs)) {
        return "<the tool tip stayed: " + text + ">";
    }
    return text;
}
