/*
 * Handles dialog-style keys for ordinary windows before the message loop dispatches them.
 * navigatorHook picks the first installed record whose form is enabled and passes the message to
 * preTranslate, which asks the focused control through WM_GETDLGCODE which keys it wants and then
 * calls the handler for the key. A handler returns true only when it acted; false lets the message
 * go on to the control. Handlers that move the focus also move the default-button look, which the
 * controls themselves store: it is found again by asking them.
 */
#include "controls/navigation/keyboard_navigator.h"

#include "controls/navigation/navigation_functions.h"
#include "controls/navigation/navigation_text.h"

#include <array>
#include <cstddef>
#include <string_view>

// Static storage, so each slot is null until it is filled; the functions below call through the
// slots without checking.
NavigationFunctions navigationApi;

namespace {

constexpr std::string_view editClass = "EDIT";
constexpr std::string_view listBoxClass = "LISTBOX";
// The virtual list box's class: the list acts on Enter itself.
constexpr std::string_view virtualListBoxClass = "QzVirtListbox";
constexpr std::size_t captionBufferSize = 256;

// Multiline edit boxes and rich edits claim these keys; cleared, Tab and Escape work in them.
constexpr LRESULT multilineEditClaims = DLGC_WANTALLKEYS;
constexpr LRESULT richEditClaims = DLGC_WANTTAB | DLGC_WANTALLKEYS;

constexpr std::size_t recordCount = 3;
std::array<NavigationRecord*, recordCount> navigationRecords{};
ControlClassLookup controlClassLookup = nullptr;

LONG styleOf(HWND window) { return GetWindowLongA(window, GWL_STYLE); }

// Gives an empty view, which matches no class, when there is no lookup or it answers null. The
// view points into the lookup's own text and copies nothing.
std::string_view classOf(HWND control)
{
    const char* name = controlClassLookup ? controlClassLookup(control) : nullptr;
    return name ? std::string_view(name) : std::string_view();
}

// With a message, the control can answer for that one key; without one, it describes itself in
// general.
LRESULT dialogCode(HWND window, WPARAM wParam = 0, MSG* message = nullptr)
{
    return navigationApi.SendMessageA(window, WM_GETDLGCODE, wParam, reinterpret_cast<LPARAM>(message));
}

// The top bit of the result means "down now", which makes the signed value negative.
bool isKeyDown(int key) { return navigationApi.GetAsyncKeyState(key) < 0; }

bool isMultilineEdit(std::string_view cls, LONG style) { return cls == editClass && (style & ES_MULTILINE) != 0; }

// XOR clears these claims because the controls set them; a bit that was clear would be turned on
// instead. A multiline edit box that claims all keys thus passes the test in preTranslate and
// loses only the keys handled there.
LRESULT adjustedDialogCode(LRESULT code, std::string_view cls, LONG style)
{
    if (cls == editClass) return (style & ES_MULTILINE) ? code ^ multilineEditClaims : code;
    if (isRichEditClass(cls)) return code ^ richEditClaims;
    return code;
}

// Controls whose own key handlers act on Enter.
bool ownsReturnKey(std::string_view cls, LONG style)
{
    return isMultilineEdit(cls, style) || cls == listBoxClass || cls == virtualListBoxClass ||
           isRichEditClass(cls);
}

void setButtonLook(HWND button, UINT buttonStyle)
{
    if (button) navigationApi.SendMessageA(button, BM_SETSTYLE, buttonStyle, TRUE);
}

// Sends the form the same WM_COMMAND a real click would cause, without involving the button
// itself.
void sendClick(const NavigationRecord& record, HWND button)
{
    navigationApi.SendMessageA(record.form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                               reinterpret_cast<LPARAM>(button));
}

void moveFocus(const NavigationRecord& record, HWND next)
{
    SetFocus(next);
    updateDefaultButton(record, next);
}

HWND firstChild(HWND form) { return navigationApi.GetWindow(form, GW_CHILD); }
HWND nextSibling(HWND child) { return navigationApi.GetWindow(child, GW_HWNDNEXT); }

char upperCasedBySystem(WPARAM character)
{
    // CharUpperA treats its argument as a single character when all but the low word is zero.
    // Going through unsigned char keeps characters from 0x80 up from being sign-extended into
    // something like a pointer.
    const auto single = static_cast<ULONG_PTR>(static_cast<unsigned char>(character));
    const LPSTR upper = navigationApi.CharUpperA(reinterpret_cast<LPSTR>(single));
    return static_cast<char>(reinterpret_cast<ULONG_PTR>(upper) & 0xFF);
}

bool onArrowKey(const NavigationRecord& record, WPARAM key, LRESULT code)
{
    if (code & DLGC_WANTARROWS) return false;
    const BOOL previous = (key == VK_LEFT || key == VK_UP) ? TRUE : FALSE;
    const HWND next = navigationApi.GetNextDlgGroupItem(record.form, navigationApi.GetFocus(), previous);
    if (!next) return false;
    // A radio button is focused and clicked in one step, and it needs no tab stop. Other controls
    // without WS_TABSTOP end the move: the search does not go on past them.
    if (dialogCode(next) & DLGC_RADIOBUTTON) {
        moveFocus(record, next);
        navigationApi.SendMessageA(next, BM_CLICK, 0, 0);
        return true;
    }
    if (!(styleOf(next) & WS_TABSTOP)) return false;
    moveFocus(record, next);
    return true;
}

bool onTabKey(const NavigationRecord& record, LRESULT code)
{
    if (code & DLGC_WANTTAB) return false;
    HWND focus = navigationApi.GetFocus();
    // The form is not one of its own controls; null makes the search start at its first tab stop.
    if (focus == record.form) focus = nullptr;
    // Ctrl+Tab belongs to the control (tab pages, rich edit tab characters).
    if (isKeyDown(VK_CONTROL)) return false;
    const HWND next = navigationApi.GetNextDlgTabItem(record.form, focus, isKeyDown(VK_SHIFT) ? TRUE : FALSE);
    if (!next) return false;
    moveFocus(record, next);
    return true;
}

bool onEscapeKey(const NavigationRecord& record)
{
    // cancelAction is either one of two reserved values or a button handle, so both must be ruled
    // out before the cast below.
    if (record.cancelAction == cancelIgnored) return false;
    if (record.cancelAction == cancelByClose) {
        navigationApi.SendMessageA(record.form, WM_CLOSE, 0, 0);
    } else {
        sendClick(record, reinterpret_cast<HWND>(record.cancelAction));
    }
    return true;
}

bool onReturnKey(const NavigationRecord& record, const MSG& message, LRESULT code, std::string_view cls,
                 LONG style)
{
    // A focused button with the default look wins over the record's default button. This is how
    // Enter presses a button reached by Tab.
    if (message.hwnd == navigationApi.GetFocus() && (code & DLGC_DEFPUSHBUTTON)) {
        sendClick(record, message.hwnd);
        return true;
    }
    if (ownsReturnKey(cls, style)) return false;
    if (!record.defaultButton) return false;
    sendClick(record, record.defaultButton);
    return true;
}

}  // namespace

