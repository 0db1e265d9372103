/*
 * Draws an icon button in layers: face and edge, then image, caption and focus rectangle.
 * paintIconButton gathers the caption, its size, the theme and the button's state, and the helpers
 * derive positions and looks from them. Bitmaps are drawn through 1-bit masks made from their
 * transparent colour, while icons are left to the system. The caller must have selected the
 * caption font into the dc, because measuring and classic drawing both use it. Guard objects undo
 * selections and free what a paint created, so their order of declaration matters.
 */
#include "controls/iconbutton/icon_button_paint.h"

#include <array>
#include <optional>
#include <cstddef>

#include "controls/iconbutton/icon_button.h"
#include "controls/iconbutton/icon_button_functions.h"
#include "controls/iconbutton/icon_button_gdi.h"

namespace {

// Includes the terminating zero, so at most 255 characters of a caption are shown.
constexpr std::size_t captionBufferSize = 256;
constexpr const wchar_t* themeClass = L"Button";
// Part and state numbers must match those the theme library defines for the Button class.
constexpr int themePushButtonPart = 1;
constexpr int themeNormal = 1;
constexpr int themeMouseOver = 2;
constexpr int themePressed = 3;
constexpr int themeDisabled = 4;
constexpr int focusInset = 3;
constexpr int pressedShift = 1;
// Brush where the source is black, destination where it is white.
constexpr DWORD ropBrushWhereSourceBlack = 0x00B8074A;
constexpr WORD monochromePlanes = 1;
constexpr WORD monochromeBits = 1;

// The 1-bit DIB header followed by its two-entry colour table.
struct MonochromeBitmapInfo {
    BITMAPINFOHEADER header;
    // BITMAPINFO itself has room for one colour only, while a 1-bit bitmap needs two; the matching
    // layout lets this struct be passed in its place.
    std::array<RGBQUAD, 2> colours;
};

struct Caption {
    std::array<char, captionBufferSize> text{};
    std::array<wchar_t, captionBufferSize> wide{};
    int length = 0;
};

// The copy runs up to and including the terminator; length is at most 255, so the index stays
// within the 256 elements. Going through unsigned char matters where char is signed: byte 0xE4
// becomes 0x00E4 instead of 0xFFE4.
void readCaption(HWND button, Caption& caption)
{
    caption.length = GetWindowTextA(button, caption.text.data(), static_cast<int>(caption.text.size()));
    if (caption.length < 0) caption.length = 0;
    // The theme functions take the same bytes as UTF-16 code units.
    for (int i = 0; i <= caption.length; ++i)
        caption.wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(caption.text[i]));
}

// The order of the tests is the precedence: a disabled button looks disabled even under the mouse,
// and a pressed one looks pressed rather than hovered.
int themeStateFor(HWND button, bool pressed, bool disabled)
{
    if (disabled) return themeDisabled;
    if (pressed) return themePressed;
    if (iconButtonApi.GetPropA(button, mouseOverProp)) return themeMouseOver;
    return themeNormal;
}

void paintImage(HDC dc, const RECT& client, const IconButtonRecord& record, bool themed, bool pressed,
                bool disabled)
{
    // The halves are rounded separately: a client width of 100 and an image width of 33 give 50 -
    // 16 = 34. An image at least as wide as the client area starts at 0.
    int x;
    if (record.imageX == iconButtonCentred)
        x = record.imageWidth < client.right ? (client.right - client.left) / 2 - record.imageWidth / 2 : 0;
    else
        x = client.left + record.imageX;
    // Here the difference is halved: height 40 with an image of 33 gives 7 / 2 = 3.
    int y;
    if (record.imageY == iconButtonCentred)
        y = record.imageHeight < client.bottom ? ((client.bottom - client.top) - record.imageHeight) / 2 + client.top
                                               : 0;
    else
        y = client.top + record.imageY;
    // Moves the image along with the sunken edge; a theme shows the press through its own
    // background.
    if (!themed && pressed) {
        x += pressedShift;
        y += pressedShift;
    }
    // Too large an image is limited to one pixel less than the client size: 120 in a client width
    // of 100 gives 99. Bitmaps are cropped by this, not scaled.
    const int cx = record.imageWidth < client.right ? record.imageWidth : client.right - 1;
    const int cy = record.imageHeight < client.bottom ? record.imageHeight : client.bottom - 1;

    if (record.imageType == iconButtonBitmap) {
        HBITMAP bitmap = static_cast<HBITMAP>(record.image);
        if (disabled) drawDisabledBitmap(dc, x, y, cx, cy, bitmap, 0, 0, record.transparentColour);
        else drawTransparentBitmap(dc, x, y, cx, cy, bitmap, 0, 0, record.transparentColour);
    } else {
        // An icon brings its own mask, so no transparent colour is involved, and DrawStateA
        // produces the disabled look itself.
        const UINT flags = DST_ICON | (disabled ? DSS_DISABLED : 0);
        iconButtonApi.DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(record.image), 0, x, y, cx, cy,
                                 flags);
    }
}

