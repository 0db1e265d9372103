/*
 * Drives a program under test from a second process: it sets up a temporary folder, starts the
 * executable there, finds its windows, reads their content and sends real keyboard and mouse
 * input. Window queries through askWindow() carry a timeout, and waiting is built on waitUntil(),
 * which polls a condition. Keys go to whichever window has the focus and clicks to whatever lies
 * under the pointer, so callers bring the right window to the front first. An AppFolder must
 * outlive the ProgramRun started in it, because the files of a running program cannot be deleted.
 */
#include "tests/driver/driver.h"

#include "tests/driver/cursor_placement.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace {

constexpr const char* dataFileNames[] = {"Constants.txt", "Types.txt", "Apis.txt"};
// Handed to the settings reader as its default value. The control characters keep it apart from
// any ordinary value, so an absent key can be told from an empty one.
constexpr const char* missingValueMarker = "\x01<missing>\x01";
constexpr std::size_t settingBufferSize = 4096;
constexpr DWORD crossProcessTimeoutMs = 2000;
constexpr DWORD terminateWaitMs = 5000;
// Given to a process that has to be killed; it differs from the zero of a normal exit.
constexpr UINT terminatedExitCode = 0xDEAD;
constexpr int messageTextControlId = 0xFFFF;
// 65536 characters of spare room for each item text.
constexpr std::size_t itemTextSlack = 1 << 16;
constexpr int absoluteCoordinateRange = 65535;
// The bit in the high byte of a VkKeyScan result that stands for the Shift key.
constexpr BYTE shiftFlag = 1;

// Closes a kernel handle.
struct HandleGuard {
    HANDLE handle;
    explicit HandleGuard(HANDLE h) : handle(h) {}
    // Both failure values are skipped, since CreateFile reports failure as INVALID_HANDLE_VALUE
    // and other calls use null. Copying is disabled because two guards would close the same handle
    // twice.
    ~HandleGuard() { if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle); }
    HandleGuard(const HandleGuard&) = delete;
    HandleGuard& operator=(const HandleGuard&) = delete;
};

std::string narrowFromWide(const wchar_t* text, int length)
{
    if (length <= 0) return {};
    // The first call only measures, the second converts. As the length is given explicitly, no
    // terminator is counted or stored. Characters without a counterpart in the ANSI code page are
    // replaced by a substitute.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

// Sends a query message whose answer is a count, with a timeout so a hung program fails the test
// instead of hanging it.
LRESULT askWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT onFailure)
{
    DWORD_PTR result = 0;
    // A return of zero means failure or timeout, while a valid answer arrives in result and may
    // itself be zero. Callers choose onFailure so that they can tell the two apart where it
    // matters.
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, crossProcessTimeoutMs, &result)) {
        return onFailure;
    }
    return static_cast<LRESULT>(result);
}

// Serves list boxes and combo boxes alike, because their count, length and text messages take the
// same arguments. A failed count query gives an empty list, and a failed item query ends the list
// at the items read so far.
std::vector<std::string> itemsOf(HWND control, UINT countMessage, UINT lengthMessage, UINT textMessage)
{
    std::vector<std::string> items;
    // The program may change an item between the length and the text query, and the text message
    // has no buffer size: room to spare keeps a grown item from overrunning the buffer.
    std::vector<wchar_t> buffer;
    const LRESULT count = askWindow(control, countMessage, 0, 0, -1);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = askWindow(control, lengthMessage, static_cast<WPARAM>(i), 0, -1);
        if (length < 0) break;
        // An item of 5 characters asks for 5 + 1 + 65536. The buffer only grows and is reused for
        // the following items.
        const std::size_t needed = static_cast<std::size_t>(length) + 1 + itemTextSlack;
        if (buffer.size() < needed) buffer.resize(needed);
        std::fill(buffer.begin(), buffer.end(), L'\0');
        const LRESULT copied = askWindow(control, textMessage, static_cast<WPARAM>(i),
                                         reinterpret_cast<LPARAM>(buffer.data()), -1);
        if (copied < 0) break;
        items.push_back(narrowFromWide(buffer.data(), static_cast<int>(copied)));
    }
    return items;
}

