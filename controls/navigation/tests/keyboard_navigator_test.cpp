/*
 * Sends key messages to a form of real controls and checks the focus, the clicks the form recorded
 * and which button looks default. Most tests focus a control, press a key through the test form's
 * helpers and compare the returned value, which is true when the navigator handled the key. Tables
 * that expect clicks clear the recorded ones on each pass, so every case stands alone. Tests that
 * need a second form create it, install the records they want and destroy it at the end.
 */
#include "controls/navigation/keyboard_navigator.h"
#include "controls/navigation/tests/navigation_test_form.h"
#include "controls/vlistbox/virtual_list_box.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Empty when the window has no text or the call fails; text beyond 255 characters is cut off.
std::string windowText(HWND window)
{
    std::array<char, 256> text{};
    const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return std::string(text.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace

TEST_F(NavigatorTest, TabVisitsTheTabStopsInCreationOrderAndWraps)
{
    // Starts with the control after Alpha and ends with Alpha, so the last step proves the wrap.
    const std::vector<int> order{betaId,    singleEditId, multiEditId, listId,       richEditId, virtualListId,
                                 deltaId,   duplicateId,  firstRadioId, okId,        cancelId,   alphaId};
    focus(alphaId);
    for (int expected : order) {
        EXPECT_TRUE(pressKey(VK_TAB)) << "towards " << expected;
        EXPECT_EQ(GetFocus(), item(expected)) << "expected " << expected;
    }
    // Moving the focus by Tab must not press the buttons it passes.
    EXPECT_TRUE(testForm.clicks.empty());
}

TEST_F(NavigatorTest, TabWithTheFocusOnTheFormGoesToTheFirstTabStop)
{
    // The navigator treats focus on the form as no focus at all, so the search starts from the
    // beginning.
    SetFocus(testForm.form);
    ASSERT_EQ(GetFocus(), testForm.form);
    EXPECT_TRUE(pressKey(VK_TAB));
    EXPECT_EQ(GetFocus(), item(alphaId));
}

TEST_F(NavigatorTest, AControlOfUnknownClassKeepsTabAndEscape)
{
    // Without its class the multiline edit box keeps every key it claims.
    focus(strayEditId);
    EXPECT_FALSE(pressKey(VK_TAB));
    EXPECT_EQ(GetFocus(), item(strayEditId));
    EXPECT_FALSE(pressKey(VK_ESCAPE));
    EXPECT_TRUE(testForm.clicks.empty());
}

TEST_F(NavigatorTest, KeysOfAnotherWindowAreLeftAlone)
{
    TestForm other;
    createTestForm(other, "Other form");
    // Only the first form is installed. The other form's controls are not its children, so both
    // the Tab and the Alt character must come back unhandled.
    installNavigationRecords(&testForm.record, nullptr, nullptr);
    SetFocus(control(other, alphaId));
    EXPECT_FALSE(pressKey(VK_TAB));
    EXPECT_EQ(GetFocus(), control(other, alphaId));
    EXPECT_FALSE(pressAltCharacter('b'));
    EXPECT_TRUE(other.clicks.empty());
    destroyTestForm(other);
}

// One arrow key press. When handled is false, focusAfter repeats start, since the focus must not
// move.
struct ArrowCase {
    int start;
    WPARAM key;
    bool handled;
    int focusAfter;
};

TEST_F(NavigatorTest, ArrowKeysMoveWithinAGroupOntoTabStopsOnly)
{
    // Delta and its neighbour only lead to each other, so Down wraps between them. The last five
    // controls claim the arrow keys for themselves and are left alone.
    const ArrowCase cases[] = {
        {alphaId, VK_RIGHT, true, betaId},
        {alphaId, VK_DOWN, true, betaId},
        {betaId, VK_LEFT, true, alphaId},
        {betaId, VK_UP, true, alphaId},
        {betaId, VK_RIGHT, false, betaId},   // Gamma has no tab stop
        {alphaId, VK_LEFT, false, alphaId},  // wraps round to Gamma
        {deltaId, VK_DOWN, true, duplicateId},
        {duplicateId, VK_DOWN, true, deltaId},
        {singleEditId, VK_DOWN, false, singleEditId},
        {multiEditId, VK_UP, false, multiEditId},
        {listId, VK_DOWN, false, listId},
        {richEditId, VK_DOWN, false, richEditId},
        {virtualListId, VK_DOWN, false, virtualListId},
    };
    for (const ArrowCase& c : cases) {
        focus(c.start);
        EXPECT_EQ(pressKey(c.key), c.handled) << c.start << " key " << c.key;
        EXPECT_EQ(GetFocus(), item(c.focusAfter)) << c.start << " key " << c.key;
    }
}

TEST_F(NavigatorTest, ArrowKeysCheckTheNextRadioButton)
{
    focus(firstRadioId);
    EXPECT_TRUE(pressKey(VK_DOWN));
    EXPECT_EQ(GetFocus(), item(secondRadioId));
    EXPECT_EQ(SendMessageA(item(secondRadioId), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(item(firstRadioId), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // Exactly one click: the new radio button is pressed once, and the one left behind sends
    // nothing.
    ASSERT_EQ(testForm.clicks.size(), 1u);
    EXPECT_EQ(testForm.clicks[0].id, secondRadioId);
    // A radio button cannot carry the default look, so it stays on the form's default button.
    EXPECT_TRUE(looksDefault(item(okId)));

    EXPECT_TRUE(pressKey(VK_UP));
    EXPECT_EQ(SendMessageA(item(firstRadioId), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// One Enter key press and the button whose click the form must receive.
struct ReturnCase {
    int focused;
    bool handled;
    int clicked;  // 0 = no click
};

TEST_F(NavigatorTest, EnterPressesTheDefaultButtonUnlessTheControlOwnsIt)
{
    const ReturnCase cases[] = {
        {singleEditId, true, okId},
        {okId, true, okId},
        {alphaId, true, okId},  // focused by a click, not by the navigator: no default look
        {multiEditId, false, 0},
        {listId, false, 0},
        {richEditId, false, 0},
        {virtualListId, false, 0},
    };
    for (const ReturnCase& c : cases) {
        testForm.clicks.clear();
        focus(c.focused);
        EXPECT_EQ(pressKey(VK_RETURN), c.handled) << c.focused;
        if (c.clicked == 0) {
            EXPECT_TRUE(testForm.clicks.empty()) << c.focused;
            continue;
        }
        ASSERT_EQ(testForm.clicks.size(), 1u) << c.focused;
        EXPECT_EQ(testForm.clicks[0].id, c.clicked) << c.focused;
        // The form must also get the button's own handle in the message, not just its id.
        EXPECT_EQ(testForm.clicks[0].button, item(c.clicked)) << c.focused;
    }
}

TEST_F(NavigatorTest, EnterReachesTheControlsThatOwnIt)
{
    // An unhandled Enter goes on to the control. Both edit boxes show this by a line break in
    // their text.
    for (int id : {multiEditId, richEditId}) {
        focus(id);
        EXPECT_FALSE(pressKey(VK_RETURN));
        EXPECT_NE(windowText(item(id)).find('\r'), std::string::npos) << id;
    }
    focus(listId);
    EXPECT_FALSE(pressKey(VK_RETURN));
    // The form hears of the key from the list box, which proves that the list box received it.
    EXPECT_EQ(testForm.listKeys, std::vector<WORD>{VK_RETURN});
    focus(virtualListId);
    EXPECT_FALSE(pressKey(VK_RETURN));
    // The virtual list box answers one Enter with these two notifications, in this order.
    EXPECT_EQ(testForm.virtualListNotifications, (std::vector<WORD>{VLBN_RETURN, VLBN_CODE1}));
    EXPECT_TRUE(testForm.clicks.empty());
}

TEST_F(NavigatorTest, EnterOnAPushButtonReachedByTabPressesThatButton)
{
    focus(alphaId);
    // Going there by Tab, and not by focus(), is what gives Beta the default look, so Enter
    // presses Beta and not the form's default button OK.
    ASSERT_TRUE(pressKey(VK_TAB));
    ASSERT_EQ(GetFocus(), item(betaId));
    EXPECT_TRUE(pressKey(VK_RETURN));
    ASSERT_EQ(testForm.clicks.size(), 1u);
    EXPECT_EQ(testForm.clicks[0].id, betaId);
}

TEST_F(NavigatorTest, EnterWithoutADefaultButtonIsLeftToTheControl)
{
    testForm.record.defaultButton = nullptr;
    // A single-line edit box does not own Enter, so the missing default button is the only reason
    // the key stays unhandled.
    focus(singleEditId);
    EXPECT_FALSE(pressKey(VK_RETURN));
    EXPECT_TRUE(testForm.clicks.empty());
}

TEST_F(NavigatorTest, EscapeClicksTheCancelButtonFromAnyControl)
{
    // Includes the multiline and rich edit boxes, whose claim to all keys must be cleared for
    // Escape to get through.
    for (int id : {singleEditId, multiEditId, richEditId, listId, virtualListId, alphaId}) {
        testForm.clicks.clear();
        focus(id);
        EXPECT_TRUE(pressKey(VK_ESCAPE)) << id;
        ASSERT_EQ(testForm.clicks.size(), 1u) << id;
        EXPECT_EQ(testForm.clicks[0].id, cancelId);
        EXPECT_EQ(testForm.clicks[0].button, item(cancelId));
    }
    // With a cancel button set, Escape clicks it and does not also close the form.
    EXPECT_EQ(testForm.closeRequests, 0);
}

TEST_F(NavigatorTest, EscapeClosesTheFormOrIsLeftAlone)
{
    testForm.record.cancelAction = cancelByClose;
    focus(richEditId);
    EXPECT_TRUE(pressKey(VK_ESCAPE));
    EXPECT_EQ(testForm.closeRequests, 1);

    // A multiline rich edit closes its parent itself once it knows it is in a dialog.
    testForm.record.cancelAction = cancelIgnored;
    focus(singleEditId);
    EXPECT_FALSE(pressKey(VK_ESCAPE));
    // Still the one request from the first half: an ignored Escape adds none.
    EXPECT_EQ(testForm.closeRequests, 1);
    EXPECT_TRUE(testForm.clicks.empty());
}

// One Alt character and the button it must press; upper and lower case have to act alike.
struct MnemonicCase {
    char typed;
    int clicked;  // 0 = nothing pressed
};

TEST_F(NavigatorTest, AltCharacterPressesTheFirstVisibleEnabledButtonItMarks)
{
    const MnemonicCase cases[] = {
        {'a', alphaId},
        {'A', alphaId},
        {'g', gammaId},     // no tab stop is needed
        {'d', deltaId},     // "> &Delta <" comes before "&Dup"
        {'e', echoId},      // "&Epsilon" is disabled
        {'2', secondRadioId},
        {'l', 0},           // a label
        {'f', 0},           // a group box
        {'h', 0},           // a hidden button
        {'z', 0},
    };
    for (const MnemonicCase& c : cases) {
        testForm.clicks.clear();
        focus(singleEditId);
        // The key counts as handled exactly when a button was pressed; otherwise the message stays
        // available to others.
        EXPECT_EQ(pressAltCharacter(c.typed), c.clicked != 0) << c.typed;
        if (c.clicked == 0) {
            EXPECT_TRUE(testForm.clicks.empty()) << c.typed;
            continue;
        }
        ASSERT_EQ(testForm.clicks.size(), 1u) << c.typed;
        EXPECT_EQ(testForm.clicks[0].id, c.clicked) << c.typed;
    }
}

TEST_F(NavigatorTest, AMnemonicGivesItsPushButtonTheDefaultLook)
{
    focus(singleEditId);
    // The look moves from OK to Beta even though Beta was not reached by Tab.
    ASSERT_TRUE(pressAltCharacter('b'));
    EXPECT_TRUE(looksDefault(item(betaId)));
    EXPECT_FALSE(looksDefault(item(okId)));

    // After this mnemonic the look returns to the record's default button, so Beta must have lost
    // it.
    ASSERT_TRUE(pressAltCharacter('1'));
    EXPECT_FALSE(looksDefault(item(betaId)));
    EXPECT_TRUE(looksDefault(item(okId)));
}

TEST_F(NavigatorTest, TheDefaultLookFollowsTheFocus)
{
    focus(alphaId);
    ASSERT_TRUE(pressKey(VK_TAB));
    EXPECT_TRUE(looksDefault(item(betaId)));
    EXPECT_FALSE(looksDefault(item(okId)));

    // Beta is followed by the edit box, which is no push button, so the look goes back to OK.
    ASSERT_TRUE(pressKey(VK_TAB));
    EXPECT_FALSE(looksDefault(item(betaId)));
    EXPECT_TRUE(looksDefault(item(okId)));

    // Starts just before the radio buttons, so three Tabs pass a radio button, OK and Cancel.
    // Cancel takes the look from OK although OK is the form's default button.
    focus(duplicateId);
    ASSERT_TRUE(pressKey(VK_TAB));  // onto the first radio button
    ASSERT_TRUE(pressKey(VK_TAB));  // onto OK
    EXPECT_TRUE(looksDefault(item(okId)));
    ASSERT_TRUE(pressKey(VK_TAB));  // onto Cancel
    EXPECT_TRUE(looksDefault(item(cancelId)));
    EXPECT_FALSE(looksDefault(item(okId)));
}

TEST_F(NavigatorTest, WithoutADefaultButtonTheLookOnlyGoesToFocusedPushButtons)
{
    testForm.record.defaultButton = nullptr;
    // Clearing the record does not change how OK looks now, so its look is taken away by hand.
    SendMessageA(item(okId), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    focus(duplicateId);
    ASSERT_TRUE(pressKey(VK_TAB));
    ASSERT_TRUE(pressKey(VK_TAB));
    EXPECT_TRUE(looksDefault(item(okId)));
    ASSERT_TRUE(pressKey(VK_TAB));
    EXPECT_TRUE(looksDefault(item(cancelId)));
    ASSERT_TRUE(pressKey(VK_TAB));  // onto Alpha
    ASSERT_TRUE(pressKey(VK_TAB));  // onto Beta
    ASSERT_TRUE(pressKey(VK_TAB));  // onto the edit box
    // On the edit box there is no default button to give the look to, so after Beta loses it no
    // button has it.
    for (int id : {alphaId, betaId, okId, cancelId}) EXPECT_FALSE(looksDefault(item(id))) << id;
}

TEST_F(NavigatorTest, RestoreFocusFocusesTheTargetAndMendsTheDefaultLook)
{
    // Sets up a wrong state on purpose: OK has lost the look and Beta has it. restoreFocus must
    // take it from Beta and give it back to OK.
    SendMessageA(item(okId), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageA(item(betaId), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    testForm.record.focusTarget = item(listId);
    restoreFocus(testForm.record);
    EXPECT_EQ(GetFocus(), item(listId));
    EXPECT_FALSE(looksDefault(item(betaId)));
    EXPECT_TRUE(looksDefault(item(okId)));

    testForm.record.focusTarget = nullptr;
    // A null target leaves the focus where the first call put it, on the list.
    restoreFocus(testForm.record);
    EXPECT_EQ(GetFocus(), item(listId));
}

TEST_F(NavigatorTest, TheHookServesTheFirstEnabledFormInOrder)
{
    TestForm second;
    createTestForm(second, "Second form");
    installNavigationRecords(&testForm.record, &second.record, nullptr);

    // With the first form disabled, the hook moves on to the second record, and Enter clicks that
    // form's OK.
    EnableWindow(testForm.form, FALSE);
    EXPECT_TRUE(pressKeyOn(control(second, singleEditId), VK_RETURN));
    ASSERT_EQ(second.clicks.size(), 1u);
    EXPECT_EQ(second.clicks[0].id, okId);

    EnableWindow(second.form, FALSE);
    // No enabled form is left, so the hook handles nothing and the click count stays at 1.
    EXPECT_FALSE(pressKeyOn(control(second, singleEditId), VK_RETURN));
    EXPECT_EQ(second.clicks.size(), 1u);

    // The first enabled form wins, even for keys of the next one.
    EnableWindow(testForm.form, TRUE);
    EnableWindow(second.form, TRUE);
    // The hook asks only the first form, which does not own this edit box, so Enter presses
    // nothing in either form.
    EXPECT_FALSE(pressKeyOn(control(second, singleEditId), VK_RETURN));
    EXPECT_EQ(second.clicks.size(), 1u);
    EXPECT_TRUE(testForm.clicks.empty());
    destroyTestForm(second);
}