// Relies on the text size paintIconButton has just stored in the record. Text 40 wide in a client
// width of 100 spans 30 to 70; text 120 wide spans -10 to 110, losing the same amount on both
// sides.
RECT captionRectangle(const RECT& client, const IconButtonRecord& record)
{
    RECT rect;
    rect.left = record.textX == iconButtonCentred ? ((client.right - client.left) - record.textWidth) / 2
                                                  : client.left + record.textX;
    rect.right = rect.left + record.textWidth;
    rect.top = record.textY == iconButtonCentred ? ((client.bottom - client.top) - record.textHeight) / 2
                                                 : client.top + record.textY;
    rect.bottom = rect.top + record.textHeight;
    return rect;
}

// The rectangle is taken by value, so the shifts below do not reach the caller.
void paintClassicCaption(HDC dc, RECT rect, const Caption& caption, const IconButtonRecord& record, bool pressed,
                         bool disabled)
{
    // Keeps the face and image visible between the letters.
    SetBkMode(dc, TRANSPARENT);
    if (disabled) {
        // The light copy lies one pixel to the lower right and the dark one is drawn over it at
        // the original place, which makes the text look engraved.
        iconButtonApi.OffsetRect(&rect, 1, 1);
        SetTextColor(dc, iconButtonApi.GetSysColor(COLOR_BTNHIGHLIGHT));
        iconButtonApi.DrawTextA(dc, caption.text.data(), -1, &rect, DT_CENTER);
        iconButtonApi.OffsetRect(&rect, -1, -1);
        SetTextColor(dc, iconButtonApi.GetSysColor(COLOR_BTNSHADOW));
        iconButtonApi.DrawTextA(dc, caption.text.data(), -1, &rect, DT_CENTER);
        return;
    }
    SetTextColor(dc, record.textColour == iconButtonSystemColour ? iconButtonApi.GetSysColor(COLOR_BTNTEXT)
                                                                 : record.textColour);
    SetBkColor(dc, iconButtonApi.GetSysColor(COLOR_BTNFACE));
    if (pressed) iconButtonApi.OffsetRect(&rect, pressedShift, pressedShift);
    iconButtonApi.DrawTextA(dc, caption.text.data(), -1, &rect, DT_CENTER);
}

}  // namespace

void drawTransparentBitmap(HDC dc, int x, int y, int cx, int cy, HBITMAP bitmap, int sourceX, int sourceY,
                           COLORREF transparentColour)
{
    MemoryDC image(dc);
    MemoryDC mask(dc);
    CreatedObject maskBitmap(iconButtonApi.CreateBitmap(cx, cy, monochromePlanes, monochromeBits, nullptr));
    // Draws nothing when a resource is lacking; the guards free whatever was obtained.
    if (!image.dc || !mask.dc || !maskBitmap.object) return;
    // Declared after the DCs and the mask bitmap, hence undone before them: the mask is deselected
    // before it is deleted, and the caller's bitmap is released from the DC.
    SelectedObject imageSelected(image.dc, bitmap);
    SelectedObject maskSelected(mask.dc, maskBitmap.object);

    // 1 where the bitmap has the transparent colour, 0 elsewhere.
    SetBkColor(image.dc, transparentColour);
    // Copying colour to 1 bit sets exactly the pixels equal to the source DC's background colour,
    // so that colour has to be set beforehand.
    BitBlt(mask.dc, 0, 0, cx, cy, image.dc, sourceX, sourceY, SRCCOPY);

    MonochromeColours colours(dc);
    // Three steps mask without a further copy. With destination 0x0F and source 0x55, the first
    // XOR gives 0x5A. Where the mask is black, AND makes it 0 and the second XOR leaves 0x55, the
    // source; where it is white, 0x5A stays and XOR restores 0x0F, the destination.
    BitBlt(dc, x, y, cx, cy, image.dc, sourceX, sourceY, SRCINVERT);
    BitBlt(dc, x, y, cx, cy, mask.dc, 0, 0, SRCAND);
    BitBlt(dc, x, y, cx, cy, image.dc, sourceX, sourceY, SRCINVERT);
}

