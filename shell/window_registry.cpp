#include "shell/window_registry.h"

#include <commctrl.h>

#include <cstring>

Forms forms{};
NavigationRecord mainNavigation;
NavigationRecord searchNavigation;
NavigationRecord settingsNavigation;

namespace {

// The tool-tip structure of common controls 4.70, which every version accepts.
constexpr UINT toolInfoVersion1Size = 40;

LOGFONTA boldLabelDescription{};
LOGFONTA listDescription{};
HFONT boldLabelHandle = nullptr;
HFONT listHandle = nullptr;

// The tool tip control keeps a pointer to the text, so each button's text lives here.
std::string settingsToolTip;
std::string aboutToolTip;

LOGFONTA describeFont(LONG height, LONG weight, const char* face)
{
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

TOOLINFOA toolFor(HWND button, std::string& text)
{
    TOOLINFOA tool{};
    tool.cbSize = toolInfoVersion1Size;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = forms.mainForm;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = text.data();
    return tool;
}

std::string& toolTipTextOf(HWND button)
{
    return button == forms.aboutButton ? aboutToolTip : settingsToolTip;
}

// Keeps text as the button's tool tip and hands it to the tool tip control with message.
void sendToolTip(UINT message, HWND button, const std::string& text)
{
    std::string& stored = toolTipTextOf(button);
    stored = text;
    TOOLINFOA tool = toolFor(button, stored);
    SendMessageA(forms.tooltipWindow, message, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

HFONT boldLabelFont()
{
    if (!boldLabelHandle) {
        boldLabelHandle = CreateFontIndirectA(&boldLabelDescription);
    }
    return boldLabelHandle;
}

HFONT listFont()
{
    if (!listHandle) {
        listHandle = CreateFontIndirectA(&listDescription);
    }
    return listHandle;
}

void describeFonts()
{
    boldLabelDescription = describeFont(8, FW_BOLD, "MS Sans Serif");
    listDescription = describeFont(10, FW_NORMAL, "Courier");
}

void showWindow(HWND window)
{
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
}

void addToolTip(HWND button, const std::string& text) { sendToolTip(TTM_ADDTOOLA, button, text); }

void setToolTipText(HWND button, const std::string& text) { sendToolTip(TTM_UPDATETIPTEXTA, button, text); }
