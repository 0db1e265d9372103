/*
 * Checks how Shift, Ctrl and Alt change the navigator's response to Tab and to a character key.
 * The modifiers are injected with SendInput, because a posted message would not change the key
 * state that GetAsyncKeyState reads. In the Shift and Ctrl tests a HeldKey guard keeps the
 * modifier down while pressKey posts the Tab; in the Alt test both keys are injected.
 */
#include "controls/navigation/keyboard_navigator.h"
#include "controls/navigation/tests/navigation_test_form.h"

#include <gtest/gtest.h>

namespace {

void sendKey(WORD key, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
    pumpMessages();
}

// A modifier held down by real input for the guard's lifetime, released even when a test fails.
struct HeldKey {
    explicit HeldKey(WORD key) : key(key) { sendKey(key, 0); }
    ~HeldKey() { sendKey(key, KEYEVENTF_KEYUP); }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;
    WORD key;
};

bool isDown(int key) { return GetAsyncKeyState(key) < 0; }

class ModifierTest : public NavigatorTest {
protected:
    bool needsForeground() const override { return true; }
    void SetUp() override
    {
        NavigatorTest::SetUp();
        ASSERT_FALSE(isDown(VK_SHIFT));
        ASSERT_FALSE(isDown(VK_CONTROL));
    }
};

}  // namespace

TEST_F(ModifierTest, ShiftTabMovesBackwardsAndWraps)
{
    focus(betaId);
    HeldKey shift(VK_SHIFT);
    ASSERT_TRUE(isDown(VK_SHIFT));
    EXPECT_TRUE(pressKey(VK_TAB));
    EXPECT_EQ(GetFocus(), item(alphaId));
    // Alpha is the first tab stop, so moving back wraps to Cancel; the stray edit box created
    // after it has no WS_TABSTOP.
    EXPECT_TRUE(pressKey(VK_TAB));
    EXPECT_EQ(GetFocus(), item(cancelId));
    EXPECT_TRUE(looksDefault(item(cancelId)));
    EXPECT_TRUE(pressKey(VK_TAB));
    EXPECT_EQ(GetFocus(), item(okId));
}

TEST_F(ModifierTest, CtrlTabIsLeftToTheControl)
{
    for (int id : {alphaId, singleEditId, richEditId}) {
        focus(id);
        // The guard's scope is one pass, so Ctrl is up again before the next focus() and before
        // the plain Tab below.
        HeldKey control(VK_CONTROL);
        ASSERT_TRUE(isDown(VK_CONTROL));
        EXPECT_FALSE(pressKey(VK_TAB)) << id;
        EXPECT_EQ(GetFocus(), item(id)) << id;
    }
    focus(alphaId);
    EXPECT_TRUE(pressKey(VK_TAB));
    EXPECT_EQ(GetFocus(), item(betaId));
}

TEST_F(ModifierTest, RealAltCharacterPressesTheMarkedButton)
{
    focus(singleEditId);
    {
        HeldKey alt(VK_MENU);
        // With Alt down, pumpMessages translates this key-down into the WM_SYSCHAR that the hook
        // acts on.
        sendKey('D', 0);
        sendKey('D', KEYEVENTF_KEYUP);
    }
    ASSERT_EQ(testForm.clicks.size(), 1u);
    EXPECT_EQ(testForm.clicks[0].id, deltaId);
    EXPECT_TRUE(looksDefault(item(deltaId)));
}
