#pragma once
// The GDI and user objects of another process, counted from outside through a handle to it.

#include <windows.h>

#include <optional>

struct GuiObjectCounts {
    // GetGuiResources as the system answers it; nullopt where the system does not count (Wine).
    std::optional<DWORD> systemGdi;
    std::optional<DWORD> systemUser;
    // Counted here: the in-use entries of the process's GDI handle table, and its windows of every
    // kind (top-level, hidden, child, message-only).
    std::optional<int> gdiHandles;
    int windows = 0;
};

GuiObjectCounts guiObjectsOf(HANDLE process, DWORD processId);
