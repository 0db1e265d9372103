/*
 * Builds the main, search and settings windows with their controls from constant tables and passes
 * their messages to the handlers stored with each window. Creation appends one record per window
 * or control, and a record's index doubles as the control identifier, so WM_COMMAND leads straight
 * back to its sender. The form class must be registered before createWindows runs, and the caption
 * tables and saved window position must be loaded by then, because both are read during creation.
 * Messages to the forms arrive in formDispatcher; key and double-click messages of the controls
 * come in through deliverToControlSlots as a MSG.
 */
#include "shell/forms.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "catalogue/preview_highlighter.h"
#include "controls/iconbutton/icon_button.h"
#include "controls/vlistbox/virtual_list_box.h"
#include "localisation/language_table.h"
#include "localisation/settings_dialog.h"
#include "localisation/settings_file.h"
#include "shell/dispatch.h"

namespace {

// Outer sizes, frame and title bar included; the client area the controls are laid out in is
// smaller.
constexpr int mainFormWidth = 710;
constexpr int mainFormHeight = 473;
constexpr int searchFormWidth = 365;
constexpr int searchFormHeight = 335;
constexpr int settingsFormWidth = 250;
constexpr int settingsFormHeight = 190;

// A control identifier travels in the low 12 bits of WM_COMMAND's wParam.
constexpr WPARAM commandIdMask = 0xFFF;

constexpr const char* buttonClass = "BUTTON";
constexpr const char* staticClass = "STATIC";
constexpr const char* editClass = "EDIT";
constexpr const char* listBoxClass = "LISTBOX";
constexpr const char* comboBoxClass = "COMBOBOX";
constexpr const char* richEditClass = "RichEdit20a";

// The row of kindStyle a control is created from. HiddenListBox differs from ListBox just by
// lacking WS_VISIBLE.
enum class ControlKind {
    PushButton,
    DefaultPushButton,
    CheckBox,
    GroupBox,
    Label,
    EditBox,
    ListBox,
    HiddenListBox,
    ComboBox,
    RichEdit,
    VirtualList,
    IconButton
};

// WS_CHILD is left out of these styles because createControl adds it to whatever kindStyle
// returns.
struct KindStyle {
    const char* className;
    DWORD style;
    DWORD exStyle;
};

// LBS_NOINTEGRALHEIGHT keeps the heights of the layout tables exact; without it a list box shrinks
// to a whole number of rows. LBS_USETABSTOPS makes tab characters in the items expand into
// columns.
constexpr DWORD listBoxStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS |
                               LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;

KindStyle kindStyle(ControlKind kind)
{
    switch (kind) {
    case ControlKind::PushButton:
        return {buttonClass, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::DefaultPushButton:
        return {buttonClass, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0};
    case ControlKind::CheckBox:
        return {buttonClass, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case ControlKind::GroupBox:
        return {buttonClass, WS_VISIBLE | BS_GROUPBOX | BS_LEFT | BS_NOTIFY, 0};
    case ControlKind::Label:
        return {staticClass, WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_CENTERIMAGE, 0};
    case ControlKind::EditBox:
        return {editClass, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_NOHIDESEL, WS_EX_CLIENTEDGE};
    case ControlKind::ListBox:
        return {listBoxClass, WS_VISIBLE | listBoxStyle, 0};
    case ControlKind::HiddenListBox:
        return {listBoxClass, listBoxStyle, 0};
    // CBS_SORT places each added item alphabetically, so an item's index does not follow the order
    // of adding and has to be looked up afterwards.
    case ControlKind::ComboBox:
        return {comboBoxClass, WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS, 0};
    case ControlKind::RichEdit:
        return {richEditClass,
                WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                    ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN | ES_SUNKEN,
                WS_EX_CLIENTEDGE};
    case ControlKind::VirtualList:
        return {virtualListBoxClassName, WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::IconButton:
        return {buttonClass, WS_VISIBLE | BS_PUSHBUTTON, 0};
    }
    // Reached just for a value outside the enumeration: the result is an invisible static control.
    return {staticClass, 0, 0};
}

// Default maps to no font of its own, which leaves the control with the stock font that
// setDefaultFont gave it.
enum class FontChoice { Default, BoldLabel, List };

// Icon buttons sit at the right edge: their x is counted from the client area's right side.
constexpr int fromRight = 0x10000;

// One row of a layout table. Handles are named as pointers to members of Forms, so the constant
// table can say where createControl stores the new window before that window exists.
struct ControlSpec {
    HWND Forms::*handle;
    ControlKind kind;
    // An x of fromRight / 2 (32,768) or more counts from the right edge of the client area; a
    // smaller one counts from the left.
    int x, y, width, height;
    FontChoice font;
    const char* captionKey;  // null: no caption
    // The parent's handle is read at the moment of creation, so a parent must stand earlier in the
    // table than its child, as copylistBox does before copylistData.
    HWND Forms::*parent;     // null: the form itself
    EventSlots slots;
};

// Slots are filled by position: click, key down, key up, double click, close, general message.
// Those left out at the end are null, and the delivering functions skip a null slot.
constexpr EventSlots clickSlots{onButtonClick};
constexpr EventSlots typeAheadSlots{nullptr, onTypeAheadKeyDown, onControlKeyUp};
constexpr EventSlots listSlots{nullptr, nullptr, onControlKeyUp, onListDoubleClick};
constexpr EventSlots noSlots{};

// In creation order, which is also the tab order.
const ControlSpec mainControls[] = {
    {&Forms::btnConst, ControlKind::PushButton, 5, 15, 80, 20, FontChoice::Default, "BTNCONST", nullptr, clickSlots},
    {&Forms::btnTypes, ControlKind::PushButton, 90, 15, 80, 20, FontChoice::Default, "BTNTYPES", nullptr, clickSlots},
    {&Forms::btnApi, ControlKind::PushButton, 175, 15, 80, 20, FontChoice::Default, "BTNAPI", nullptr, clickSlots},
    {&Forms::counterLabel, ControlKind::Label, 5, 50, 250, 14, FontChoice::BoldLabel, nullptr, nullptr, noSlots},
    {&Forms::entryList, ControlKind::VirtualList, 5, 65, 250, 346, FontChoice::Default, nullptr, nullptr, noSlots},
    {&Forms::typeAheadEdit, ControlKind::EditBox, 5, 415, 250, 20, FontChoice::Default, nullptr, nullptr,
     typeAheadSlots},
    {&Forms::lblPreview, ControlKind::Label, 260, 10, 300, 14, FontChoice::BoldLabel, "LBLPREVIEW", nullptr, noSlots},
    {&Forms::previewEdit, ControlKind::RichEdit, 260, 25, 437, 155, FontChoice::List, nullptr, nullptr, noSlots},
    {&Forms::lblCopylist, ControlKind::Label, 260, 185, 300, 14, FontChoice::BoldLabel, "LBLCOPYLIST", nullptr,
     noSlots},
    {&Forms::copylistBox, ControlKind::ListBox, 260, 200, 437, 211, FontChoice::List, nullptr, nullptr, listSlots},
    {&Forms::copylistData, ControlKind::HiddenListBox, 0, 0, 0, 0, FontChoice::Default, nullptr, &Forms::copylistBox,
     noSlots},
    {&Forms::btnSearch, ControlKind::PushButton, 260, 415, 100, 20, FontChoice::Default, "BTNSEARCH", nullptr,
     clickSlots},
    {&Forms::btnClear, ControlKind::PushButton, 410, 415, 140, 20, FontChoice::Default, "BTNCLEAR", nullptr,
     clickSlots},
    {&Forms::btnCopy, ControlKind::PushButton, 555, 415, 140, 20, FontChoice::Default, "BTNCOPY", nullptr, clickSlots},
    {&Forms::settingsButton, ControlKind::IconButton, fromRight - 47, 0, 23, 23, FontChoice::Default, nullptr, nullptr,
     clickSlots},
    {&Forms::aboutButton, ControlKind::IconButton, fromRight - 24, 0, 23, 23, FontChoice::Default, nullptr, nullptr,
     clickSlots},
};

// These rows follow the main window's controls in the records, so moving or adding a row in either
// table renumbers the identifiers after it. Nothing here depends on a fixed number.
const ControlSpec searchControls[] = {
    {&Forms::lblSearchFor, ControlKind::Label, 10, 10, 250, 14, FontChoice::BoldLabel, "LBLSEARCHFOR", nullptr,
     noSlots},
    {&Forms::searchEdit, ControlKind::EditBox, 10, 25, 250, 20, FontChoice::Default, nullptr, nullptr, noSlots},
    {&Forms::btnSearch1, ControlKind::PushButton, 270, 25, 80, 20, FontChoice::Default, "BTNSEARCH1", nullptr,
     clickSlots},
    {&Forms::lblResults, ControlKind::Label, 10, 50, 250, 14, FontChoice::BoldLabel, "LBLRESULTS", nullptr, noSlots},
    {&Forms::resultList, ControlKind::ListBox, 10, 65, 340, 227, FontChoice::List, nullptr, nullptr, listSlots},
    {&Forms::resultData, ControlKind::HiddenListBox, 0, 0, 0, 0, FontChoice::Default, nullptr, nullptr, noSlots},
};

// The group boxes are siblings of the controls drawn inside them, not their parents, so all
// coordinates count from the form: the check box at y 30 lies within the box that spans 10 to 55.
const ControlSpec settingsControls[] = {
    {&Forms::grpWindow, ControlKind::GroupBox, 10, 10, 224, 45, FontChoice::Default, "GRPWINDOW", nullptr, noSlots},
    {&Forms::chkWindowPos, ControlKind::CheckBox, 20, 30, 200, 14, FontChoice::Default, "CHKWINDOWPOS", nullptr,
     noSlots},
    {&Forms::grpLanguage, ControlKind::GroupBox, 10, 60, 224, 50, FontChoice::Default, "GRPLANGUAGE", nullptr,
     noSlots},
    {&Forms::languageCombo, ControlKind::ComboBox, 20, 80, 205, 20, FontChoice::Default, nullptr, nullptr, noSlots},
    {&Forms::btnSettingOk, ControlKind::DefaultPushButton, 30, 130, 80, 20, FontChoice::Default, "BTNSETTINGOK",
     nullptr, clickSlots},
    {&Forms::btnSettingCancel, ControlKind::PushButton, 130, 130, 80, 20, FontChoice::Default, "BTNSETTINGCANCEL",
     nullptr, clickSlots},
};

// Either title or titleKey must be set: createForm looks titleKey up whenever title is null.
struct FormSpec {
    HWND Forms::*handle;
    const char* title;       // fixed title, or null when titleKey gives it
    const char* titleKey;
    DWORD exStyle;
    DWORD removedStyle;      // taken out of WS_OVERLAPPEDWINDOW after creation
    int width, height;
    bool owned;              // owned by the main window, created disabled and centred
    EventSlots slots;
};

// Only the main window has a general message handler; for the other two forms, messages without a
// slot go on to DefWindowProcA.
constexpr EventSlots mainFormSlots{nullptr, nullptr, nullptr, nullptr, onFormClose, onMainMessage};
constexpr EventSlots secondaryFormSlots{nullptr, nullptr, nullptr, nullptr, onFormClose};

// The main window keeps its minimise box, while the two owned forms lose theirs as well.
const FormSpec mainFormSpec{&Forms::mainForm, programTitle, nullptr, WS_EX_CONTROLPARENT,
                            WS_THICKFRAME | WS_MAXIMIZEBOX, mainFormWidth, mainFormHeight, false, mainFormSlots};
const FormSpec searchFormSpec{&Forms::searchForm, nullptr, "FRMSEARCH", WS_EX_CONTROLPARENT | WS_EX_NOPARENTNOTIFY,
                              WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, searchFormWidth, searchFormHeight,
                              true, secondaryFormSlots};
const FormSpec settingsFormSpec{&Forms::settingsForm, nullptr, "FRMSETTINGS",
                                WS_EX_CONTROLPARENT | WS_EX_NOPARENTNOTIFY,
                                WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, settingsFormWidth,
                                settingsFormHeight, true, secondaryFormSlots};

// Index = control identifier: 0 is the main window, then every window and control in creation order.
std::vector<ControlRecord> records;

// Set by registerFormClass and again by createWindows; the window class and the windows created
// from it must use the same instance.
HINSTANCE programInstance = nullptr;

IconButtonRecord settingsIconRecord;
IconButtonRecord aboutIconRecord;

// Null means that no further font is to be sent, not that something failed.
HFONT fontFor(FontChoice choice)
{
    switch (choice) {
    case FontChoice::BoldLabel:
        return boldLabelFont();
    case FontChoice::List:
        return listFont();
    case FontChoice::Default:
        break;
    }
    return nullptr;
}

// A stock font belongs to the system and needs no deletion. FALSE leaves out the immediate redraw.
void setDefaultFont(HWND window)
{
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), FALSE);
}

// The bits are flipped, not cleared: a bit that is set goes away, one that is not set would be
// added, and a second call undoes the first. The bits in the form tables are all part of
// WS_OVERLAPPEDWINDOW, so there it removes them. SWP_FRAMECHANGED makes Windows recompute the
// frame, which it does not do on a style change alone.
void toggleStyle(HWND window, DWORD bits)
{
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    SetWindowLongA(window, GWL_STYLE, style ^ static_cast<LONG>(bits));
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int clientWidth(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client.right - client.left;
}

// An outer window rectangle in screen coordinates.
struct WindowPlace {
    int x, y, width, height;
};

// A window of the given outer size limited to the primary screen's size and centred there.
WindowPlace centredOnScreen(int width, int height)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Limiting the size first keeps the position from turning negative. On a 1920 by 1080 screen
    // the main window lands at (605, 303); on a screen 640 wide it becomes 640 wide at x 0.
    const int limitedWidth = std::min(width, screenWidth);
    const int limitedHeight = std::min(height, screenHeight);
    return {(screenWidth - limitedWidth) / 2, (screenHeight - limitedHeight) / 2, limitedWidth, limitedHeight};
}

// Where the main window is shown: at its saved position, or centred on the primary screen.
WindowPlace mainWindowPlace()
{
    // The settings hold a position but no size, so the size is the fixed one and is not limited to
    // the screen.
    if (saveWindowPos != 0) {
        return {windowLeftPos, windowTopPos, mainFormWidth, mainFormHeight};
    }
    return centredOnScreen(mainFormWidth, mainFormHeight);
}

// Under Wine a window name of 32,767 characters or more fails the creation or comes out cut to its
// length modulo 65,536, while a text set on the existing window is kept whole: a long caption is
// given to the window after its creation. A short one is given with the creation, which spares a
// button the second handling of its text (under Wine 0.2 ms a button).
constexpr std::size_t longestCaptionAtCreation = 4096;

// Returns null when the creation fails. The record is read but not changed, so the caller stores
// the handle. For a child window menuOrId carries the control identifier; for a top-level window
// it is null.
HWND createWindowOf(const ControlRecord& record, HMENU menuOrId)
{
    // A caption of 4096 bytes still goes with the creation; one of 4097 is set afterwards.
    const bool captionAtCreation = record.caption.size() <= longestCaptionAtCreation;
    HWND window = CreateWindowExA(record.exStyle, record.className, captionAtCreation ? record.caption.c_str() : "",
                                  record.style, record.x, record.y, record.width, record.height, record.parent,
                                  menuOrId, programInstance, nullptr);
    if (window && !captionAtCreation) {
        SetWindowTextA(window, record.caption.c_str());
    }
    return window;
}

// The main form has to be created first: the owned forms read forms.mainForm as their owner here,
// and index 0 belongs to the main window.
HWND createForm(const FormSpec& layout)
{
    ControlRecord record;
    record.exStyle = layout.exStyle;
    record.className = formClassName;
    record.caption = layout.title ? std::string(layout.title) : caption(layout.titleKey);
    record.style = WS_OVERLAPPEDWINDOW;
    record.width = layout.width;
    record.height = layout.height;
    record.parent = layout.owned ? forms.mainForm : nullptr;
    record.id = static_cast<int>(records.size());
    record.slots = layout.slots;
    record.x = CW_USEDEFAULT;
    record.y = CW_USEDEFAULT;
    // Made where it will be placed: moving a hidden top-level window costs Wine milliseconds,
    // and the window ends up the same. The main window keeps its full size until it is placed,
    // since the icon buttons are put by its client width.
    if (layout.owned) {
        const WindowPlace place = centredOnScreen(layout.width, layout.height);
        record.x = place.x;
        record.y = place.y;
        record.width = place.width;
        record.height = place.height;
    } else {
        const WindowPlace place = mainWindowPlace();
        // The sizes differ only when the screen is smaller than the window. The position then
        // stays CW_USEDEFAULT at full size, and placeMainWindow does the shrinking and centring.
        if (place.width == layout.width && place.height == layout.height) {
            record.x = place.x;
            record.y = place.y;
        }
    }
    HWND window = createWindowOf(record, nullptr);
    record.handle = window;
    // Messages sent while CreateWindowExA runs come before this point, so findRecord does not know
    // the window yet and they fall through to DefWindowProcA.
    records.push_back(record);
    forms.*layout.handle = window;
    setDefaultFont(window);
    // This must come before the controls are created: losing the sizing border can change the
    // client width from which the icon buttons are placed.
    toggleStyle(window, layout.removedStyle);
    return window;
}

void makeIconButton(HWND button, IconButtonRecord& record, const char* imageName)
{
    // strncpy fills the rest of the copied range with zeros but leaves the array's last byte
    // untouched, so the record's initial zero there is what ends a name of full length.
    std::strncpy(record.imageName.data(), imageName, record.imageName.size() - 1);
    record.imageX = iconButtonCentred;
    record.imageY = iconButtonCentred;
    record.textX = iconButtonCentred;
    record.textY = iconButtonCentred;
    record.backColour = iconButtonSystemColour;
    record.textColour = iconButtonSystemColour;
    record.transparentColour = RGB(255, 0, 255);
    SetWindowLongA(button, GWL_STYLE, GetWindowLongA(button, GWL_STYLE) & ~static_cast<LONG>(WS_TABSTOP));
    // Called last, so that the button is attached with its record already filled in.
    attachIconButton(&record, button);
}

// Works like createForm, but for a child window: the form must already have its final client
// width, and the new handle goes both into the record and into the member of forms that the table
// row names.
void createControl(HWND form, const ControlSpec& layout)
{
    const KindStyle kind = kindStyle(layout.kind);
    ControlRecord record;
    record.exStyle = kind.exStyle;
    record.className = kind.className;
    record.caption = layout.captionKey ? caption(layout.captionKey) : std::string();
    record.style = WS_CHILD | kind.style;
    // For settingsButton, x is 65,536 - 47, so with a client width of 704 it lands at 704 - 47 =
    // 657. Being 23 wide it ends at 680, where aboutButton begins (704 - 24).
    record.x = layout.x >= fromRight / 2 ? clientWidth(form) + (layout.x - fromRight) : layout.x;
    record.y = layout.y;
    record.width = layout.width;
    record.height = layout.height;
    record.parent = layout.parent ? forms.*layout.parent : form;
    record.id = static_cast<int>(records.size());
    record.slots = layout.slots;
    // For a child window the menu parameter is its identifier, which Windows sends back in the low
    // word of WM_COMMAND's wParam. It equals the index this record gets when it is pushed below.
    HWND control = createWindowOf(record, reinterpret_cast<HMENU>(static_cast<INT_PTR>(record.id)));
    record.handle = control;
    setDefaultFont(control);
    record.font = fontFor(layout.font);
    if (record.font) {
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(record.font), FALSE);
    }
    records.push_back(record);
    forms.*layout.handle = control;
}

// The array is taken by reference so that its length is deduced and a new table row needs no
// change here.
template <std::size_t count>
void createControls(HWND form, const ControlSpec (&specs)[count])
{
    for (const ControlSpec& layout : specs) {
        createControl(form, layout);
    }
}

// This window gets no entry in the records: it has no slots, and an entry would shift the
// identifiers of all controls after it. InitCommonControls has to run first because it registers
// the tool tip class.
void createToolTipWindow()
{
    InitCommonControls();
    ControlRecord toolTip;
    toolTip.className = TOOLTIPS_CLASSA;
    toolTip.style = TTS_ALWAYSTIP | TTS_NOANIMATE;
    toolTip.x = toolTip.y = toolTip.width = toolTip.height = CW_USEDEFAULT;
    forms.tooltipWindow = createWindowOf(toolTip, nullptr);
    SendMessageA(forms.tooltipWindow, TTM_ACTIVATE, TRUE, 0);
}

// createControl sets WS_CHILD, and WS_OVERLAPPEDWINDOW does not contain it, so this bit separates
// controls from forms within the one list of records.
bool isControl(const ControlRecord& record)
{
    return (record.style & WS_CHILD) != 0;
}

// Gives null for the forms, for the tool tip window and for windows that controls create inside
// themselves.
ControlRecord* controlRecord(HWND handle)
{
    ControlRecord* record = findRecord(handle);
    return record && isControl(*record) ? record : nullptr;
}

}  // namespace

