#include <gtest/gtest.h>

#include <string>

#include "tests/robustness/robust_viewer.h"

namespace {

constexpr int copyAttempts = 3;
constexpr const char* heldEventName = "kdi-robustness-clipboard-held";
constexpr const char* releaseEventName = "kdi-robustness-clipboard-release";

// Entries with a lone LF and a value longer than 511 characters, the kind that are easiest to lose
// or cut.
const std::string oddConstants = "ODD\nNAME|1\r\nLONGVALUE|" + std::string(3000, 'v') + "\r\n";

struct KernelHandle {
    HANDLE handle;
    ~KernelHandle() { if (handle) CloseHandle(handle); }
};

bool addEntryWithEnter(HWND copylist, std::size_t itemsAfter)
{
    pressKey(VK_RETURN);
    return waitUntil([&] { return listBoxItems(copylist).size() == itemsAfter; });
}

TEST(HeldClipboard, CopyingWhileAnotherProcessHoldsItChangesNothingAndLosesNothing)
{
    Viewer viewer;
    ASSERT_TRUE(startViewer(viewer, {{"Constants.txt", oddConstants}}));
    HWND copylist = control(viewer.main, idCopylistBox);
    HWND typeAhead = control(viewer.main, idTypeAheadEdit);
    ASSERT_TRUE(waitUntil([&] { return focusedControl(*viewer.run) == typeAhead; }));
    ASSERT_TRUE(addEntryWithEnter(copylist, 1));
    pressKey(VK_DOWN);
    ASSERT_TRUE(waitUntil([&] { return entrySelection(viewer.main) == 1; }));
    ASSERT_TRUE(addEntryWithEnter(copylist, 2));
    const std::vector<std::string> items = listBoxItems(copylist);
    const std::string declarations = "$DEFINE ODD\nNAME 1\r\n$DEFINE LONGVALUE " + std::string(3000, 'v') + "\r\n";

    KernelHandle held{CreateEventA(nullptr, TRUE, FALSE, heldEventName)};
    KernelHandle release{CreateEventA(nullptr, TRUE, FALSE, releaseEventName)};
    ASSERT_TRUE(held.handle && release.handle);
    ProgramRun holder(windowsPathOf(CLIPBOARD_HOLDER_PATH),
                      std::string("clipboard_holder ") + heldEventName + " " + releaseEventName, viewer.app.path);
    ASSERT_TRUE(holder.started);
    ASSERT_EQ(WaitForSingleObject(held.handle, defaultTimeoutMs), WAIT_OBJECT_0);

    const DWORD heldSequence = GetClipboardSequenceNumber();
    HWND copyButton = control(viewer.main, idBtnCopy);
    for (int attempt = 0; attempt < copyAttempts; ++attempt) {
        ASSERT_TRUE(clickWindow(copyButton)) << attempt;
        EXPECT_TRUE(responds(viewer.main)) << attempt;
    }
    // Input is handled in order: once this click has shown, the copy clicks have been handled too,
    // while the clipboard was still held.
    ASSERT_TRUE(showCategory(viewer, Category::Types, entryCountOf(plainTypes)));
    EXPECT_EQ(GetClipboardSequenceNumber(), heldSequence);
    EXPECT_EQ(listBoxItems(copylist), items);

    SetEvent(release.handle);
    EXPECT_EQ(waitForExit(holder), std::optional<DWORD>(0));
    // Under load Wine now and then loses a click; copying the same text twice is harmless.
    EXPECT_TRUE(clickUntil(
        copyButton, [&] { return clipboardText() == std::optional<std::string>(declarations); }, copyAttempts,
        defaultTimeoutMs / copyAttempts))
        << clipboardText().value_or("<no text>").substr(0, 100);
    EXPECT_TRUE(closesCleanly(viewer));
}

}  // namespace
