// Holds the clipboard open from a process of its own until told to let go:
//   clipboard_holder HELD-EVENT RELEASE-EVENT
#include <windows.h>

#include <cstring>

namespace {

constexpr DWORD longestHoldMs = 60000;
constexpr const char* heldText = "held by another program";

}  // namespace

int main(int argumentCount, char** arguments)
{
    if (argumentCount != 3) return 2;
    HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, arguments[1]);
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, arguments[2]);
    HWND owner = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!held || !release || !owner || !OpenClipboard(owner)) return 1;
    EmptyClipboard();
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(heldText) + 1)) {
        std::memcpy(GlobalLock(block), heldText, std::strlen(heldText) + 1);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
    }
    SetEvent(held);
    WaitForSingleObject(release, longestHoldMs);
    CloseClipboard();
    return 0;
}
