/*
 * Turns an existing button window into an owner-drawn one with an image, by putting
 * iconButtonProcedure in front of the window's own procedure. attachIconButton stores the caller's
 * record and the previous procedure as window properties, and each message looks them up again
 * from there. The record is not copied, so it must outlive the window. A press sets record.state,
 * the release clears it and sends the parent a WM_COMMAND with BN_CLICKED, and each change is
 * painted at once. Many system calls go through iconButtonApi, which has to be ready before a
 * button is attached.
 */
#include "controls/iconbutton/icon_button.h"

#include <optional>

#include "controls/iconbutton/icon_button_functions.h"
#include "controls/iconbutton/icon_button_gdi.h"
#include "controls/iconbutton/icon_button_paint.h"

IconButtonFunctions iconButtonApi;
ThemeFunctions themeApi;
int themesActive = 0;

namespace {

constexpr const char* recordProp = "IconButtonRecord";
constexpr const char* previousProcedureProp = "IconButtonPreviousProc";
constexpr LONG ownerDrawStyle = BS_OWNERDRAW;
constexpr DWORD firstMouseOverMajorVersion = 5;
constexpr DWORD hoverTimeMilliseconds = 1;
// The property is only tested for being there, and GetPropA answers null for a missing one, so the
// stored value must not be zero.
constexpr UINT_PTR mouseOverPresent = 1;

// Null once onNcDestroy has removed the property; the procedure then handles nothing itself.
IconButtonRecord* recordOf(HWND button)
{
    return static_cast<IconButtonRecord*>(iconButtonApi.GetPropA(button, recordProp));
}

WNDPROC previousProcedureOf(HWND button)
{
    return reinterpret_cast<WNDPROC>(iconButtonApi.GetPropA(button, previousProcedureProp));
}

// Mouse-over tracking needs TrackMouseEvent, which older systems lack.
bool hasMouseOverTracking()
{
    OSVERSIONINFOA version{};
    // GetVersionExA fails unless the size is set beforehand.
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExA(&version)) return false;
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= firstMouseOverMajorVersion;
}

// UpdateWindow has WM_PAINT handled before it returns, so callers must change record.state or the
// mouse-over property first, or the old look is drawn.
void repaintNow(HWND button)
{
    InvalidateRect(button, nullptr, FALSE);
    UpdateWindow(button);
}

// Uses the cursor's present place, not the one in the message; both it and the window rectangle
// are in screen coordinates. The right and bottom edges count as outside: a window from 10 to 50
// holds 10 to 49. A failed query also counts as outside.
bool cursorInside(HWND button)
{
    POINT cursor;
    RECT window;
    if (!iconButtonApi.GetCursorPos(&cursor) || !GetWindowRect(button, &window)) return false;
    return iconButtonApi.PtInRect(&window, cursor) != FALSE;
}

