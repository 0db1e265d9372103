/*
 * Takes a snapshot of the GDI and user objects of another process, using two independent sources.
 * One is the system's own counter. The other reads the GDI handle table through the target's PEB
 * and walks the window lists. A source that fails leaves its own field empty and does not stop the
 * others, so a caller must check each optional value before comparing snapshots.
 */
#include "tests/robustness/gui_objects.h"

#include <winternl.h>

#include <cstdint>
#include <vector>

namespace {

// The GDI handle table that the process's PEB points to: one entry per handle index, the same
// layout for 32- and 64-bit processes.
#pragma pack(push, 1)
struct GdiHandleEntry {
    std::uint64_t object;
    std::uint32_t owner;
    std::uint16_t unique;
    std::uint8_t type;  // 0: a free entry
    std::uint8_t flags;
    std::uint64_t userPointer;
};
#pragma pack(pop)
// 8 + 4 + 2 + 1 + 1 + 8 = 24 bytes. With any padding, every entry after the first would be read
// from the wrong place.
static_assert(sizeof(GdiHandleEntry) == 24, "the GDI handle table's entry");

constexpr std::size_t gdiHandleTableEntries = 0x10000;
// PEB field GdiSharedHandleTable in a 32-bit process.
constexpr std::size_t pebGdiTableOffset = 0x94;

using QueryInformationProcess = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

std::optional<int> gdiHandlesOf(HANDLE process)
{
    const auto query = reinterpret_cast<QueryInformationProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    if (!query) return std::nullopt;
    PROCESS_BASIC_INFORMATION basic{};
    if (query(process, ProcessBasicInformation, &basic, sizeof(basic), nullptr) != 0) return std::nullopt;
    // The field is a 32-bit pointer, so exactly four bytes are read; a zero means there is no
    // table to count.
    std::uint32_t table = 0;
    SIZE_T read = 0;
    // This address belongs to the other process. It may only be passed to ReadProcessMemory, never
    // dereferenced here.
    const auto* tableField = static_cast<const char*>(static_cast<void*>(basic.PebBaseAddress)) + pebGdiTableOffset;
    if (!ReadProcessMemory(process, tableField, &table, sizeof(table), &read) || read != sizeof(table) || table == 0)
        return std::nullopt;
    // 65536 entries of 24 bytes, about 1.5 MB, copied in a single read.
    std::vector<GdiHandleEntry> entries(gdiHandleTableEntries);
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(table)), entries.data(),
                           entries.size() * sizeof(GdiHandleEntry), &read))
        return std::nullopt;
    int used = 0;
    for (const GdiHandleEntry& entry : entries) {
        if (entry.type != 0) ++used;
    }
    return used;
}

// Passed through the LPARAM of the enumeration callbacks: the process id goes in, the running
// count comes out.
struct WindowCount {
    DWORD processId;
    int count = 0;
};

BOOL CALLBACK countChild(HWND, LPARAM parameter)
{
    ++reinterpret_cast<WindowCount*>(parameter)->count;
    return TRUE;
}

void countIfOwned(HWND window, WindowCount& windows)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != windows.processId) return;
    ++windows.count;
    // EnumChildWindows also visits children of children, so the callback must not descend itself
    // or nested windows would count twice.
    EnumChildWindows(window, countChild, reinterpret_cast<LPARAM>(&windows));
}

BOOL CALLBACK countTopLevel(HWND window, LPARAM parameter)
{
    countIfOwned(window, *reinterpret_cast<WindowCount*>(parameter));
    return TRUE;
}

int windowsOf(DWORD processId)
{
    WindowCount windows{processId};
    EnumWindows(countTopLevel, reinterpret_cast<LPARAM>(&windows));
    // EnumWindows leaves out message-only windows. They are walked separately, each search
    // resuming after the window found last.
    for (HWND message = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); message;
         message = FindWindowExA(HWND_MESSAGE, message, nullptr, nullptr)) {
        countIfOwned(message, windows);
    }
    return windows.count;
}

std::optional<DWORD> systemCount(HANDLE process, DWORD flags)
{
    // A count of 0 can mean failure or simply no objects, and only the last error tells them
    // apart. It is cleared first so that an older error is not mistaken for this call's.
    SetLastError(ERROR_SUCCESS);
    const DWORD count = GetGuiResources(process, flags);
    if (count == 0 && GetLastError() != ERROR_SUCCESS) return std::nullopt;
    return count;
}

}  // namespace

// Both arguments must name the same process. The handle needs the rights to query the process and
// read its memory; the id serves to match windows to it.
GuiObjectCounts guiObjectsOf(HANDLE process, DWORD processId)
{
    GuiObjectCounts counts;
    counts.systemGdi = systemCount(process, GR_GDIOBJECTS);
    counts.systemUser = systemCount(process, GR_USEROBJECTS);
    counts.gdiHandles = gdiHandlesOf(process);
    counts.windows = windowsOf(processId);
    return counts;
}
