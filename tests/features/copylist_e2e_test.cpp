#include <gtest/gtest.h>

#include "tests/features/viewer_session.h"

namespace {

constexpr int typesClickAttempts = 3;
constexpr DWORD typesClickEffectMs = 5000;

// Every declaration ends with its own "\r\n", so the expected export of several entries is their
// plain concatenation in list order.
const std::string wmUserDeclaration = "$DEFINE WM_USER &H400\r\n";
const std::string maxPathDeclaration = "$DEFINE MAX_PATH 260\r\n";
const std::string rectDeclaration =
    "TYPE RECT\r\n"
    "  Left AS LONG\r\n"
    "  Top AS LONG\r\n"
    "  Right AS LONG\r\n"
    "  Bottom AS LONG\r\n"
    "END TYPE\r\n";
const std::string messageBoxDeclaration =
    "DECLARE FUNCTION MessageBox LIB \"user32\" ALIAS \"MessageBoxA\" _\r\n"
    "       (hWnd AS LONG, _\r\n"
    "        lpText AS LONG, _\r\n"
    "        lpCaption AS LONG, _\r\n"
    "        uType AS LONG) AS LONG\r\n";

// One entry of each category, each added while its own category was shown.
bool collectThreeCategories(ViewerSession& session)
{
    // No category button is pressed first: this relies on the constants being shown, so call it on
    // a freshly started session.
    if (!addByTypeAhead(session, "WM_U")) return false;
    if (!waitForItems(session.copylistBox, {"$DEFINE WM_USER"})) return false;
    if (!clickButton(session.mainForm, "&Types")) return false;
    if (!addByTypeAhead(session, "RE")) return false;
    if (!waitForItems(session.copylistBox, {"$DEFINE WM_USER", "TYPE RECT"})) return false;
    if (!clickButton(session.mainForm, "&API's")) return false;
    if (!addByTypeAhead(session, "MES")) return false;
    return waitForItems(session.copylistBox, {"$DEFINE WM_USER", "TYPE RECT", "DECLARE FUNCTION MessageBox"});
}

TEST(Copylist, ExportsEntriesOfThreeCategoriesBackToBack)
{
    ViewerSession session;
    ASSERT_TRUE(startViewer(session));
    ASSERT_TRUE(collectThreeCategories(session));
    EXPECT_TRUE(copyAndExpect(session, wmUserDeclaration + rectDeclaration + messageBoxDeclaration))
        << clipboardText().value_or("<no text>");
}

TEST(Copylist, TheSameEntryTwiceIsExportedTwice)
{
    ViewerSession session;
    ASSERT_TRUE(startViewer(session));
    ASSERT_TRUE(addByTypeAhead(session, "MAX"));
    ASSERT_TRUE(waitForItems(session.copylistBox, {"$DEFINE MAX_PATH"}));
    // Return alone adds the entry again. Nothing is retyped, so the focus and the chosen entry
    // must have survived the first add.
    pressKey(VK_RETURN);
    ASSERT_TRUE(waitForItems(session.copylistBox, {"$DEFINE MAX_PATH", "$DEFINE MAX_PATH"}));
    EXPECT_TRUE(copyAndExpect(session, maxPathDeclaration + maxPathDeclaration));
}

// Removing the middle row keeps every later definition with its own label.
TEST(Copylist, DeleteAndDoubleClickRemoveTheSelectedRowOnly)
{
    ViewerSession session;
    ASSERT_TRUE(startViewer(session));
    ASSERT_TRUE(collectThreeCategories(session));

    // Rows count from zero, so this selects TYPE RECT. A click that misses shows up in the
    // selection wait below.
    clickWindowAt(session.copylistBox, rowPoint(session.copylistBox, 1));
    ASSERT_TRUE(waitUntil([&] { return listBoxSelection(session.copylistBox) == 1; }));
    pressKey(VK_DELETE);
    ASSERT_TRUE(waitForItems(session.copylistBox, {"$DEFINE WM_USER", "DECLARE FUNCTION MessageBox"}));
    EXPECT_TRUE(copyAndExpect(session, wmUserDeclaration + messageBoxDeclaration));

    POINT row = rowPoint(session.copylistBox, 0);
    // rowPoint gives client coordinates, which clickWindowAt takes as they are, but doubleClickAt
    // needs screen coordinates. Row 0 is WM_USER here, so only MessageBox remains.
    ClientToScreen(session.copylistBox, &row);
    doubleClickAt(row);
    ASSERT_TRUE(waitForItems(session.copylistBox, {"DECLARE FUNCTION MessageBox"}));
    EXPECT_TRUE(copyAndExpect(session, messageBoxDeclaration));
}

TEST(Copylist, DeleteWithoutASelectionChangesNothing)
{
    ViewerSession session;
    ASSERT_TRUE(startViewer(session));
    ASSERT_TRUE(addByTypeAhead(session, "MAX"));
    ASSERT_TRUE(waitForItems(session.copylistBox, {"$DEFINE MAX_PATH"}));
    // Adding an entry must leave no row selected, otherwise the Delete below would have something
    // to remove.
    ASSERT_EQ(listBoxSelection(session.copylistBox), -1);
    // Tab order from the type-ahead box: preview, then the copylist.
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    // Keys go to whichever window has the focus, so Delete must wait until the copylist has it.
    ASSERT_TRUE(waitUntil([&] { return focusedControl(*session.run) == session.copylistBox; }));
    pressKey(VK_DELETE);
    // A Delete that changes nothing leaves no effect to wait for. The export follows it, so the
    // rows are read only afterwards.
    EXPECT_TRUE(copyAndExpect(session, maxPathDeclaration));
    EXPECT_EQ(listBoxItems(session.copylistBox), std::vector<std::string>{"$DEFINE MAX_PATH"});
}

TEST(Copylist, ClearThenCopyPutsAnEmptyText)
{
    ViewerSession session;
    ASSERT_TRUE(startViewer(session));
    // The marker text tells an exported empty text from a clipboard that was not written at all.
    ASSERT_TRUE(putOnClipboard("left by another program"));
    EXPECT_TRUE(copyAndExpect(session, ""));

    ASSERT_TRUE(addByTypeAhead(session, "MAX"));
    ASSERT_TRUE(waitForItems(session.copylistBox, {"$DEFINE MAX_PATH"}));
    ASSERT_TRUE(clickButton(session.mainForm, "C&lear copylist"));
    ASSERT_TRUE(waitForItems(session.copylistBox, {}));
    // The first export left an empty text behind, so without a new marker the last check could
    // pass with no export.
    ASSERT_TRUE(putOnClipboard("left by another program"));
    EXPECT_TRUE(copyAndExpect(session, ""));
}

// Another program holding the clipboard: the export does nothing and the copylist stays whole.
TEST(Copylist, AHeldClipboardLosesNothing)
{
    ViewerSession session;
    ASSERT_TRUE(startViewer(session));
    ASSERT_TRUE(collectThreeCategories(session));
    ASSERT_TRUE(putOnClipboard("held"));

    // Held with a window of its own: an open without an owner does not lock out another one.
    HWND holder = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(OpenClipboard(holder));
    const DWORD heldSequence = GetClipboardSequenceNumber();
    ASSERT_TRUE(clickButton(session.mainForm, "&Copy to clipboard"));
    // Input is handled in order: once this click has shown, the copy click has been handled too,
    // while the clipboard was still held. Under load Wine now and then loses a click; another
    // click on the category changes nothing else.
    HWND typesButton = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (typesButton = buttonCaptioned(session.mainForm, "&Types")) != nullptr; }));
    EXPECT_TRUE(clickUntil(
        typesButton, [&] { return windowText(control(session.mainForm, idCounterLabel)) == "Types (2)"; }, typesClickAttempts,
        typesClickEffectMs));
    EXPECT_EQ(GetClipboardSequenceNumber(), heldSequence);
    CloseClipboard();
    DestroyWindow(holder);
    EXPECT_EQ(clipboardText(), std::optional<std::string>("held"));
    EXPECT_EQ(listBoxItems(session.copylistBox),
              (std::vector<std::string>{"$DEFINE WM_USER", "TYPE RECT", "DECLARE FUNCTION MessageBox"}));
    EXPECT_TRUE(copyAndExpect(session, wmUserDeclaration + rectDeclaration + messageBoxDeclaration));
}

}  // namespace
