/*
 * Turns clicks, keys, double clicks and window messages into operations on the catalogue, the
 * copylist, the search and the settings, choosing by sender handle and key code. The file-local
 * state links an Enter key-down to its key-up, remembers whether the main window is active and
 * holds the type-ahead box's former window procedure. The subclass can be installed only once that
 * box exists and the virtual list functions are bound, because it calls through their table.
 */
#include "shell/dispatch.h"

#include "catalogue/category_view.h"
#include "controls/vlistbox/virtual_list_box.h"
#include "controls/vlistbox/virtual_list_functions.h"
#include "copylist/copylist.h"
#include "copylist/search.h"
#include "localisation/settings_dialog.h"
#include "shell/forms.h"
#include "shell/start_up.h"

namespace {

struct DispatchState {
    bool enterArmed = false;        // an Enter key-down reached the type-ahead box
    bool mainIsActive = false;      // the last WM_ACTIVATE of the main window activated it
    WNDPROC typeAheadPrevious = nullptr;
};

DispatchState state;

constexpr WPARAM keyMinusUnderscore = VK_OEM_MINUS;

struct ButtonAction {
    HWND Forms::*button;
    void (*action)();
};

void showConstants() { switchCategory(Category::Const); }
void showTypes() { switchCategory(Category::Types); }
void showApis() { switchCategory(Category::Api); }

const ButtonAction buttonActions[] = {
    {&Forms::btnConst, showConstants},      {&Forms::btnTypes, showTypes},
    {&Forms::btnApi, showApis},             {&Forms::btnSearch, openSearch},
    {&Forms::btnClear, clearCopylist},      {&Forms::btnCopy, copyToClipboard},
    {&Forms::settingsButton, openSettings}, {&Forms::btnSettingCancel, cancelSettings},
    {&Forms::aboutButton, showAbout},       {&Forms::btnSearch1, runSearch},
    {&Forms::btnSettingOk, acceptSettings},
};

// Compares key codes, not characters: 'A' to 'Z' match the letter keys with or without Shift,
// while digit keys do not start a prefix selection.
bool triggersTypeAhead(WPARAM key)
{
    return key == VK_SPACE || (key >= 'A' && key <= 'Z') || key == VK_BACK || key == keyMinusUnderscore;
}

bool movesEntryList(WPARAM key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
}

void closeSecondaryForm(HWND form)
{
    // The main window is enabled before the form is hidden; with its owner still disabled, Windows
    // could activate another program's window instead.
    EnableWindow(forms.mainForm, TRUE);
    ShowWindow(form, SW_HIDE);
    EnableWindow(form, FALSE);
    mainNavigation.focusTarget = forms.typeAheadEdit;
    restoreFocus(mainNavigation);
}

void onEntryListNotify(WORD code)
{
    switch (code) {
    case VLBN_RETURN:
    case VLBN_SPACE:
    case VLBN_DBLCLK:
        addCurrentEntry();
        break;
    case VLBN_SELDRAWN:
        refreshPreview();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK typeAheadSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returning 0 hides these keys from the edit control only. onTypeAheadKeyDown still passes
    // them to the entry list.
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        return 0;
    }
    return virtualListApi.CallWindowProcA(state.typeAheadPrevious, window, message, wParam, lParam);
}

}  // namespace

void onButtonClick(HWND sender, UINT, WPARAM, LPARAM)
{
    for (const ButtonAction& entry : buttonActions) {
        if (forms.*entry.button == sender) {
            entry.action();
            return;
        }
    }
}

void onFormClose(HWND sender, UINT, WPARAM, LPARAM)
{
    if (sender == forms.mainForm) {
        removeTypeAheadSubclass();
        RECT bounds{};
        GetWindowRect(forms.mainForm, &bounds);
        const POINT topLeft{bounds.left, bounds.top};
        exitProgram(&topLeft);
    }
    if (sender == forms.searchForm || sender == forms.settingsForm) {
        closeSecondaryForm(sender);
    }
}

LRESULT onMainMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // Recorded before the default procedure handles the activation and sets the focus, so the
        // WM_SETFOCUS that follows already sees the new value.
        state.mainIsActive = LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE;
        break;
    case WM_SETFOCUS:
        if (state.mainIsActive) {
            SetFocus(forms.typeAheadEdit);
        }
        break;
    case VLBM_NOTIFY:
        if (reinterpret_cast<HWND>(lParam) == forms.entryList) {
            onEntryListNotify(LOWORD(wParam));
        }
        break;
    default:
        break;
    }
    // Zero lets onOtherMessage go on to the default procedure, so these reactions add to the
    // normal handling and do not replace it.
    return 0;
}

void onTypeAheadKeyDown(HWND, UINT, WPARAM key, LPARAM)
{
    if (key == VK_RETURN) {
        // Only a key-down seen here arms Enter. The key-up of an Enter pressed in another window
        // therefore adds nothing, and a held key adds one entry on release, not one per repeat.
        state.enterArmed = true;
    } else if (movesEntryList(key)) {
        virtualListApi.SendMessageA(forms.entryList, WM_KEYDOWN, key, 0);
    }
    refreshPreview();
}

void onControlKeyUp(HWND sender, UINT, WPARAM key, LPARAM)
{
    if (sender == forms.typeAheadEdit) {
        if (key == VK_RETURN) {
            if (state.enterArmed) {
                addCurrentEntry();
                state.enterArmed = false;
            }
        } else if (triggersTypeAhead(key)) {
            selectByPrefix();
        }
    } else if (sender == forms.copylistBox) {
        if (key == VK_DELETE) {
            removeSelected();
        }
    } else if (sender == forms.resultList) {
        // LB_ERR means that no result is selected, so Enter is ignored then.
        if (key == VK_RETURN && SendMessageA(forms.resultList, LB_GETCURSEL, 0, 0) != LB_ERR) {
            addSelectedResult();
        }
    }
    refreshPreview();
}

void onListDoubleClick(HWND sender, UINT, WPARAM, LPARAM)
{
    if (sender == forms.copylistBox) {
        removeSelected();
    } else if (sender == forms.resultList) {
        addSelectedResult();
    }
}

void installTypeAheadSubclass()
{
    // A second installation would store typeAheadSubclass as its own predecessor, and forwarding a
    // message would then recurse without end.
    if (state.typeAheadPrevious) {
        return;
    }
    state.typeAheadPrevious = reinterpret_cast<WNDPROC>(virtualListApi.SetWindowLongA(
        forms.typeAheadEdit, GWL_WNDPROC, reinterpret_cast<LONG>(typeAheadSubclass)));
}

void removeTypeAheadSubclass()
{
    if (!state.typeAheadPrevious) {
        return;
    }
    virtualListApi.SetWindowLongA(forms.typeAheadEdit, GWL_WNDPROC, reinterpret_cast<LONG>(state.typeAheadPrevious));
    state.typeAheadPrevious = nullptr;
}
