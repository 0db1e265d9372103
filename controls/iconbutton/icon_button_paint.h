#pragma once
// Drawing helpers of the icon button, shared by its window procedure and its paint.

#include <windows.h>

// Present with the value 1 while the mouse is over the button.
constexpr const char* mouseOverProp = "IconButtonMouseOver";

// Draws the bitmap; pixels of transparentColour leave dc unchanged.
void drawTransparentBitmap(HDC dc, int x, int y, int cx, int cy, HBITMAP bitmap, int sourceX, int sourceY,
                           COLORREF transparentColour);
// Draws the bitmap's shape as an embossed silhouette in the system's shadow and highlight colours.
void drawDisabledBitmap(HDC dc, int x, int y, int cx, int cy, HBITMAP bitmap, int sourceX, int sourceY,
                        COLORREF transparentColour);
