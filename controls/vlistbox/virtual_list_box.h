#pragma once
// A self-drawn single-selection list that keeps no item text: it reads each visible row out of
// its owner's CR-LF text through a table of line offsets.

#include <windows.h>

constexpr char virtualListBoxClassName[] = "QzVirtListbox";

// Sent to the parent: wParam = (control id << 16) | notification code, lParam = the control.
constexpr UINT VLBM_NOTIFY = 0x9000;

// wParam = const std::string* (owned by the caller, kept alive and unchanged while shown),
// lParam = number of CR-LF terminated items in it.
constexpr UINT VLBM_SETITEMS = 0x9001;
constexpr UINT VLBM_REFRESH = 0x9002;
constexpr UINT VLBM_GETCURSEL = 0x9003;
// wParam = index, lParam = nonzero to repaint now; returns the new selection.
constexpr UINT VLBM_SETCURSEL = 0x9004;
constexpr UINT VLBM_GETTOPINDEX = 0x9005;
// wParam = index, lParam = nonzero to repaint now; returns the new top index.
constexpr UINT VLBM_SETTOPINDEX = 0x9006;
constexpr UINT VLBM_REBUILD = 0x9007;
constexpr UINT VLBM_GETSELECTED = 0x9008;
// wParam = index; selects it, scrolls it into view and repaints; returns the new selection.
constexpr UINT VLBM_SELECTITEM = 0x9009;

constexpr WORD VLBN_RETURN = 0x9100;
constexpr WORD VLBN_CODE1 = 1;  // follows every VLBN_RETURN
constexpr WORD VLBN_SPACE = 0x9101;
constexpr WORD VLBN_DELETE = 0x9102;
constexpr WORD VLBN_DBLCLK = 0x9103;
// Every paint that draws the selection bar (selection at or below the top row); not a change
// notification.
constexpr WORD VLBN_SELDRAWN = 0x9104;

// Registers the window class; needs virtualListApi (virtual_list_functions.h) filled first.
bool registerVirtualListBox(HINSTANCE instance);
