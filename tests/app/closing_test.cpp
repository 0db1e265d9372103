/*
 * Runs the program once for each pairing of three ways to close it and two SaveWindowPos values,
 * then checks its exit code and the settings it leaves. Each round has its own folder and process.
 * Closing uses real keyboard and mouse input, which goes to the window in front, so the window
 * must be in the foreground with its focus settled first. The settings are compared after the
 * process has ended.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/app/viewer_window.h"
#include "tests/driver/driver.h"

namespace {

enum class CloseBy { Escape, AltF4, CloseBox };

// A point of the title bar's close box, found by asking the window what lies under the pointer.
std::optional<POINT> closeBoxPoint(HWND main)
{
    RECT bounds{};
    GetWindowRect(main, &bounds);
    // Scans rows downwards and each row from right to left, so the first hit is in the top right
    // corner of the box. The returned point lies three pixels further in: a hit at (700, 35) gives
    // (697, 38).
    for (int y = bounds.top; y < bounds.top + 40; ++y) {
        for (int x = bounds.right - 1; x > bounds.right - 60; --x) {
            const LPARAM point = MAKELPARAM(static_cast<short>(x), static_cast<short>(y));
            if (SendMessageA(main, WM_NCHITTEST, 0, point) == HTCLOSE) return POINT{x - 3, y + 3};
        }
    }
    return std::nullopt;
}

void closeMainWindow(HWND main, CloseBy how)
{
    switch (how) {
    case CloseBy::Escape:
        pressKey(VK_ESCAPE);
        break;
    case CloseBy::AltF4:
        pressKeyWith(VK_MENU, VK_F4);
        break;
    case CloseBy::CloseBox:
        if (const std::optional<POINT> point = closeBoxPoint(main)) {
            clickAt(*point);
        } else {
            ADD_FAILURE() << "no close box on the title bar";
        }
        break;
    }
}

const char* nameOf(CloseBy how)
{
    switch (how) {
    case CloseBy::Escape: return "Escape";
    case CloseBy::AltF4: return "Alt+F4";
    case CloseBy::CloseBox: return "close box";
    }
    return "";
}

TEST(Closing, EveryWayOfClosingEndsWithCodeZeroAndWritesTheWindowSettings)
{
    for (CloseBy how : {CloseBy::Escape, CloseBy::AltF4, CloseBy::CloseBox}) {
        for (int savePosition : {0, 1}) {
            SCOPED_TRACE(std::string(nameOf(how)) + ", SaveWindowPos=" + std::to_string(savePosition));
            AppFolder app;
            // The stored 40 and 30 differ from both expected outcomes, so a file left untouched
            // fails for either value of SaveWindowPos.
            ASSERT_TRUE(writeFileIn(app, settingsFileName,
                                    "[Window]\r\nSaveWindowPos=" + std::to_string(savePosition) +
                                        "\r\nWindowLeftPos=40\r\nWindowTopPos=30\r\n[Language]\r\nActLanguage=English\r\n"));
            ProgramRun run(app);
            HWND main = startedMainWindow(run);
            ASSERT_NE(main, nullptr);
            ASSERT_TRUE(bringToForeground(main));
            // Moved as a user drags it, so the written position is the window's, not the old one.
            SetWindowPos(main, nullptr, 57, 61, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            // A key pressed before the focus has settled could miss the window.
            ASSERT_TRUE(waitUntil([&] { return focusedControl(run) == control(main, idTypeAheadEdit); }));
            closeMainWindow(main, how);
            EXPECT_EQ(waitForExit(run), std::optional<DWORD>(0));
            EXPECT_EQ(settingValue(app, "Window", "SaveWindowPos"), std::to_string(savePosition));
            // With saving on, the moved position 57, 61 is expected. With it off, the old numbers
            // must be replaced by zeros.
            EXPECT_EQ(settingValue(app, "Window", "WindowLeftPos"), savePosition ? "57" : "0");
            EXPECT_EQ(settingValue(app, "Window", "WindowTopPos"), savePosition ? "61" : "0");
        }
    }
}

}  // namespace
