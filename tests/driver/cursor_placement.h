#pragma once
// Puts the cursor at a screen point and waits until GetCursorPos reads it back. Under Wine a move
// reaches the display asynchronously and one that the display refuses is undone, so a single
// SetCursorPos may leave the cursor where it was. Header only: in-process control tests use it
// as well as the driver.

#include <windows.h>

constexpr DWORD cursorPlacementTimeoutMs = 10000;
constexpr DWORD cursorPlacementPollMs = 5;

inline bool cursorReadsBack(POINT screenPoint)
{
    POINT cursor{};
    return GetCursorPos(&cursor) && cursor.x == screenPoint.x && cursor.y == screenPoint.y;
}

inline bool placeCursor(POINT screenPoint, DWORD timeoutMs = cursorPlacementTimeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        SetCursorPos(screenPoint.x, screenPoint.y);
        if (cursorReadsBack(screenPoint)) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(cursorPlacementPollMs);
    }
}
