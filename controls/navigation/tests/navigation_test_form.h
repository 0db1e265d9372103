#pragma once
// A top-level window with one control of every kind the navigator tells apart, and a message
// pump that offers each message to the navigator's hook as the program's loop does.

#include "controls/navigation/keyboard_navigator.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

enum TestControlId : int {
    alphaId = 101,     // "&Alpha": push button, first of a group
    betaId,            // "&Beta": push button of the group
    gammaId,           // "&Gamma": push button of the group, no tab stop
    singleEditId,      // single-line edit box, starts a group
    multiEditId,       // multiline edit box with ES_WANTRETURN
    listId,            // list box
    richEditId,        // multiline rich edit
    virtualListId,     // virtual list box
    labelId,           // "&Label": static text
    frameId,           // "&Frame": group box
    hiddenId,          // "&Hidden": push button, not visible
    disabledId,        // "&Epsilon": disabled push button, no tab stop
    echoId,            // "&Echo": push button with Epsilon's mnemonic, no tab stop
    deltaId,           // "> &Delta <": push button, starts a group
    duplicateId,       // "&Dup": push button with Delta's mnemonic, later in window order
    firstRadioId,      // radio buttons of their own group
    secondRadioId,
    okId,              // default push button
    cancelId,          // cancel button
    strayEditId,       // multiline edit box the lookup does not know, no tab stop
};

struct ClickEvent {
    int id;
    HWND button;
};

struct TestForm {
    HWND form = nullptr;
    std::vector<ClickEvent> clicks;   // BN_CLICKED received by the form, in order
    int closeRequests = 0;            // WM_CLOSE received (the form stays)
    std::vector<WORD> listKeys;       // keys the list box reported with WM_VKEYTOITEM
    std::vector<WORD> virtualListNotifications;
    NavigationRecord record;          // default button OK, Escape clicks Cancel
};

// Creates the form and its controls, shows it, installs its record as the only one and the
// class lookup. Needs the navigation functions bound. Real keyboard input needs the foreground.
void createTestForm(TestForm& testForm, const char* title, bool foreground = false);
void destroyTestForm(TestForm& testForm);

HWND control(const TestForm& testForm, int id);

// Every queued message through the hook, then translated and dispatched when not handled.
// Returns how many WM_KEYDOWN and WM_SYSCHAR messages the hook handled.
int pumpMessages();

// Posts a key-down of key to the focused window, as the keyboard would, and pumps; true when the
// hook handled it.
bool pressKey(WPARAM key);
bool pressKeyOn(HWND target, WPARAM key);
// Posts WM_SYSCHAR (what Alt+character becomes) to the focused window and pumps.
bool pressAltCharacter(char character);

// The button's style makes it look like the default button.
bool looksDefault(HWND button);

// Loads the rich edit library and registers the classes the form needs; once per process.
void prepareTestClasses();

// A fresh test form per test, with the navigation functions bound.
class NavigatorTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool needsForeground() const { return false; }
    HWND item(int id) const { return control(testForm, id); }
    // Gives id the focus as a click would, without the navigator.
    void focus(int id) const;

    TestForm testForm;
};