void installNavigationRecords(NavigationRecord* mainRecord, NavigationRecord* searchRecord,
                              NavigationRecord* settingsRecord)
{
    navigationRecords = {mainRecord, searchRecord, settingsRecord};
}

void setControlClassLookup(ControlClassLookup lookup) { controlClassLookup = lookup; }

bool navigatorHook(MSG* message)
{
    for (NavigationRecord* record : navigationRecords) {
        if (!record || !record->form) continue;
        if (styleOf(record->form) & WS_DISABLED) continue;
        // Only the first enabled form is asked. Its answer is final, so a key typed in a later
        // form is not handled.
        return preTranslate(*record, message);
    }
    return false;
}

bool preTranslate(const NavigationRecord& record, MSG* message)
{
    // Every queued message passes here: the message number is the cheapest test.
    if (message->message != WM_KEYDOWN && message->message != WM_SYSCHAR) return false;
    const HWND window = message->hwnd;
    if (window != record.form && !navigationApi.IsChild(record.form, window)) return false;
    // Mnemonics search the whole form, so the focused control's claims are not asked for.
    if (message->message == WM_SYSCHAR) return pressMnemonic(record, message->wParam);

    const LONG style = styleOf(window);
    const std::string_view cls = classOf(window);
    const LRESULT code = adjustedDialogCode(dialogCode(window, message->wParam, message), cls, style);
    // Claims left after the adjustment are respected, so a multiline edit box of unknown class
    // keeps even Escape.
    if (code & DLGC_WANTALLKEYS) return false;

    switch (message->wParam) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return onArrowKey(record, message->wParam, code);
    case VK_TAB:
        return onTabKey(record, code);
    case VK_ESCAPE:
        return onEscapeKey(record);
    case VK_RETURN:
        return onReturnKey(record, *message, code, cls, style);
    default:
        return false;
    }
}

bool pressMnemonic(const NavigationRecord& record, WPARAM character)
{
    const char target = upperCasedBySystem(character);
    std::array<char, captionBufferSize> caption{};
    for (HWND child = firstChild(record.form); child; child = nextSibling(child)) {
        // A disabled button must not act, so its mnemonic falls through to the next match.
        const LONG style = styleOf(child);
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED) || !(dialogCode(child) & DLGC_BUTTON)) continue;
        // Longer captions are cut to 255 characters, so a marker beyond that is not found.
        const int length = GetWindowTextA(child, caption.data(), static_cast<int>(caption.size()));
        if (length <= 0) continue;
        const char mnemonic = captionMnemonic(std::string_view(caption.data(), static_cast<std::size_t>(length)));
        // 0 means the caption marks nothing and must not count as a match.
        if (mnemonic == 0 || mnemonic != target) continue;
        updateDefaultButton(record, child);
        navigationApi.SendMessageA(child, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

void updateDefaultButton(const NavigationRecord& record, HWND newFocus)
{
    // Asked before the look is dropped, because dropping it changes a button's answer from
    // DLGC_DEFPUSHBUTTON to DLGC_UNDEFPUSHBUTTON.
    const LRESULT code = dialogCode(newFocus);
    dropDefaultButton(record);
    if (code & DLGC_DEFPUSHBUTTON) {
        setButtonLook(record.defaultButton, BS_DEFPUSHBUTTON);
    } else if ((code & DLGC_BUTTON) && (code & DLGC_UNDEFPUSHBUTTON)) {
        setButtonLook(newFocus, BS_DEFPUSHBUTTON);
    } else {
        setButtonLook(record.defaultButton, BS_DEFPUSHBUTTON);
    }
}

void dropDefaultButton(const NavigationRecord& record)
{
    for (HWND child = firstChild(record.form); child; child = nextSibling(child)) {
        if (dialogCode(child) & DLGC_DEFPUSHBUTTON) {
            setButtonLook(child, BS_PUSHBUTTON);
            // Stops at the first match, as updateDefaultButton gives the look to one button at a
            // time.
            return;
        }
    }
}

void restoreFocus(const NavigationRecord& record)
{
    if (!record.focusTarget) return;
    SetFocus(record.focusTarget);
    updateDefaultButton(record, record.focusTarget);
}