// Deletes the content first and the folder last, because RemoveDirectory accepts only an empty
// folder. The path must end in a backslash, since names are appended to it directly; the recursive
// call adds one.
void removeTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following these two entries would recurse into the folder itself or climb to its
            // parent.
            if (name == "." || name == "..") continue;
            const std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(path + "\\");
            } else {
                // DeleteFile refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        // Closed before the folder is removed, because an open search handle keeps the directory
        // in use.
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

void sendInputs(INPUT* inputs, UINT count) { SendInput(count, inputs, sizeof(INPUT)); }

// These keys share their scan codes with keys of the numeric pad or with the left-hand modifiers.
// The extended flag tells them apart, so without it an arrow key could be taken for a keypad key.
bool isExtendedKey(WORD virtualKey)
{
    switch (virtualKey) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_INSERT: case VK_DELETE: case VK_RMENU: case VK_RCONTROL:
        return true;
    default:
        return false;
    }
}

INPUT keyInput(WORD virtualKey, bool release)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    // The scan code is filled in as well, so a program that looks at it sees what a real keyboard
    // would send.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (release ? KEYEVENTF_KEYUP : 0) | (isExtendedKey(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

INPUT mouseInput(POINT screenPoint, DWORD flags)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute mouse input spans 0 to 65535 across the primary screen, whatever its resolution. At
    // a width of 1920, x = 0 stays 0, x = 960 becomes 32785 and x = 1919 becomes 65535. MulDiv
    // rounds and uses a 64-bit product, so the multiplication does not overflow.
    input.mi.dx = MulDiv(screenPoint.x, absoluteCoordinateRange, width - 1);
    input.mi.dy = MulDiv(screenPoint.y, absoluteCoordinateRange, height - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}

// Sends nothing when the pointer cannot be placed, so no click lands elsewhere. True means the
// clicks were sent, not that the program has handled them; callers wait for the effect.
bool clickTimes(POINT screenPoint, int times)
{
    if (!moveCursorTo(screenPoint)) return false;
    for (int i = 0; i < times; ++i) {
        std::array<INPUT, 2> click{mouseInput(screenPoint, MOUSEEVENTF_LEFTDOWN),
                                   mouseInput(screenPoint, MOUSEEVENTF_LEFTUP)};
        sendInputs(click.data(), static_cast<UINT>(click.size()));
    }
    return true;
}

// Filter and result of one enumeration, passed through the callback's LPARAM. A null title or
// class name matches any window.
struct WindowSearch {
    DWORD processId;
    const char* title;
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK collectProcessWindow(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Returning TRUE continues the enumeration. The process check comes first, which also keeps
    // the text query below from being sent to windows of other programs.
    if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
    if (search.className && windowClassOf(window) != search.className) return TRUE;
    // Compared last, because reading the title sends messages to the program and may wait for
    // their timeout.
    if (search.title && windowText(window) != search.title) return TRUE;
    search.found.push_back(window);
    return TRUE;
}

BOOL CALLBACK collectChild(HWND child, LPARAM parameter)
{
    reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
    return TRUE;
}

}  // namespace

// The condition is tested at least once, even with a timeout of zero, and may run many times, so
// it should only observe. The unsigned subtraction stays right when the tick counter wraps: from
// 0xFFFFFFF0 to 0x10 is 32 ms.
bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        // One last test, since the state may have changed after the previous one.
        if (GetTickCount() - start >= timeoutMs) return condition();
        Sleep(pollIntervalMs);
    }
}

std::string windowsPathOf(std::string_view unixPath)
{
    // A build on Windows itself names its files with a drive letter already.
    const bool hasDrive = unixPath.size() >= 2 && unixPath[1] == ':';
    std::string path = hasDrive ? "" : "Z:";
    for (char c : unixPath) path += (c == '/') ? '\\' : c;
    return path;
}

std::string builtExecutablePath() { return windowsPathOf(VIEWER_EXE_PATH); }

