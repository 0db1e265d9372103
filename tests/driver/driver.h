#pragma once
// Drives the real KivDAZIvudaz.exe from outside, as a user would, for end-to-end tests run under
// Wine (the test and the program share one prefix). A typical test:
//
//     AppFolder app;                                   // temp folder: exe + the three data files
//     writeFileIn(app, "German.lng", "BTNAPI=&Funktionen\r\n");
//     ProgramRun run(app);                             // starts the program in that folder
//     HWND main = waitForWindow(run, "Kiv DAZ Ivudaz V1.6");
//     ASSERT_NE(main, nullptr);
//     bringToForeground(main);
//     pressKeyWith(VK_MENU, 'A');                      // input through the program's own loop
//     PostMessageA(main, WM_CLOSE, 0, 0);
//     EXPECT_EQ(waitForExit(run), std::optional<DWORD>(0));
//     EXPECT_EQ(settingValue(app, "Window", "SaveWindowPos"), "0");
//
// Every wait polls every few milliseconds up to its timeout and returns as soon as the condition
// holds, so generous timeouts cost nothing when things work. Paths are Windows paths.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr DWORD defaultTimeoutMs = 20000;
constexpr DWORD pollIntervalMs = 5;

constexpr const char* programExeName = "KivDAZIvudaz.exe";
constexpr const char* settingsFileName = "KivDAZIvudaz.ini";
constexpr const char* messageBoxClass = "#32770";

// Calls condition until it returns true (true) or timeoutMs have passed (false).
bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs = defaultTimeoutMs);

// "Z:" + the path with backslashes: where Wine shows a Unix path (a path with a drive letter, of a
// build on Windows, only gets the backslashes).
std::string windowsPathOf(std::string_view unixPath);
// The executable as it ships (stripped, in the application folder) and the application folder
// (trailing backslash) of this build tree.
std::string builtExecutablePath();
std::string builtAppFolder();

enum class Fixture { ExecutableOnly, WithDataFiles };

// A new folder of its own under the temp folder, holding a copy of the built executable and,
// unless asked otherwise, of the three data files; removed with all its contents at scope end.
struct AppFolder {
    std::string path;  // ends with a backslash
    explicit AppFolder(Fixture fixture = Fixture::WithDataFiles);
    ~AppFolder();
    AppFolder(const AppFolder&) = delete;
    AppFolder& operator=(const AppFolder&) = delete;
};

std::string pathIn(const AppFolder& folder, std::string_view name);
// Writes bytes exactly as given (use "\r\n" for the program's line ends).
bool writeFileIn(const AppFolder& folder, std::string_view name, std::string_view bytes);
// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readFileIn(const AppFolder& folder, std::string_view name);
bool fileExistsIn(const AppFolder& folder, std::string_view name);  // a file, not a folder
bool removeFileIn(const AppFolder& folder, std::string_view name);
bool makeFolderIn(const AppFolder& folder, std::string_view name);
// A data file from the build's application folder ("Constants.txt" ...).
bool copyDataFileIn(const AppFolder& folder, std::string_view name);

// The settings file's value, read as the program reads it; nullopt when the key is missing.
std::optional<std::string> settingValue(const AppFolder& folder, const char* section, const char* key);

struct LaunchOptions {
    std::string commandLine;       // empty: the quoted path of the folder's executable
    std::string currentDirectory;  // empty: the folder itself
};

// One run of a program. The destructor ends a process that is still running (a failed test), so
// no run outlives its test.
struct ProgramRun {
    PROCESS_INFORMATION process{};
    bool started = false;
    explicit ProgramRun(const AppFolder& folder, const LaunchOptions& options = {});
    // Any executable (a helper of the test tree), started with commandLine in currentDirectory.
    ProgramRun(const std::string& exePath, const std::string& commandLine, const std::string& currentDirectory);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
};

// The exit code once the process has ended, or nullopt at the timeout.
std::optional<DWORD> waitForExit(const ProgramRun& run, DWORD timeoutMs = defaultTimeoutMs);
bool isRunning(const ProgramRun& run);

// Visible top-level windows of the run's process, in z-order. A null title or class matches any;
// otherwise the match is exact.
std::vector<HWND> windowsOf(const ProgramRun& run, const char* title = nullptr, const char* className = nullptr);
HWND waitForWindow(const ProgramRun& run, const char* title, const char* className = nullptr,
                   DWORD timeoutMs = defaultTimeoutMs);
