#pragma once
// A running viewer over small data files, with the handles of the controls that the copylist,
// search and settings tests work with, found from outside as a user sees them.

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/viewer_window.h"
#include "tests/driver/driver.h"

// Small data files: every test knows each entry and its exact declaration.
extern const char* const testConstants;
extern const char* const testTypes;
extern const char* const testApis;

struct ViewerSession {
    AppFolder app;
    std::unique_ptr<ProgramRun> run;
    HWND mainForm = nullptr;
    HWND typeAheadEdit = nullptr;
    HWND copylistBox = nullptr;
    HWND settingsButton = nullptr;
    HWND aboutButton = nullptr;
};

// Writes the test data files (and any extra files) into a fresh folder, starts the viewer there and
// brings its main window to the front; false when the window does not appear.
bool startViewer(ViewerSession& session, const std::vector<std::pair<std::string, std::string>>& extraFiles = {});
// Copies the shipped language files from the build's application folder.
bool copyShippedLanguages(const AppFolder& app);

// A visible descendant of parent with the class and, unless null, the text.
HWND visibleControl(HWND parent, const char* className, const char* text = nullptr);
// A push button whose caption is text, with or without the "> ... <" of the current category.
HWND buttonCaptioned(HWND parent, const std::string& text);
// Waits for the button and clicks it; false when it never shows.
bool clickButton(HWND parent, const std::string& text);

// Clicks into edit, erases it, types text and presses Enter once the box shows it; false when a
// step does not take effect.
bool enterText(const ViewerSession& session, HWND edit, const std::string& text);
// Types the start of an entry's name into the type-ahead box and adds the entry with Enter.
bool addByTypeAhead(ViewerSession& session, const std::string& prefix);
// Backspace in the focused edit box until it is empty.
bool eraseText(HWND edit);
// Waits until the list box holds exactly items.
bool waitForItems(HWND listBox, const std::vector<std::string>& items);
// The client point in the middle of row index (the list is scrolled to the top).
POINT rowPoint(HWND listBox, int index);
// Clicks Copy to clipboard and waits until the clipboard holds expected.
bool copyAndExpect(ViewerSession& session, const std::string& expected);
// Puts text on the clipboard from the test process.
bool putOnClipboard(const std::string& text);
// A window of the program that may be hidden (FindWindow sees hidden ones too).
HWND programWindow(const char* title);

// The settings window with the controls the tests use.
struct SettingsWindow {
    HWND form = nullptr;
    HWND check = nullptr;
    HWND languages = nullptr;
};

// A settings file that names the language.
std::string settingsFileWith(const std::string& language, int saveWindowPos = 0);
// Clicks the settings icon button and waits for the window with that title, the focus on its check box.
bool openSettingsWindow(ViewerSession& session, SettingsWindow& settings, const char* title = "Settings");
// Picks a language as the drop-down list would.
void chooseLanguage(const SettingsWindow& settings, const std::string& language);
// Clicks the button with that caption and waits until the window is hidden.
::testing::AssertionResult pressIn(const SettingsWindow& settings, const char* caption);
// Hovers the mouse over button and reads the tool tip that comes up.
std::string toolTipOf(const ViewerSession& session, HWND button);