std::string builtAppFolder()
{
    std::string folder = windowsPathOf(VIEWER_APP_DIR);
    // The folder must end in a backslash because file names are appended to it without a
    // separator.
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

// Creates a folder of its own for each object and copies the executable into it, so files the
// program writes beside itself stay apart from other tests. The data files are copied only if the
// fixture asks for them.
AppFolder::AppFolder(Fixture fixture)
{
    // Shared by all folders of this process and raised on each attempt, so two folders made within
    // the same clock tick still get different names.
    static std::atomic<unsigned> counter{0};
    std::array<char, MAX_PATH + 1> temp{};
    GetTempPathA(static_cast<DWORD>(temp.size()), temp.data());
    const std::string base = std::string(temp.data()) + "kdi-e2e-" + std::to_string(GetCurrentProcessId()) + "-";
    // Tries again only when the name is already taken; success or any other error ends the loop.
    do {
        path = base + std::to_string(GetTickCount()) + "-" + std::to_string(counter++) + "\\";
    } while (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
    CopyFileA(builtExecutablePath().c_str(), pathIn(*this, programExeName).c_str(), FALSE);
    if (fixture == Fixture::WithDataFiles) {
        for (const char* name : dataFileNames) copyDataFileIn(*this, name);
    }
}

// A program started from this folder must have ended by now, because Windows does not delete the
// image of a running process. Declaring the ProgramRun after the folder ensures this order.
AppFolder::~AppFolder() { removeTree(path); }

std::string pathIn(const AppFolder& folder, std::string_view name) { return folder.path + std::string(name); }

// Replaces an existing file. Empty input produces an empty file and counts as success; a partly
// written one counts as failure.
bool writeFileIn(const AppFolder& folder, std::string_view name, std::string_view bytes)
{
    HandleGuard file(CreateFileA(pathIn(folder, name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    return WriteFile(file.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

std::optional<std::string> readFileIn(const AppFolder& folder, std::string_view name)
{
    // Sharing for writing lets the file be read while the program still has it open for output.
    HandleGuard file(CreateFileA(pathIn(folder, name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string text;
    std::array<char, 4096> block;
    DWORD got = 0;
    // A read that delivers zero bytes marks the end of the file. An empty file therefore gives an
    // empty string, whereas one that cannot be opened gives no value.
    while (ReadFile(file.handle, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) && got > 0) {
        text.append(block.data(), got);
    }
    return text;
}

bool fileExistsIn(const AppFolder& folder, std::string_view name)
{
    const DWORD attributes = GetFileAttributesA(pathIn(folder, name).c_str());
    // A folder of that name does not count as a file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool removeFileIn(const AppFolder& folder, std::string_view name)
{
    return DeleteFileA(pathIn(folder, name).c_str()) != 0;
}

bool makeFolderIn(const AppFolder& folder, std::string_view name)
{
    return CreateDirectoryA(pathIn(folder, name).c_str(), nullptr) != 0;
}

bool copyDataFileIn(const AppFolder& folder, std::string_view name)
{
    // The source is the application folder configured at build time. An existing copy in the test
    // folder is overwritten.
    const std::string source = builtAppFolder() + std::string(name);
    return CopyFileA(source.c_str(), pathIn(folder, name).c_str(), FALSE) != 0;
}

std::optional<std::string> settingValue(const AppFolder& folder, const char* section, const char* key)
{
    std::array<char, settingBufferSize> value{};
    // The full path is needed, because the profile functions look for a bare file name in the
    // Windows directory. An existing but empty key returns an empty string, an absent one no
    // value.
    GetPrivateProfileStringA(section, key, missingValueMarker, value.data(), static_cast<DWORD>(value.size()),
                             pathIn(folder, settingsFileName).c_str());
    if (std::string_view(value.data()) == missingValueMarker) return std::nullopt;
    return std::string(value.data());
}

// Empty options fall back to the quoted path of the executable and to the test folder. The quotes
// keep a path with spaces together as the first argument.
ProgramRun::ProgramRun(const AppFolder& folder, const LaunchOptions& options)
    : ProgramRun(pathIn(folder, programExeName),
                 options.commandLine.empty() ? "\"" + pathIn(folder, programExeName) + "\"" : options.commandLine,
                 options.currentDirectory.empty() ? folder.path : options.currentDirectory)
{
}

ProgramRun::ProgramRun(const std::string& exePath, const std::string& commandLine, const std::string& currentDirectory)
{
    // CreateProcess takes the command line as a writable, terminated buffer, hence the copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    // A failed start is only recorded here. The destructor, isRunning() and waitForExit() test the
    // flag before they use the process handle.
    started = CreateProcessA(exePath.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             currentDirectory.c_str(), &startup, &process) != 0;
}

ProgramRun::~ProgramRun()
{
    if (!started) return;
    // A program that a failed test left running is ended here.
    if (isRunning(*this)) {
        TerminateProcess(process.hProcess, terminatedExitCode);
        // TerminateProcess returns before the process is gone. Without the wait, the folder
        // destructor could still find the executable in use.
        WaitForSingleObject(process.hProcess, terminateWaitMs);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::optional<DWORD> waitForExit(const ProgramRun& run, DWORD timeoutMs)
{
    // No value means that the program did not start or did not end in time, which keeps both cases
    // apart from an exit code of zero.
    if (!run.started || WaitForSingleObject(run.process.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(run.process.hProcess, &code);
    return code;
}

bool isRunning(const ProgramRun& run)
{
    // A wait of zero only looks at the state: the handle of a process stays unsignalled until it
    // ends.
    return run.started && WaitForSingleObject(run.process.hProcess, 0) == WAIT_TIMEOUT;
}

std::vector<HWND> windowsOf(const ProgramRun& run, const char* title, const char* className)
{
    WindowSearch search{run.process.dwProcessId, title, className, {}};
    // Covers top-level windows that are visible at this moment, in the order EnumWindows delivers
    // them.
    EnumWindows(collectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForWindow(const ProgramRun& run, const char* title, const char* className, DWORD timeoutMs)
{
    HWND found = nullptr;
    waitUntil(
        [&] {
            const std::vector<HWND> windows = windowsOf(run, title, className);
            found = windows.empty() ? nullptr : windows.front();
            // The end of the process also stops the wait, so a program that crashes at start-up
            // does not use up the whole timeout. The result is null in that case.
            return found != nullptr || !isRunning(run);
        },
        timeoutMs);
    return found;
}

HWND waitForMessageBox(const ProgramRun& run, DWORD timeoutMs)
{
    return waitForWindow(run, nullptr, messageBoxClass, timeoutMs);
}

std::string messageBoxText(HWND box)
{
    // The usual identifier of the message text is tried first. If no such control exists, the
    // first static control with any text is taken, which skips an icon without text.
    if (HWND text = GetDlgItem(box, messageTextControlId)) return windowText(text);
    for (HWND child : descendantsOf(box)) {
        if (windowClassOf(child) == "Static" && !windowText(child).empty()) return windowText(child);
    }
    return {};
}

bool pressDialogButton(HWND box, int buttonId, DWORD timeoutMs)
{
    // Posted instead of sent, so the test is not held up while the program handles the click. The
    // parameters are those of a real button notification: identifier in the low word, code in the
    // high word.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, buttonId)));
    // A button that leaves the box open therefore yields false once the time is up.
    return waitForWindowGone(box, timeoutMs);
}

bool waitForWindowGone(HWND window, DWORD timeoutMs)
{
    // Hidden counts as gone, because a program may keep a closed window for later use.
    return waitUntil([window] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

std::string windowText(HWND window)
{
    // Uses the text messages directly because GetWindowText does not fetch the text of a control
    // in another process. A timeout and an empty text both give an empty string.
    const LRESULT length = askWindow(window, WM_GETTEXTLENGTH, 0, 0, 0);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    // The message is told the buffer size, so a text that has grown since the length query is cut
    // off and does not overrun it.
    const LRESULT copied = askWindow(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), 0);
    return narrowFromWide(buffer.data(), static_cast<int>(copied));
}

std::string windowClassOf(HWND window)
{
    std::array<char, 256> name{};
    const int length = GetClassNameA(window, name.data(), static_cast<int>(name.size()));
    // An invalid or null handle yields an empty name, which mouseTargetsOf() relies on when no
    // window holds the capture.
    return std::string(name.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::vector<HWND> descendantsOf(HWND parent)
{
    std::vector<HWND> found;
    // Reaches nested children too, not only direct ones.
    EnumChildWindows(parent, collectChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Returns the first descendant that passes both filters; a null filter accepts anything. The class
// is compared first, which spares text queries to controls of other classes.
HWND findControl(HWND parent, const char* className, const char* text)
{
    for (HWND child : descendantsOf(parent)) {
        if (className && windowClassOf(child) != className) continue;
        if (text && windowText(child) != text) continue;
        return child;
    }
    return nullptr;
}

std::vector<std::string> listBoxItems(HWND listBox)
{
    return itemsOf(listBox, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

std::vector<std::string> comboBoxItems(HWND comboBox)
{
    return itemsOf(comboBox, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

// LB_ERR stands both for no selection and for a query that failed.
int listBoxSelection(HWND listBox) { return static_cast<int>(askWindow(listBox, LB_GETCURSEL, 0, 0, LB_ERR)); }

int comboBoxSelection(HWND comboBox) { return static_cast<int>(askWindow(comboBox, CB_GETCURSEL, 0, 0, CB_ERR)); }

HWND focusedControl(const ProgramRun& run)
{
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the structure size is set.
    info.cbSize = sizeof(info);
    // Asks about the program's first thread, so a focus held by a window of another thread is not
    // seen. Null can also mean that no control has the focus.
    if (!GetGUIThreadInfo(run.process.dwThreadId, &info)) return nullptr;
    return info.hwndFocus;
}

HWND activeWindowOf(const ProgramRun& run)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(run.process.dwThreadId, &info)) return nullptr;
    return info.hwndActive;
}

// Leaves the key held down for the whole desktop until keyUp() is called for it, so the two belong
// together.
void keyDown(WORD virtualKey)
{
    INPUT input = keyInput(virtualKey, false);
    sendInputs(&input, 1);
}

void keyUp(WORD virtualKey)
{
    INPUT input = keyInput(virtualKey, true);
    sendInputs(&input, 1);
}

void pressKey(WORD virtualKey)
{
    // Both events go in one call, so no other input can come between press and release.
    std::array<INPUT, 2> inputs{keyInput(virtualKey, false), keyInput(virtualKey, true)};
    sendInputs(inputs.data(), static_cast<UINT>(inputs.size()));
}

void pressKeyWith(WORD modifier, WORD virtualKey)
{
    // The modifier has to be down before the key arrives and is released last; otherwise the
    // program would see the key alone.
    keyDown(modifier);
    pressKey(virtualKey);
    keyUp(modifier);
}

void typeText(std::string_view text)
{
    for (char c : text) {
        // The low byte is the key and the high byte holds the modifiers: 'C' gives 0x0143, which
        // is key 0x43 with Shift. The answer depends on the keyboard layout, and a character with
        // no key in it is skipped.
        const SHORT scan = VkKeyScanA(c);
        if (scan == -1) continue;
        const WORD virtualKey = LOBYTE(scan);
        if (HIBYTE(scan) & shiftFlag) {
            pressKeyWith(VK_SHIFT, virtualKey);
        } else {
            pressKey(virtualKey);
        }
    }
}

// Places the cursor, then injects a mouse move to the same point so that the move also passes
// through the input stream. The position is read back again because scaling the injected move
// could shift it. Each of the two waits may use the whole timeout.
bool moveCursorTo(POINT screenPoint, DWORD timeoutMs)
{
    if (!placeCursor(screenPoint, timeoutMs)) return false;
    INPUT move = mouseInput(screenPoint, MOUSEEVENTF_MOVE);
    sendInputs(&move, 1);
    return waitUntil([screenPoint] { return cursorReadsBack(screenPoint); }, timeoutMs);
}

POINT centreOf(HWND window)
{
    RECT bounds{};
    GetWindowRect(window, &bounds);
    return POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

bool clickAt(POINT screenPoint) { return clickTimes(screenPoint, 1); }

// The two clicks follow each other without a pause, so they fall within the system's double-click
// time.
bool doubleClickAt(POINT screenPoint) { return clickTimes(screenPoint, 2); }

bool clickWindow(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    // The middle of the client area, in client coordinates: (40, 10) for a button of 80 by 20.
    return clickWindowAt(window, POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2});
}

bool clickWindowAt(HWND window, POINT clientPoint)
{
    ClientToScreen(window, &clientPoint);
    return clickAt(clientPoint);
}

// Clicks again when the effect does not show within attemptMs. This suits only clicks that may be
// repeated, since a slow program can receive more than one. A click that could not be placed uses
// up an attempt too.
bool clickUntil(HWND window, const std::function<bool()>& effect, int attempts, DWORD attemptMs)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (clickWindow(window) && waitUntil(effect, attemptMs)) return true;
    }
    return false;
}

// One line of text for failure messages, telling which window would have received the mouse and
// which one was in front.
std::string mouseTargetsOf(DWORD threadId)
{
    POINT cursor{};
    GetCursorPos(&cursor);
    HWND under = WindowFromPoint(cursor);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(threadId, &thread);
    return "under the cursor: " + windowClassOf(under) + " \"" + windowText(under) + "\"; capture: " +
           windowClassOf(thread.hwndCapture) + " \"" + windowText(thread.hwndCapture) + "\"; active: \"" +
           windowText(thread.hwndActive) + "\"; in front: \"" + windowText(GetForegroundWindow()) + "\"";
}

bool bringToForeground(HWND topLevel, DWORD timeoutMs)
{
    // Returns early so that a window already in front is not clicked needlessly.
    if (GetForegroundWindow() == topLevel) return true;
    RECT frame{};
    GetWindowRect(topLevel, &frame);
    // Halfway across the window and half a caption below its top frame. With a top of 100, a frame
    // of 4 and a caption of 22 this is y = 115. The spot must be on the screen and uncovered.
    const POINT titleBar{(frame.left + frame.right) / 2,
                         frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    // A real click is used because Windows restricts which processes may call SetForegroundWindow
    // with effect. Its result is not needed, as the wait below decides.
    clickAt(titleBar);
    return waitUntil([topLevel] { return GetForegroundWindow() == topLevel; }, timeoutMs);
}

// Returns the pixels row by row from the top left, so pixel (x, y) is at y * width + x. An empty
// area or a failed bitmap gives an empty vector.
std::vector<COLORREF> screenPixels(const RECT& screenArea)
{
    const int width = screenArea.right - screenArea.left;
    const int height = screenArea.bottom - screenArea.top;
    std::vector<COLORREF> pixels;
    if (width <= 0 || height <= 0) return pixels;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, screenArea.left, screenArea.top, SRCCOPY);
        // The bitmap has to be taken out of the device context before it can be deleted further
        // down.
        SelectObject(memory, previous);
        // DIB pixels are 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
        const auto* pixel = static_cast<const DWORD*>(bits);
        pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // Swaps red and blue: pure blue is 0x000000FF in the bitmap and becomes the COLORREF
        // 0x00FF0000.
        for (int i = 0; i < width * height; ++i)
            pixels.push_back(RGB((pixel[i] >> 16) & 0xFF, (pixel[i] >> 8) & 0xFF, pixel[i] & 0xFF));
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    // A context from GetDC is released, while the one created here is deleted.
    ReleaseDC(nullptr, screen);
    return pixels;
}

int pixelsOfColour(const RECT& screenArea, COLORREF colour)
{
    const std::vector<COLORREF> pixels = screenPixels(screenArea);
    // Counts exact matches only; a shade that differs by one does not count.
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

RECT screenRectOfClient(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    // The client rectangle starts at 0, 0, so shifting it by the screen position of that corner
    // gives its screen rectangle.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

bool saveScreenBitmap(const RECT& screenArea, const char* fileName)
{
    const int width = screenArea.right - screenArea.left;
    const int height = screenArea.bottom - screenArea.top;
    const std::vector<COLORREF> pixels = screenPixels(screenArea);
    if (pixels.empty()) return false;

    // A BMP stores its rows from the bottom up, each padded to four bytes.
    const DWORD rowBytes = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    // Zero-filled, which also sets the padding. A width of 710 needs 2130 bytes of colour, rounded
    // up to 2132 a row.
    std::vector<char> rows(rowBytes * static_cast<DWORD>(height));
    for (int y = 0; y < height; ++y) {
        // The top row of the picture goes last: with a height of 473, y = 0 is written to row 472.
        char* row = &rows[static_cast<std::size_t>(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x) {
            const COLORREF colour = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // A 24-bit BMP stores each pixel as blue, green, red.
            row[x * 3] = static_cast<char>(GetBValue(colour));
            row[x * 3 + 1] = static_cast<char>(GetGValue(colour));
            row[x * 3 + 2] = static_cast<char>(GetRValue(colour));
        }
    }
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    // The pixels follow directly after both headers, 14 + 40 = 54 bytes into the file.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rows.size());

    HandleGuard out(CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (out.handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // The order of these writes is the layout of the file. The first one that fails stops the rest
    // and makes the result false.
    return WriteFile(out.handle, &file, sizeof(file), &written, nullptr) &&
           WriteFile(out.handle, &info, sizeof(info), &written, nullptr) &&
           WriteFile(out.handle, rows.data(), static_cast<DWORD>(rows.size()), &written, nullptr);
}

std::optional<std::string> clipboardText()
{
    // The program may hold the clipboard open for a moment.
    if (!waitUntil([] { return OpenClipboard(nullptr) != 0; }, crossProcessTimeoutMs)) return std::nullopt;
    std::optional<std::string> text;
    // Without text on the clipboard the result stays without a value, which differs from an empty
    // text. The handle belongs to the clipboard, so it is not freed here.
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            // Copied while the memory is locked, because the pointer is not valid after unlocking.
            text = std::string(bytes);
            GlobalUnlock(data);
        }
    }
    // Until this call other programs, including the one under test, cannot open the clipboard.
    CloseClipboard();
    return text;
}

bool emptyClipboard()
{
    if (!waitUntil([] { return OpenClipboard(nullptr) != 0; }, crossProcessTimeoutMs)) return false;
    // Kept in a variable so that the clipboard is closed whether or not it could be emptied.
    const bool emptied = EmptyClipboard() != 0;
    CloseClipboard();
    return emptied;
}