// SendMessageA returns only when the parent has dealt with the click, and the parent may destroy
// the button meanwhile. Callers therefore do this last and do not touch the record afterwards.
void sendClick(HWND button)
{
    const int id = static_cast<int>(GetWindowLongA(button, GWL_ID));
    SendMessageA(iconButtonApi.GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

void releaseImage(IconButtonImageType type, HANDLE image)
{
    if (!image) return;
    if (type == iconButtonIcon) iconButtonApi.DestroyIcon(static_cast<HICON>(image));
    else DeleteObject(image);
}

// Gives back the image the button loaded; a caller's image in `image` is left alone.
void releaseOwnedImage(IconButtonRecord& record)
{
    releaseImage(record.ownedImageType, record.ownedImage);
    // Without this the record would keep pointing at a handle that was just deleted. The
    // comparison has to come before ownedImage is cleared.
    if (record.image == record.ownedImage) record.image = nullptr;
    record.ownedImage = nullptr;
}

// The structure starts zeroed, so a failed GetObjectA gives a size of 0 by 0.
SIZE bitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    GetObjectA(bitmap, sizeof(info), &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

SIZE iconSize(HICON icon)
{
    ICONINFO info{};
    if (!iconButtonApi.GetIconInfo(icon, &info)) return SIZE{0, 0};
    SIZE size;
    if (info.hbmColor) {
        size = bitmapSize(info.hbmColor);
    } else {
        // A monochrome icon keeps its AND and XOR masks one above the other.
        size = bitmapSize(info.hbmMask);
        // A 32 by 64 mask thus belongs to a 32 by 32 icon.
        size.cy /= 2;
    }
    // GetIconInfo hands out copies of both bitmaps.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return size;
}

struct ImageAttempt {
    UINT type;
    UINT flags;
};

// Resources before files and bitmaps before icons, so a bitmap file wins over an icon resource.
constexpr ImageAttempt imageAttempts[] = {
    {IMAGE_BITMAP, 0},
    {IMAGE_BITMAP, LR_LOADFROMFILE},
    {IMAGE_ICON, 0},
    {IMAGE_ICON, LR_LOADFROMFILE},
};

// Whether a file of this name might be there. Asking LoadImageA to load a file costs Wine about
// a millisecond even when there is none, and the buttons' images are resources; a name that the
// file system says does not exist cannot load from a file, so those attempts are not made.
bool mayNameFile(const char* name)
{
    if (GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES) return true;
    // Must be read before any other system call can overwrite it. Errors other than the two below,
    // such as a denied access, leave open whether the file exists, so loading is still tried.
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

// True when an image was loaded.
bool loadImage(IconButtonRecord& record)
{
    // An empty name takes the image away. An image set by the caller is dropped from the record
    // too, but not deleted.
    if (record.imageName[0] == '\0') {
        releaseOwnedImage(record);
        record.imageType = iconButtonBitmap;
        record.ownedImageType = iconButtonBitmap;
        record.image = nullptr;
        record.imageWidth = 0;
        record.imageHeight = 0;
        return false;
    }
    // Ends the name even if the caller filled the whole array; the last character is then lost.
    record.imageName.back() = '\0';
    HINSTANCE module = GetModuleHandleA(nullptr);
    const bool fileMayLoad = mayNameFile(record.imageName.data());
    for (const ImageAttempt& attempt : imageAttempts) {
        const bool fromFile = (attempt.flags & LR_LOADFROMFILE) != 0;
        if (fromFile && !fileMayLoad) continue;
        // A file is loaded with a null module, a resource from the program's own.
        HINSTANCE source = fromFile ? nullptr : module;
        HANDLE image = LoadImageA(source, record.imageName.data(), attempt.type, 0, 0, attempt.flags);
        if (!image) continue;

        const IconButtonImageType type = attempt.type == IMAGE_ICON ? iconButtonIcon : iconButtonBitmap;
        const SIZE size = type == iconButtonIcon ? iconSize(static_cast<HICON>(image))
                                                 : bitmapSize(static_cast<HBITMAP>(image));
        // The old image goes only after the new one is loaded and measured, so when all attempts
        // fail the button keeps what it had. The types are written after this call because it
        // needs the old ownedImageType to choose how to delete.
        releaseOwnedImage(record);
        record.imageType = type;
        record.ownedImageType = type;
        record.image = image;
        record.ownedImage = image;
        record.imageWidth = size.cx;
        record.imageHeight = size.cy;
        return true;
    }
    return false;
}

LRESULT passOn(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    return iconButtonApi.CallWindowProcA(previousProcedureOf(button), button, message, wParam, lParam);
}

LRESULT onPaint(HWND button, IconButtonRecord& record)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(button, &paint);
    if (dc) {
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(button, WM_GETFONT, 0, 0));
        std::optional<SelectedObject> selectedFont;
        // A null font means the system font, which the device context already has. The selection
        // ends with this block, before EndPaint gives the context back.
        if (font) selectedFont.emplace(dc, font);
        paintIconButton(button, dc, &record);
    }
    EndPaint(button, &paint);
    return 0;
}

// The parent's answer is dropped; the sender gets the result of the previous procedure.
LRESULT onForwardToParent(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    SendMessageA(iconButtonApi.GetParent(button), message, wParam, lParam);
    return passOn(button, message, wParam, lParam);
}

LRESULT onSetText(HWND button, WPARAM wParam, LPARAM lParam)
{
    // The previous procedure stores the new text, so it must run before the repaint, which would
    // otherwise draw the old caption.
    const LRESULT result = passOn(button, WM_SETTEXT, wParam, lParam);
    repaintNow(button);
    return result;
}

LRESULT onLButtonDown(HWND button, IconButtonRecord& record)
{
    if (!cursorInside(button)) return 0;
    record.state = BST_PUSHED;
    // Capture brings the release here even when the mouse has left the button, so the pushed state
    // cannot get stuck by dragging off.
    iconButtonApi.SetCapture(button);
    if (GetFocus() != button) SetFocus(button);
    repaintNow(button);
    return 0;
}

LRESULT onLButtonUp(HWND button, IconButtonRecord& record)
{
    // Only a press that began on the button completes a click.
    const bool wasPressed = record.state == BST_PUSHED;
    iconButtonApi.ReleaseCapture();
    record.state = 0;
    repaintNow(button);
    // The press is read before the state is cleared above. Dragging off and letting go outside, or
    // the button being disabled meanwhile, ends the press without a click.
    if (wasPressed && cursorInside(button) && iconButtonApi.IsWindowEnabled(button)) sendClick(button);
    return 0;
}

// Other keys are swallowed and do not reach the previous procedure. Auto-repeat while a key is
// held just sets the same state again.
LRESULT onKeyDown(HWND button, IconButtonRecord& record, WPARAM key)
{
    if (key != VK_RETURN && key != VK_SPACE) return 0;
    record.state = BST_PUSHED;
    repaintNow(button);
    return 0;
}

// The release of any key completes a press by Enter or Space.
LRESULT onKeyUp(HWND button, IconButtonRecord& record)
{
    if (record.state != BST_PUSHED) return 0;
    // Cleared and redrawn before the click is sent, so the button no longer looks pressed while
    // the parent does its work.
    record.state = 0;
    repaintNow(button);
    if (iconButtonApi.IsWindowEnabled(button)) sendClick(button);
    return 0;
}

LRESULT onMouseMove(HWND button)
{
    // A TME_LEAVE request lasts for one WM_MOUSELEAVE only. The property marks that a request is
    // pending; onMouseLeave removes it, so the next move asks again.
    if (!iconButtonApi.GetPropA(button, mouseOverProp)) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = button;
        track.dwHoverTime = hoverTimeMilliseconds;
        iconButtonApi.TrackMouseEvent(&track);
    }
    iconButtonApi.SetPropA(button, mouseOverProp, reinterpret_cast<HANDLE>(mouseOverPresent));
    repaintNow(button);
    return 0;
}

LRESULT onMouseLeave(HWND button)
{
    iconButtonApi.RemovePropA(button, mouseOverProp);
    repaintNow(button);
    return 0;
}

LRESULT onNcDestroy(HWND button, WPARAM wParam, LPARAM lParam)
{
    // Comes first because passOn finds the previous procedure through a property that is removed
    // below. The record itself is not freed here.
    const LRESULT result = passOn(button, WM_NCDESTROY, wParam, lParam);
    iconButtonApi.RemovePropA(button, mouseOverProp);
    iconButtonApi.RemovePropA(button, recordProp);
    iconButtonApi.RemovePropA(button, previousProcedureProp);
    return result;
}

LRESULT CALLBACK iconButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    IconButtonRecord* record = recordOf(button);
    if (!record) return passOn(button, message, wParam, lParam);

    switch (message) {
    case IBM_LOADIMAGE:
        // The previous procedure hears of the message only when no image was loaded; the sender
        // gets 0 either way.
        if (!loadImage(*record)) passOn(button, message, wParam, lParam);
        return 0;
    case WM_DESTROY:
        // Only the image goes here. The properties stay until WM_NCDESTROY, since messages still
        // arrive in between.
        releaseOwnedImage(*record);
        return 0;
    case WM_NCDESTROY:
        return onNcDestroy(button, wParam, lParam);
    case WM_ERASEBKGND:
        // Reports the background as erased, which leaves all drawing to WM_PAINT and avoids
        // flicker.
        return 1;
    case WM_PAINT:
        return onPaint(button, *record);
    case WM_COMMAND:
    case WM_NOTIFY:
        return onForwardToParent(button, message, wParam, lParam);
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        repaintNow(button);
        return 0;
    case WM_SETTEXT:
        return onSetText(button, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        // A double click is a second press.
        SendMessageA(button, WM_LBUTTONDOWN, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        return onLButtonDown(button, *record);
    case WM_LBUTTONUP:
        return onLButtonUp(button, *record);
    case WM_KEYDOWN:
        return onKeyDown(button, *record, wParam);
    case WM_KEYUP:
        return onKeyUp(button, *record);
    case WM_MOUSEMOVE:
        // Leaving the switch hands the message to the previous procedure.
        if (!hasMouseOverTracking()) break;
        return onMouseMove(button);
    case WM_MOUSELEAVE:
        if (!hasMouseOverTracking()) break;
        return onMouseLeave(button);
    }
    return passOn(button, message, wParam, lParam);
}

}  // namespace

// The record is stored before the procedure is replaced, so the first message already finds it,
// and the previous procedure is stored before IBM_LOADIMAGE, which passes on when nothing loads.
// Attach a button once only: a second call would store iconButtonProcedure as its own predecessor,
// and passOn would never end. Procedure addresses travel as LONG, which holds a pointer only in a
// 32-bit build.
void attachIconButton(IconButtonRecord* record, HWND button)
{
    if (!record || !button) return;
    const LONG style = GetWindowLongA(button, GWL_STYLE);
    SetWindowLongA(button, GWL_STYLE, style | ownerDrawStyle);
    iconButtonApi.SetPropA(button, recordProp, record);
    const LONG previous = SetWindowLongA(button, GWL_WNDPROC, reinterpret_cast<LONG>(&iconButtonProcedure));
    iconButtonApi.SetPropA(button, previousProcedureProp, reinterpret_cast<HANDLE>(previous));
    SendMessageA(button, IBM_LOADIMAGE, 0, 0);
}
