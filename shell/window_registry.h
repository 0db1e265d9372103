#pragma once
// What the shell shares with the features: the handles of the three top-level windows and their
// controls, the shared fonts, the navigation records and the tool tips' texts. Includes nothing of
// the features, so that each of them may use it.

#include <windows.h>

#include <string>

#include "controls/navigation/keyboard_navigator.h"

// Window handles of every window and control, filled by createWindows.
struct Forms {
    HWND mainForm, searchForm, settingsForm;
    HWND btnConst, btnTypes, btnApi, counterLabel, entryList, typeAheadEdit, lblPreview, previewEdit,
        lblCopylist, copylistBox, copylistData, btnSearch, btnClear, btnCopy, settingsButton, aboutButton,
        tooltipWindow;
    HWND lblSearchFor, searchEdit, btnSearch1, lblResults, resultList, resultData;
    HWND grpWindow, chkWindowPos, grpLanguage, languageCombo, btnSettingOk, btnSettingCancel;
};
extern Forms forms;

// The keyboard navigation of each top-level window; filled at start-up once the windows exist.
// Whoever calls restoreFocus sets focusTarget just before.
extern NavigationRecord mainNavigation;
extern NavigationRecord searchNavigation;
extern NavigationRecord settingsNavigation;

// Shared fonts, created by the first control that needs them and never deleted.
HFONT boldLabelFont();
HFONT listFont();
// Fills in the descriptions of the two shared fonts; they are created on first use.
void describeFonts();

// SW_SHOWNORMAL, then an immediate paint.
void showWindow(HWND window);

// Gives settingsButton or aboutButton its tool tip in tooltipWindow, showing text.
void addToolTip(HWND button, const std::string& text);
// Replaces the tool tip text of settingsButton or aboutButton.
void setToolTipText(HWND button, const std::string& text);