// The first message box of the process (a visible "#32770" window).
HWND waitForMessageBox(const ProgramRun& run, DWORD timeoutMs = defaultTimeoutMs);
// The message text of a message box (its caption is windowText(box)).
std::string messageBoxText(HWND box);
// Presses a button of a message box or dialog (IDOK, IDCANCEL ...) by posting its click, and
// waits until the box is gone; false when it stays.
bool pressDialogButton(HWND box, int buttonId = IDOK, DWORD timeoutMs = defaultTimeoutMs);
bool waitForWindowGone(HWND window, DWORD timeoutMs = defaultTimeoutMs);

// Text and class of any window of any process (WM_GETTEXT asked in the wide form and converted
// to the ANSI code page, which is what the program stores).
std::string windowText(HWND window);
std::string windowClassOf(HWND window);
// Descendant windows in tree order; the first that has the class (null: any) and text (null: any).
std::vector<HWND> descendantsOf(HWND parent);
HWND findControl(HWND parent, const char* className, const char* text = nullptr);

// Items of a list box or a combo box of another process (asked in the wide form: across processes
// Wine answers the ANSI messages in UTF-16).
std::vector<std::string> listBoxItems(HWND listBox);
std::vector<std::string> comboBoxItems(HWND comboBox);
int listBoxSelection(HWND listBox);    // LB_GETCURSEL, -1 none
int comboBoxSelection(HWND comboBox);  // CB_GETCURSEL, -1 none

// The keyboard focus and the active window of the run's GUI thread (null when it has none).
HWND focusedControl(const ProgramRun& run);
HWND activeWindowOf(const ProgramRun& run);

// Real keyboard input (SendInput) to whatever window has the focus. One call is one batch that the
// system delivers at once; pressKeyWith puts the modifier's press and release into calls of their
// own, so that a program reading GetAsyncKeyState sees the modifier held.
void keyDown(WORD virtualKey);
void keyUp(WORD virtualKey);
void pressKey(WORD virtualKey);
void pressKeyWith(WORD modifier, WORD virtualKey);
// Types printable ASCII text key by key (Shift where the layout needs it).
void typeText(std::string_view text);

// Puts the cursor at a screen point and waits until GetCursorPos reads it back (under Wine a move
// reaches the system asynchronously, and one that the display refuses is undone), then sends a
// real move there so that the window under it hears of it; false when the cursor does not stay.
bool moveCursorTo(POINT screenPoint, DWORD timeoutMs = defaultTimeoutMs);
// The centre of a window in screen coordinates.
POINT centreOf(HWND window);

// Real mouse input at screen coordinates: the cursor is moved there first (moveCursorTo), so a
// control that reads the cursor position when the button goes up finds it inside; false when the
// cursor could not be put there.
bool clickAt(POINT screenPoint);
bool doubleClickAt(POINT screenPoint);
// Clicks the centre of a window, or a point given in its client coordinates.
bool clickWindow(HWND window);
bool clickWindowAt(HWND window, POINT clientPoint);
// Clicks the centre of a window until effect holds, waiting attemptMs after each click: under load
// Wine now and then loses a real click, and a user whose click did nothing clicks again. Only for
// clicks that may safely land twice. False when no click had the effect.
bool clickUntil(HWND window, const std::function<bool()>& effect, int attempts, DWORD attemptMs);
// Where the mouse input of a program's GUI thread goes now (the window under the cursor, the
// capture, the active and the foreground window), for the message of a click that had no effect.
std::string mouseTargetsOf(DWORD threadId);
// Clicks the middle of a top-level window's title bar, as a user brings a window to the front
// (after an ownerless message box closes, SetForegroundWindow alone may not do it under Wine),
// and waits until it is the foreground window.
bool bringToForeground(HWND topLevel, DWORD timeoutMs = defaultTimeoutMs);

// What the screen shows in screenArea, row by row from the top, as COLORREFs; empty for an empty area.
std::vector<COLORREF> screenPixels(const RECT& screenArea);
// How many pixels of screenArea have exactly this colour.
int pixelsOfColour(const RECT& screenArea, COLORREF colour);
// The client area of a window in screen coordinates.
RECT screenRectOfClient(HWND window);
// Saves what the screen shows in screenArea as a 24-bit BMP file.
bool saveScreenBitmap(const RECT& screenArea, const char* fileName);

// The clipboard's CF_TEXT, or nullopt when it holds none.
std::optional<std::string> clipboardText();
bool emptyClipboard();
