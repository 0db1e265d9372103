/*
 * Runs the settings window and the About box. openSettings disables the main window and fills the
 * controls from saveWindowPos and activeLanguage; the user then leaves through acceptSettings,
 * which takes the values over, or cancelSettings, which does not. Both end in giveInputBackToMain.
 * A changed language is loaded first and then shown by applyCaptions, because the captions are
 * looked up in the loaded table. The window handles in forms must exist before these functions are
 * called.
 */
#include "localisation/settings_dialog.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "catalogue/category_view.h"
#include "common/list_box_text.h"
#include "localisation/caption_lookup.h"
#include "localisation/language_table.h"
#include "localisation/settings_dialog_text.h"
#include "localisation/settings_file.h"
#include "shell/program_folder.h"
#include "shell/window_registry.h"

std::string aboutText;

namespace {

constexpr const char* aboutToolTipSuffix = " Kiv DAZ Ivudaz";

// Owns a search handle and closes it on every way out of the scope. Copying is deleted because two
// owners would close the same handle twice.
struct FindHandle {
    HANDLE handle;
    explicit FindHandle(HANDLE h) : handle(h) {}
    ~FindHandle() { if (handle != INVALID_HANDLE_VALUE) FindClose(handle); }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
};

// Pairs a caption key with a member of Forms rather than with a window handle, so the table can be
// a compile-time constant although the windows are created later.
struct CaptionedControl {
    HWND Forms::*control;
    const char* key;
};

// The controls that show caption(key) as they are, in the order they are re-captioned.
constexpr CaptionedControl plainCaptions[] = {
    {&Forms::lblPreview, "LBLPREVIEW"},     {&Forms::lblCopylist, "LBLCOPYLIST"},
    {&Forms::btnSearch, "BTNSEARCH"},       {&Forms::btnClear, "BTNCLEAR"},
    {&Forms::btnCopy, "BTNCOPY"},           {&Forms::searchForm, "FRMSEARCH"},
    {&Forms::lblSearchFor, "LBLSEARCHFOR"}, {&Forms::btnSearch1, "BTNSEARCH1"},
    {&Forms::lblResults, "LBLRESULTS"},     {&Forms::settingsForm, "FRMSETTINGS"},
    {&Forms::grpWindow, "GRPWINDOW"},       {&Forms::chkWindowPos, "CHKWINDOWPOS"},
    {&Forms::grpLanguage, "GRPLANGUAGE"},   {&Forms::btnSettingOk, "BTNSETTINGOK"},
    {&Forms::btnSettingCancel, "BTNSETTINGCANCEL"},
};

void addLanguage(std::string_view language)
{
    // The message needs a null-terminated text, which a string_view does not promise.
    const std::string item(language);
    SendMessageA(forms.languageCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

// The combo box matches its items without regard to case; the active language is found by bytes.
void selectActiveLanguage()
{
    const auto count = static_cast<int>(SendMessageA(forms.languageCombo, CB_GETCOUNT, 0, 0));
    std::vector<std::string> items;
    // CB_GETCOUNT gives -1 on an error; the list then stays empty and the loop does not run.
    items.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) items.push_back(comboBoxItemText(forms.languageCombo, i));
    // An active language that is not in the list gives -1, which CB_SETCURSEL takes as clearing
    // the selection.
    SendMessageA(forms.languageCombo, CB_SETCURSEL, static_cast<WPARAM>(indexOfLanguage(items, activeLanguage)), 0);
}

// The main window is enabled before the settings window is hidden; while it is disabled Windows
// cannot activate it and may bring another program to the front.
void giveInputBackToMain()
{
    EnableWindow(forms.mainForm, TRUE);
    ShowWindow(forms.settingsForm, SW_HIDE);
    EnableWindow(forms.settingsForm, FALSE);
    mainNavigation.focusTarget = forms.typeAheadEdit;
    restoreFocus(mainNavigation);
}

}  // namespace

std::string buildAboutText()
{
    aboutText = aboutBoxText();
    return aboutText;
}

std::string aboutToolTipText() { return caption("TOOLTIPABOUT") + aboutToolTipSuffix; }

void openSettings()
{
    EnableWindow(forms.mainForm, FALSE);
    EnableWindow(forms.settingsForm, TRUE);
    SendMessageA(forms.chkWindowPos, BM_SETCHECK, saveWindowPos ? BST_CHECKED : BST_UNCHECKED, 0);
    // The list is rebuilt at each opening; without the reset the languages would be added again.
    SendMessageA(forms.languageCombo, CB_RESETCONTENT, 0, 0);
    // English needs no file, so it is added by hand; an English.lng in the folder adds a second
    // entry, and the selection takes the first.
    addLanguage(builtInLanguage);
    listLanguages();
    selectActiveLanguage();
    settingsNavigation.focusTarget = forms.chkWindowPos;
    restoreFocus(settingsNavigation);
    showWindow(forms.settingsForm);
}

void listLanguages()
{
    const std::string pattern = programFolder + std::string(languageFilePattern);
    WIN32_FIND_DATAA found{};
    const FindHandle search(FindFirstFileA(pattern.c_str(), &found));
    if (search.handle == INVALID_HANDLE_VALUE) return;
    // FindFirstFileA has already delivered the first file, so it is added before the next is asked
    // for.
    do {
        addLanguage(languageNameOf(found.cFileName));
    } while (FindNextFileA(search.handle, &found));
}

void acceptSettings()
{
    saveWindowPos = SendMessageA(forms.chkWindowPos, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    const LRESULT selected = SendMessageA(forms.languageCombo, CB_GETCURSEL, 0, 0);
    // With nothing selected the active language stays as it is.
    if (selected != CB_ERR) {
        // Cut just as at start-up, so that the comparison with activeLanguage uses the same length
        // limit.
        const std::string chosen(cutTo(comboBoxItemText(forms.languageCombo, static_cast<int>(selected)), languageNameMaxLength));
        if (chosen != activeLanguage) {
            activeLanguage = chosen;
            // Reading the built-in language would create an empty English.lng where there is none.
            if (activeLanguage != builtInLanguage) readLanguageFile(activeLanguage);
            applyCaptions();
        }
    }
    // Written even when the language is unchanged; the check box value stays in memory here.
    writeSettingString(languageSection, actLanguageKey, activeLanguage);
    giveInputBackToMain();
}

void cancelSettings() { giveInputBackToMain(); }

void applyCaptions()
{
    setCategoryCaptions();
    for (const CaptionedControl& captioned : plainCaptions)
        SetWindowTextA(forms.*captioned.control, caption(captioned.key).c_str());
    setToolTipText(forms.settingsButton, caption("TOOLTIPSETTINGS"));
    setToolTipText(forms.aboutButton, aboutToolTipText());
}

void showAbout()
{
    if (aboutText.empty()) buildAboutText();
    EnableWindow(forms.mainForm, FALSE);
    MessageBoxA(forms.mainForm, aboutText.c_str(), aboutTitle(caption("ABOUT")).c_str(), MB_OK | MB_ICONINFORMATION);
    // Enabled again before the focus is restored, since a disabled window cannot take the keyboard
    // focus.
    EnableWindow(forms.mainForm, TRUE);
    mainNavigation.focusTarget = forms.typeAheadEdit;
    restoreFocus(mainNavigation);
}
