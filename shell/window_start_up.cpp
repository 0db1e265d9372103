#include "shell/window_start_up.h"

#include "catalogue/category_view.h"
#include "catalogue/preview_highlighter.h"
#include "controls/navigation/keyboard_navigator.h"
#include "controls/vlistbox/virtual_list_box.h"
#include "localisation/settings_dialog.h"
#include "localisation/settings_file.h"
#include "shell/dispatch.h"
#include "shell/dynamic_binding.h"
#include "shell/forms.h"
#include "shell/start_up.h"

namespace {

PreTranslateHook preTranslateHook = nullptr;
StartUpPhaseHook startUpPhaseHook = nullptr;

void phaseDone(const char* phase)
{
    if (startUpPhaseHook) startUpPhaseHook(phase);
}

// Takes key presses, key releases and the mouse messages 0x0200 to 0x0209. WM_CHAR (0x0102) and
// WM_MOUSEWHEEL (0x020A) fall outside.
bool isDeliveredToSlots(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK);
}

// Copies handles out of forms, so it must run after createWindows; earlier, the records would hold
// nulls.
void fillNavigationRecords()
{
    mainNavigation = NavigationRecord{nullptr, cancelByClose, forms.typeAheadEdit, forms.mainForm};
    searchNavigation = NavigationRecord{forms.btnSearch1, cancelByClose, nullptr, forms.searchForm};
    settingsNavigation =
        NavigationRecord{forms.btnSettingOk, cancelByButton(forms.btnSettingCancel), nullptr, forms.settingsForm};
    installNavigationRecords(&mainNavigation, &searchNavigation, &settingsNavigation);
    setControlClassLookup(createdClassName);
}

}  // namespace

void setStartUpPhaseHook(StartUpPhaseHook hook)
{
    startUpPhaseHook = hook;
}

void setPreTranslateHook(PreTranslateHook hook)
{
    preTranslateHook = hook;
}

int runMessageLoop()
{
    MSG message;
    for (;;) {
        const BOOL result = GetMessageA(&message, nullptr, 0, 0);
        // GetMessageA returns 0 for WM_QUIT but -1 on an error, so testing the result as a boolean
        // would keep looping on failure.
        if (result == 0 || result == -1) {
            break;
        }
        if (preTranslateHook && preTranslateHook(&message)) {
            // A message the hook handled skips the slots as well as translation, so a key it takes
            // yields no WM_CHAR.
            continue;
        }
        if (isDeliveredToSlots(message.message)) {
            deliverToControlSlots(message);
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

void runProgram()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    registerFormClass(instance);
    buildPreviewTables();
    bindIconButtonGroup();
    phaseDone("form class, preview tables, icon-button binding");
    decideThemes();
    phaseDone("theme decision");
    bindSettingsFileGroup();
    bindNavigationGroup();
    bindVirtualListGroup();
    registerVirtualListBox(instance);
    lastPreviewedIndex = -1;
    buildAboutText();
    describeFonts();
    phaseDone("other binding, list class, About text, fonts");
    startUp();
    phaseDone("settings, language, data-file check");

    createWindows(instance);
    fillNavigationRecords();
    phaseDone("window creation");
    setUpInitialView();
    phaseDone("initial view: category loaded and listed");
    installTypeAheadSubclass();
    addToolTips();
    mainNavigation.focusTarget = forms.typeAheadEdit;
    restoreFocus(mainNavigation);
    refreshPreview();
    setPreTranslateHook(navigatorHook);
    phaseDone("subclass, tool tips, focus and first preview");
    placeMainWindow();
    showWindow(forms.mainForm);
    phaseDone(lastStartUpPhase);

    runMessageLoop();
    ExitProcess(0);
}
