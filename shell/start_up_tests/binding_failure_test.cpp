/*
 * Runs a separate probe program for each case and watches it from outside, because the failures
 * show a message box and end their process. runProbe starts the probe, reads the box, presses OK
 * and returns the exit code, which the first test compares with a table. The second test expects
 * the probe to finish by itself.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/driver/driver.h"

namespace {

// Passed to the wait for the box and again to the wait for the exit, so it limits each wait and
// not the whole run.
constexpr DWORD probeTimeoutMs = 20000;

struct FailureCase {
    const char* argument;
    const char* text;
    DWORD exitCode;
};

std::optional<DWORD> runProbe(const char* argument, std::string& boxText, std::string& boxCaption, int& buttons)
{
    const std::string probe = windowsPathOf(BINDING_PROBE_PATH);
    ProgramRun run(probe, "\"" + probe + "\" " + argument, builtAppFolder());
    EXPECT_TRUE(run.started);
    HWND box = waitForMessageBox(run, probeTimeoutMs);
    // Without a box the output arguments keep the caller's values: buttons stays -1 and the
    // comparisons fail.
    if (box) {
        boxText = messageBoxText(box);
        boxCaption = windowText(box);
        buttons = 0;
        for (HWND child : descendantsOf(box)) buttons += windowClassOf(child) == "Button" ? 1 : 0;
        EXPECT_TRUE(pressDialogButton(box, IDOK));
    }
    return waitForExit(run, probeTimeoutMs);
}

TEST(BindingFailure, ShowsItsMessageAndEndsWithItsExitCode)
{
    // The probe would return 99 if a failing call came back to it, so the 0 of the checked cases
    // shows that the process ended inside bindChecked.
    const FailureCase cases[] = {
        {"checked-function", "Function: NoSuchFunction\r\nDLL: user32\r\n\r\nFunction not found !", 0},
        {"checked-library", "Function: CharUpperA\r\nDLL: nosuchlibrary\r\n\r\nDLL not found !", 0},
        {"fatal-library", "Library not found  kernel32.dll", 1},
        {"fatal-function", "Function not found GetPrivateProfileIntA", 2},
        {"fatal-memory", "Insufficient memory", 3},
        {"fatal-index", "Array index error  ", 4},
    };
    for (const FailureCase& c : cases) {
        std::string text, boxCaption;
        int buttons = -1;
        EXPECT_EQ(runProbe(c.argument, text, boxCaption, buttons), std::optional<DWORD>(c.exitCode)) << c.argument;
        EXPECT_EQ(text, c.text) << c.argument;
        EXPECT_EQ(boxCaption, "KivDAZIvudaz") << c.argument;
        EXPECT_EQ(buttons, 1) << c.argument;
    }
}

TEST(BindingSuccess, ReturnsTheAddressWithoutAMessage)
{
    for (const char* argument : {"checked-present", "unchecked-missing", "settings-group"}) {
        const std::string probe = windowsPathOf(BINDING_PROBE_PATH);
        ProgramRun run(probe, "\"" + probe + "\" " + argument, builtAppFolder());
        // Nothing presses a button here, so a message box would keep the probe from returning its
        // 7 in time.
        EXPECT_EQ(waitForExit(run, probeTimeoutMs), std::optional<DWORD>(7)) << argument;
    }
}

}  // namespace
