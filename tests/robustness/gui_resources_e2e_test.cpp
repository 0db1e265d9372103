#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/robustness/gui_objects.h"
#include "tests/robustness/robust_viewer.h"

namespace {

constexpr int bigListEntries = 100000;
// Enough of each use that one object kept per page, switch or round would be far above the drift.
constexpr int pagesDown = 400;
constexpr int categorySwitches = 300;
constexpr int windowRounds = 100;
static_assert(categorySwitches % 3 == 0, "the switches end on the API's, as they began");
// What may come and go between two counts without growing with use: a caret, a cached brush.
constexpr int allowedDrift = 8;
constexpr DWORD windowWaitMs = 10000;

std::string bigApiFile()
{
    std::string text;
    for (int i = 0; i < bigListEntries; ++i) {
        text += "Function" + std::to_string(i) + "|user32,A,hWnd.l,lpText.l,lpCaption.l,uType.l\r\n";
    }
    return text;
}

HWND hiddenForm(const char* title) { return FindWindowA("KivDAZIvudazForm", title); }

void click(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }

// An icon button acts only when the pointer is over it when it is released, as a real click leaves
// it: the cursor is put there and read back first.
bool clickIconButton(HWND button)
{
    if (!moveCursorTo(centreOf(button))) return false;
    click(button);
    return true;
}

// Down the list a page at a time, with the key the type-ahead box hands on to the list, then to its
// last entry.
bool pageThroughList(Viewer& viewer)
{
    HWND list = control(viewer.main, idEntryList);
    SendMessageA(list, WM_KEYDOWN, VK_HOME, 0);
    for (int page = 0; page < pagesDown; ++page) SendMessageA(list, WM_KEYDOWN, VK_NEXT, 0);
    const int paged = entrySelection(viewer.main);
    SendMessageA(list, WM_KEYDOWN, VK_END, 0);
    return paged >= pagesDown && entrySelection(viewer.main) == bigListEntries - 1;
}

// The search window, the settings window and the About box through their buttons, and closed again.
bool openAndCloseEveryWindow(Viewer& viewer)
{
    HWND main = viewer.main;
    HWND search = hiddenForm("Search");
    HWND settings = hiddenForm("Settings");
    if (!search || !settings) return false;

    click(control(main, idBtnSearch));
    if (!IsWindowVisible(search)) return false;
    SendMessageA(search, WM_CLOSE, 0, 0);
    if (IsWindowVisible(search)) return false;

    if (!clickIconButton(control(main, idSettingsButton)) || !IsWindowVisible(settings)) return false;
    HWND cancel = findControl(settings, "Button", "&Cancel");
    if (!cancel) return false;
    click(cancel);
    if (IsWindowVisible(settings)) return false;

    // The About box runs a loop of its own: the click must not wait for it.
    HWND aboutButton = control(main, idAboutButton);
    if (!moveCursorTo(centreOf(aboutButton))) return false;
    PostMessageA(aboutButton, BM_CLICK, 0, 0);
    HWND about = waitForMessageBox(*viewer.run, windowWaitMs);
    // Hidden first, destroyed a moment later: only a destroyed box is gone from the counts.
    return about && pressDialogButton(about, IDOK, windowWaitMs) &&
           waitUntil([about] { return !IsWindow(about); }, windowWaitMs) &&
           waitUntil([&] { return IsWindowEnabled(main) != 0; });
}

void print(const char* when, const GuiObjectCounts& counts)
{
    std::printf("%-34s GDI objects %6d   windows %4d   GetGuiResources GDI %s user %s\n", when,
                counts.gdiHandles.value_or(-1), counts.windows,
                counts.systemGdi ? std::to_string(*counts.systemGdi).c_str() : "n/a",
                counts.systemUser ? std::to_string(*counts.systemUser).c_str() : "n/a");
}

void expectNoGrowth(const GuiObjectCounts& before, const GuiObjectCounts& after)
{
    ASSERT_TRUE(before.gdiHandles && after.gdiHandles);
    EXPECT_LE(*after.gdiHandles, *before.gdiHandles + allowedDrift);
    EXPECT_EQ(after.windows, before.windows);
    if (before.systemGdi && after.systemGdi) {
        EXPECT_LE(*after.systemGdi, *before.systemGdi + allowedDrift);
    }
    if (before.systemUser && after.systemUser) {
        EXPECT_LE(*after.systemUser, *before.systemUser + allowedDrift);
    }
}

// One program run: the counts after a first use of everything, then after much more.
TEST(GuiResources, NoGdiOrUserObjectGrowsWithUse)
{
    Viewer viewer;
    ASSERT_TRUE(startViewer(viewer, {{"Apis.txt", bigApiFile()}}));
    HANDLE process = viewer.run->process.hProcess;
    const DWORD processId = viewer.run->process.dwProcessId;
    print("at start", guiObjectsOf(process, processId));

    ASSERT_TRUE(openAndCloseEveryWindow(viewer));
    ASSERT_TRUE(showCategory(viewer, Category::Api, bigListEntries));
    ASSERT_TRUE(showCategory(viewer, Category::Const, entryCountOf(plainConstants)));
    ASSERT_TRUE(showCategory(viewer, Category::Types, entryCountOf(plainTypes)));
    ASSERT_TRUE(showCategory(viewer, Category::Api, bigListEntries));
    const GuiObjectCounts warm = guiObjectsOf(process, processId);
    print("after a first use of everything", warm);

    ASSERT_TRUE(pageThroughList(viewer));
    const GuiObjectCounts paged = guiObjectsOf(process, processId);
    print("after 400 pages down and End", paged);

    const int categoryButtons[] = {idBtnConst, idBtnTypes, idBtnApi};
    for (int i = 0; i < categorySwitches; ++i) click(control(viewer.main, categoryButtons[i % 3]));
    EXPECT_EQ(counterOf(viewer.main), expectedCounter(Category::Api, bigListEntries));
    const GuiObjectCounts switched = guiObjectsOf(process, processId);
    print("after 300 category switches", switched);

    for (int i = 0; i < windowRounds; ++i) ASSERT_TRUE(openAndCloseEveryWindow(viewer)) << "round " << i;
    const GuiObjectCounts opened = guiObjectsOf(process, processId);
    print("after opening every window 100x", opened);

    expectNoGrowth(warm, paged);
    expectNoGrowth(warm, switched);
    expectNoGrowth(warm, opened);
    EXPECT_TRUE(responds(viewer.main));
    EXPECT_TRUE(closesCleanly(viewer));
}

}  // namespace
