#pragma once
// A viewer run on hand-made files, and the checks that it still works and shows what its files say.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "tests/app/viewer_window.h"
#include "tests/driver/driver.h"

using NamedFiles = std::vector<std::pair<std::string, std::string>>;

// Small, well-formed data files; a test replaces the ones it spoils.
extern const char* const plainConstants;
extern const char* const plainTypes;
extern const char* const plainApis;

// A case's description as a test name: its letters and digits.
std::string testNameOf(const char* what);

// The same bytes on every run: a fault found once is found again.
std::string pseudoRandomBytes(std::size_t size, std::uint32_t seed);

struct Viewer {
    AppFolder app;
    std::unique_ptr<ProgramRun> run;
    HWND main = nullptr;
};

bool writePlainDataFiles(const AppFolder& app);
// Writes the plain data files, then files (which may replace them), starts the program and waits
// for its main window, idle; false when it does not appear.
bool startViewer(Viewer& viewer, const NamedFiles& files = {});
// The same in a given folder with a launch of its own.
bool startViewerIn(Viewer& viewer, const LaunchOptions& options);

// The counter label and the preview as the program shows them now.
std::string counterOf(HWND main);
std::string expectedCounter(Category category, std::int32_t count);
// What the program must show for a data file's bytes, worked out from the file itself.
std::int32_t entryCountOf(std::string_view fileText);
// The preview of entry index: its declaration as far as a text control can hold it (up to the first
// NUL), with every kind of line end written as CR.
std::string expectedPreview(Category category, std::string_view fileText, std::int32_t index);
std::string shownPreview(HWND main);

// Brings the main window to the front, clicks a category button and waits until the counter names
// count entries; a failure says what lay under the cursor and what was in front.
::testing::AssertionResult showCategory(Viewer& viewer, Category category, std::int32_t count);
// Puts the selection on the last entry with End in the list, as a user would.
bool selectLastEntry(Viewer& viewer, std::int32_t count);
// Answers a message within a short time: not hung.
bool responds(HWND window);
// The keyword colour of the preview.
constexpr COLORREF keywordBlue = RGB(0, 0, 255);
// Closes the main window as the close box does; true when the process ends with code 0.
bool closesCleanly(Viewer& viewer);
