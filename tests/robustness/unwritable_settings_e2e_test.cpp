#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/robustness/robust_viewer.h"

namespace {

constexpr const char* savedSettings =
    "[Window]\r\nSaveWindowPos=1\r\nWindowLeftPos=100\r\nWindowTopPos=80\r\n[Language]\r\nActLanguage=English\r\n";
constexpr std::size_t settingsPathLimit = 511;
constexpr std::size_t folderNameLength = 60;
constexpr std::size_t longFolderLength = 560;

std::wstring widened(const std::string& text)
{
    std::wstring wide;
    for (char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

// The form of a path that the wide file functions take at any length.
std::wstring longPath(const std::string& path) { return L"\\\\?\\" + widened(path); }

// The folder test's own clean-up can not reach paths of this length.
void removeLongTree(const std::string& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((longPath(folder) + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            std::string narrow;
            for (wchar_t c : name) narrow += static_cast<char>(c);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeLongTree(folder + narrow + "\\");
            } else {
                DeleteFileW(longPath(folder + narrow).c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(longPath(folder).c_str());
}

// The plain files of a folder, sorted.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((longPath(folder) + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::string narrow;
        for (const wchar_t* c = found.cFileName; *c; ++c) narrow += *c < 0x80 ? static_cast<char>(*c) : '?';
        names.push_back(narrow);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

struct KernelHandle {
    HANDLE handle;
    ~KernelHandle() { if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle); }
};

// Moves the window as a user's drag does and closes it: the exit wants to write the new position.
void moveAndClose(Viewer& viewer)
{
    SetWindowPos(viewer.main, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(showCategory(viewer, Category::Api, entryCountOf(plainApis)));
    EXPECT_TRUE(closesCleanly(viewer));
}

// Another program has the file open without write sharing: every write fails, and the program
// goes on with what it read.
TEST(UnwritableSettings, AFileHeldByAnotherProgramLosesTheChangesSilently)
{
    Viewer viewer;
    ASSERT_TRUE(writeFileIn(viewer.app, settingsFileName, savedSettings));
    KernelHandle held{CreateFileA(pathIn(viewer.app, settingsFileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    ASSERT_NE(held.handle, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(startViewer(viewer));
    RECT bounds{};
    GetWindowRect(viewer.main, &bounds);
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.top, 80);
    moveAndClose(viewer);
    EXPECT_EQ(readFileIn(viewer.app, settingsFileName), std::optional<std::string>(savedSettings));
}

// A folder where the file should be: nothing can be read or written, the defaults are in force.
TEST(UnwritableSettings, AFolderInPlaceOfTheFileLeavesTheDefaults)
{
    Viewer viewer;
    ASSERT_TRUE(makeFolderIn(viewer.app, settingsFileName));
    ASSERT_TRUE(startViewer(viewer));
    RECT bounds{};
    GetWindowRect(viewer.main, &bounds);
    EXPECT_EQ(bounds.left, (GetSystemMetrics(SM_CXSCREEN) - (bounds.right - bounds.left)) / 2);
    EXPECT_EQ(windowText(control(viewer.main, idBtnCopy)), "&Copy to clipboard");
    moveAndClose(viewer);
    EXPECT_FALSE(fileExistsIn(viewer.app, settingsFileName));
}

// Read-only attributes on the file and on the folder. Wine keeps them as permission bits, which a
// test run as the superuser writes through; the program must go on either way.
TEST(UnwritableSettings, AReadOnlyFileAndFolderDoNotStopTheProgram)
{
    Viewer viewer;
    ASSERT_TRUE(writeFileIn(viewer.app, settingsFileName, savedSettings));
    ASSERT_TRUE(writePlainDataFiles(viewer.app));
    const std::string folder = viewer.app.path.substr(0, viewer.app.path.size() - 1);
    ASSERT_TRUE(SetFileAttributesA(pathIn(viewer.app, settingsFileName).c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_READONLY));
    const bool started = startViewerIn(viewer, {});
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(started);
    RECT bounds{};
    GetWindowRect(viewer.main, &bounds);
    EXPECT_EQ(bounds.left, 100);
    moveAndClose(viewer);
    EXPECT_TRUE(fileExistsIn(viewer.app, settingsFileName));
}

// The program's folder as its command line names it, longer than a settings path may be: the data
// files cannot be reached with such a path, the program says so and ends, and nothing is written
// where the cut path would lead.
TEST(LongProgramFolder, AFolderPathOver511CharactersEndsWithTheDataFileMessage)
{
    AppFolder app;
    struct LongTree {
        std::string top;
        ~LongTree() { removeLongTree(top); }
    } tree{app.path + std::string(folderNameLength, 'p') + "\\"};
    std::string folder = app.path;
    while (folder.size() < longFolderLength) {
        folder += std::string(folderNameLength, 'p') + "\\";
        ASSERT_TRUE(CreateDirectoryW(longPath(folder).c_str(), nullptr));
    }
    for (const char* name : {programExeName, "Constants.txt", "Types.txt", "Apis.txt"}) {
        ASSERT_TRUE(CopyFileW(widened(pathIn(app, name)).c_str(), longPath(folder + name).c_str(), FALSE)) << name;
    }
    const std::string settingsPath = (folder + settingsFileName).substr(0, settingsPathLimit);
    ASSERT_GT(folder.size(), settingsPathLimit);

    // The executable is started from the short folder; the program knows its folder only from the
    // command line.
    ProgramRun run(pathIn(app, programExeName), "\"" + folder + programExeName + "\"", app.path);
    HWND box = waitForMessageBox(run);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(messageBoxText(box), "          Data file 'Constants.txt' not found          ");
    ASSERT_TRUE(pressDialogButton(box));
    EXPECT_EQ(waitForExit(run), std::optional<DWORD>(0));
    EXPECT_EQ(GetFileAttributesW(longPath(settingsPath).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(longPath(folder + settingsFileName).c_str()), INVALID_FILE_ATTRIBUTES);
    // Nor in the current folder, where a path the system cannot take may end up.
    EXPECT_EQ(filesIn(app.path), (std::vector<std::string>{"Apis.txt", "Constants.txt", programExeName, "Types.txt"}));
}

}  // namespace