// Has to run before createWindows, since the three forms are created from this class and share
// formDispatcher.
void registerFormClass(HINSTANCE instance)
{
    programInstance = instance;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = formDispatcher;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(LoadImageA(instance, "AppIco", IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    windowClass.hIconSm = static_cast<HICON>(LoadImageA(instance, "AppIco", IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class background may be a system colour index plus one; the added one keeps index 0
    // distinct from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = formClassName;
    RegisterClassExA(&windowClass);
}

void createWindows(HINSTANCE instance)
{
    programInstance = instance;
    // Identifiers are taken from the size of the list, so it must be empty for the main window to
    // get 0.
    records.clear();
    HWND mainForm = createForm(mainFormSpec);
    createToolTipWindow();
    // The rich edit class must exist before the preview is created.
    loadRichEditLibrary();
    createControls(mainForm, mainControls);
    makeIconButton(forms.settingsButton, settingsIconRecord, "settings_ico");
    makeIconButton(forms.aboutButton, aboutIconRecord, "info_ico");

    HWND searchForm = createForm(searchFormSpec);
    createControls(searchForm, searchControls);
    // WS_OVERLAPPEDWINDOW does not include WS_VISIBLE, so the form is hidden as well as disabled
    // until it is opened.
    EnableWindow(searchForm, FALSE);

    HWND settingsForm = createForm(settingsFormSpec);
    createControls(settingsForm, settingsControls);
    EnableWindow(settingsForm, FALSE);
}

// Needs createWindows to have run, because the button handles are filled in there.
void addToolTips()
{
    addToolTip(forms.settingsButton, caption("TOOLTIPSETTINGS"));
    addToolTip(forms.aboutButton, aboutToolTipText());
}

// A linear search. The returned pointer goes into the vector and holds until the next record is
// added, which happens only inside createWindows.
ControlRecord* findRecord(HWND handle)
{
    // A record whose window could not be created keeps a null handle; without this test a null
    // argument would find that record.
    if (!handle) {
        return nullptr;
    }
    for (ControlRecord& record : records) {
        if (record.handle == handle) {
            return &record;
        }
    }
    return nullptr;
}

// An identifier outside the list gives null, so a number taken from a message can be passed in
// unchecked. Id 0 gives the main window, which callers wanting a control must sort out themselves.
ControlRecord* findRecordById(int id)
{
    if (id < 0 || static_cast<std::size_t>(id) >= records.size()) {
        return nullptr;
    }
    return &records[static_cast<std::size_t>(id)];
}

// An unknown window gives an empty string and not null, so the result can be compared as text
// without a test first.
const char* createdClassName(HWND handle)
{
    const ControlRecord* record = findRecord(handle);
    return record ? record->className : "";
}

// Windows addresses key and double-click messages to the control itself, so the form's procedure
// does not receive them. This function picks them out of the MSG by its window; it returns
// nothing, so the caller cannot learn whether a handler ran.
void deliverToControlSlots(const MSG& message)
{
    ControlRecord* record = controlRecord(message.hwnd);
    if (!record) {
        return;
    }
    switch (message.message) {
    case WM_KEYDOWN:
        // Tab is kept from the key-down handlers, but its key-up still reaches the keyUp slot.
        if (record->slots.keyDown && message.wParam != VK_TAB) {
            record->slots.keyDown(message.hwnd, message.message, LOWORD(message.wParam), message.lParam);
        }
        break;
    case WM_KEYUP:
        if (record->slots.keyUp) {
            record->slots.keyUp(message.hwnd, message.message, LOWORD(message.wParam), message.lParam);
        }
        break;
    // All three mouse buttons share one slot; the handler can tell them apart by the message it is
    // given.
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (record->slots.doubleClick) {
            record->slots.doubleClick(message.hwnd, message.message, message.wParam, message.lParam);
        }
        break;
    default:
        break;
    }
}

// Usually ends at the comparison, since createForm made the window at this very place. It moves
// the window when the creation had to leave the position to Windows, or when the saved position
// has changed since.
void placeMainWindow()
{
    RECT bounds{};
    GetWindowRect(forms.mainForm, &bounds);
    const WindowPlace place = mainWindowPlace();
    if (bounds.left == place.x && bounds.top == place.y && bounds.right - bounds.left == place.width &&
        bounds.bottom - bounds.top == place.height) {
        return;
    }
    if (saveWindowPos != 0) {
        SetWindowPos(forms.mainForm, nullptr, windowLeftPos, windowTopPos, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        centreOnScreen(forms.mainForm);
    }
}

// Starts from the window's present outer size, so a window larger than the screen is shrunk too.
void centreOnScreen(HWND window)
{
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const WindowPlace place = centredOnScreen(bounds.right - bounds.left, bounds.bottom - bounds.top);
    MoveWindow(window, place.x, place.y, place.width, place.height, TRUE);
}

namespace {

// Once a close handler has run, DefWindowProcA is not called, so the window is not destroyed
// unless the handler does it. A form without a handler gets the default, which destroys it.
LRESULT onClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlRecord* record = findRecord(window);
    if (record && record->slots.close) {
        record->slots.close(window, message, wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The sender is found by its identifier alone, whichever form received the message: a wParam of 14
// leads to record 14, btnCopy. isControl turns away id 0, the main window. The notification code
// in the high word is not tested here but passed on in wParam. With the 12-bit mask, identifiers
// must stay below 4096.
LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlRecord* control = findRecordById(static_cast<int>(LOWORD(wParam) & commandIdMask));
    if (control && isControl(*control) && control->slots.click) {
        control->slots.click(control->handle, message, wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT onOtherMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlRecord* record = findRecord(window);
    if (record && record->slots.general) {
        const LRESULT result = record->slots.general(window, message, wParam, lParam);
        // A result of 0 counts as not handled, so DefWindowProcA still runs after the handler; a
        // handler that wants to stop the default must return something else.
        if (result != 0) {
            return result;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// The window procedure shared by the three forms. The order of decision is fixed: destruction,
// closing and commands have their own paths, drawing messages go to the default, and the rest may
// go to a general handler.
LRESULT CALLBACK formDispatcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Destroying any of the three forms ends the message loop, so the search and settings windows
    // have to be hidden, not destroyed, while the program is to go on.
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        return onClose(window, message, wParam, lParam);
    case WM_COMMAND:
        return onCommand(window, message, wParam, lParam);
    // These go straight to the default procedure, so a general handler never sees them, even if
    // one is set.
    case WM_PAINT:
    case WM_SIZE:
    case WM_DRAWITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return onOtherMessage(window, message, wParam, lParam);
    }
}
