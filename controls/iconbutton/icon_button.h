#pragma once
// A subclassed push button that paints an image and its caption, themed when visual styles are
// in use, with mouse-over, pressed and disabled looks; it reports clicks as BN_CLICKED.

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t iconButtonImageNameSize = 256;

// Loads the image named in the record; sent by attachIconButton and again after a new name.
constexpr UINT IBM_LOADIMAGE = 0x1000;

// Position fields: place the image or caption in the middle of the button.
constexpr std::int32_t iconButtonCentred = -1;
// Colour fields: use the system's button colour.
constexpr COLORREF iconButtonSystemColour = CLR_INVALID;

enum IconButtonImageType : std::int32_t { iconButtonBitmap = 0, iconButtonIcon = 1 };

// Owned by the caller and kept for the button's lifetime; the button fills the fields after
// backColour/textColour/transparentColour itself.
struct IconButtonRecord {
    std::array<char, iconButtonImageNameSize> imageName{};  // resource or file name; empty = none
    std::int32_t imageX = iconButtonCentred;
    std::int32_t imageY = iconButtonCentred;
    std::int32_t textX = iconButtonCentred;
    std::int32_t textY = iconButtonCentred;
    COLORREF backColour = iconButtonSystemColour;
    COLORREF textColour = iconButtonSystemColour;
    COLORREF transparentColour = RGB(255, 0, 255);
    IconButtonImageType imageType = iconButtonBitmap;
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    HANDLE image = nullptr;
    std::int32_t textWidth = 0;
    std::int32_t textHeight = 0;
    std::uint32_t state = 0;  // BST_PUSHED while held down by the mouse, Enter or Space
    IconButtonImageType ownedImageType = iconButtonBitmap;
    HANDLE ownedImage = nullptr;  // loaded by the button, released at WM_DESTROY
};

// Makes an existing BUTTON an icon button and loads its image. Needs the icon-button functions
// bound (and the theme functions when themesActive is set).
void attachIconButton(IconButtonRecord* record, HWND button);

// Paints the whole button into dc; WM_PAINT uses it with the button's font selected.
void paintIconButton(HWND button, HDC dc, IconButtonRecord* record);