void drawDisabledBitmap(HDC dc, int x, int y, int cx, int cy, HBITMAP bitmap, int sourceX, int sourceY,
                        COLORREF transparentColour)
{
    MemoryDC image(dc);
    MemoryDC shape(image.dc);
    MonochromeBitmapInfo info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = cx;
    info.header.biHeight = cy;
    info.header.biPlanes = monochromePlanes;
    info.header.biBitCount = monochromeBits;
    info.header.biCompression = BI_RGB;
    // Entry 0 stays black from the zero initialisation, so the bits 0 and 1 mean black and white.
    info.colours[1] = RGBQUAD{255, 255, 255, 0};
    void* bits = nullptr;
    CreatedObject shapeBitmap(CreateDIBSection(image.dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                               &bits, nullptr, 0));
    if (!image.dc || !shape.dc || !shapeBitmap.object) return;
    SelectedObject shapeSelected(shape.dc, shapeBitmap.object);
    SelectedObject imageSelected(image.dc, bitmap);

    // White where the bitmap has the transparent colour, black for the picture itself.
    SetBkColor(image.dc, transparentColour);
    BitBlt(shape.dc, 0, 0, cx, cy, image.dc, sourceX, sourceY, SRCCOPY);

    MonochromeColours colours(dc);
    CreatedObject highlight(CreateSolidBrush(iconButtonApi.GetSysColor(COLOR_BTNHIGHLIGHT)));
    CreatedObject shadow(CreateSolidBrush(iconButtonApi.GetSysColor(COLOR_BTNSHADOW)));
    {
        // The inner block puts the dc's own brush back before the shadow brush is selected.
        SelectedObject brush(dc, highlight.object);
        // The highlight goes one pixel to the lower right; white pixels of the shape leave dc as
        // it is.
        BitBlt(dc, x + 1, y + 1, cx, cy, shape.dc, 0, 0, ropBrushWhereSourceBlack);
    }
    SelectedObject brush(dc, shadow.object);
    // Painted second, so the shadow covers the highlight except for the rim that sticks out at the
    // lower right.
    BitBlt(dc, x, y, cx, cy, shape.dc, 0, 0, ropBrushWhereSourceBlack);
}

void paintIconButton(HWND button, HDC dc, IconButtonRecord* record)
{
    if (!button || !dc || !record) return;

    Caption caption;
    readCaption(button, caption);
    SIZE extent{};
    // Must precede captionRectangle, which reads the stored size, and is repeated at each paint
    // because text or font may have changed.
    GetTextExtentPoint32A(dc, caption.text.data(), caption.length, &extent);
    record->textWidth = extent.cx;
    record->textHeight = extent.cy;

    // Without a theme for this window (no visual style in use) the classic look is drawn.
    OpenTheme theme;
    // OpenThemeData may return null even with themesActive set; themed is then false and the other
    // theme slots are not used.
    if (themesActive && themeApi.OpenThemeData) theme.theme = themeApi.OpenThemeData(button, themeClass);
    const bool themed = theme.theme != nullptr;

    const bool focused = GetFocus() == button;
    const bool pressed = (record->state & BST_PUSHED) == BST_PUSHED;
    const bool disabled = !iconButtonApi.IsWindowEnabled(button);
    const int themeState = themeStateFor(button, pressed, disabled);

    RECT client;
    GetClientRect(button, &client);

    // Declared before selectedBrush and so destroyed after it, which deselects the brush before
    // deleting it. It stays null for the system brush, which must not be deleted.
    CreatedObject createdBrush(nullptr);
    std::optional<SelectedObject> selectedBrush;
    HBRUSH faceBrush = iconButtonApi.GetSysColorBrush(COLOR_BTNFACE);
    if (themed) {
        // A themed background can leave the corners transparent, and WM_ERASEBKGND erases nothing,
        // so the face colour is laid underneath.
        iconButtonApi.FillRect(dc, &client, faceBrush);
        themeApi.DrawThemeBackground(theme.theme, dc, themePushButtonPart, themeState, &client, nullptr);
    } else {
        if (record->backColour != iconButtonSystemColour) {
            createdBrush.object = CreateSolidBrush(record->backColour);
            faceBrush = static_cast<HBRUSH>(createdBrush.object);
            selectedBrush.emplace(dc, faceBrush);
        }
        iconButtonApi.FillRect(dc, &client, faceBrush);
        iconButtonApi.DrawEdge(dc, &client, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    if (record->image) paintImage(dc, client, *record, themed, pressed, disabled);

    const RECT captionRect = captionRectangle(client, *record);
    if (themed) {
        RECT rect = captionRect;
        // The length -1 relies on the terminator that readCaption copied into the wide text.
        themeApi.DrawThemeText(theme.theme, dc, themePushButtonPart, themeState, caption.wide.data(), -1,
                               DT_CENTER, 0, &rect);
    } else {
        paintClassicCaption(dc, captionRect, caption, *record, pressed, disabled);
    }
    // Comes last because DrawFocusRect inverts what is already there. With an inset of 3, a client
    // area of 100 by 30 gets a rectangle from (3, 3) to (97, 27).
    if (focused) {
        RECT focus = client;
        iconButtonApi.InflateRect(&focus, -focusInset, -focusInset);
        iconButtonApi.DrawFocusRect(dc, &focus);
    }
}
