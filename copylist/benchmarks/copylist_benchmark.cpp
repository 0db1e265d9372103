// Search and result-list fill for large categories, and the clipboard export of a long copylist,
// measured on real list boxes. Prints its figures; run under Wine.

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/category_view.h"
#include "copylist/copylist.h"
#include "copylist/copylist_text.h"
#include "copylist/name_search.h"
#include "copylist/search.h"
#include "localisation/language_table.h"
#include "shell/forms.h"

namespace {

constexpr int repetitions = 5;
constexpr int exportItemCount = 1000;
// Without LBS_SORT, rows stay in the order added, so a name keeps the same index as its definition
// in the hidden list. LBS_HASSTRINGS makes each box copy its text, so callers may reuse their
// buffer.
constexpr DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS |
                            LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;

double nowMs()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    // Ticks divided by ticks per second, times 1000: 25,000,000 ticks at 10,000,000 per second
    // give 2500 ms. Only the difference between two readings is used.
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Returns as soon as the queue is empty. Called between timed spans, so that leftover messages are
// not charged to the next one.
void pumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Names built from API-like syllables; most of them hold an "a" in some case.
std::string syntheticCatalogue(int count)
{
    static constexpr std::array<const char*, 8> verbs = {"Get", "Set", "Create", "Delete", "Enum", "Query", "Open", "Find"};
    static constexpr std::array<const char*, 8> nouns = {"Window", "Palette", "Object", "Region", "Clipboard", "Menu", "Font", "Cursor"};
    static constexpr std::array<const char*, 4> suffixes = {"A", "W", "Ex", "Data"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The verb changes with every name, the noun every 8 and the suffix every 64, so the words
        // repeat after 256 names and the number keeps the names distinct. Entry 160 becomes
        // GetClipboardEx160: 160 % 8 = 0, 20 % 8 = 4, 2 % 4 = 2.
        text += verbs[i % verbs.size()];
        text += nouns[(i / verbs.size()) % nouns.size()];
        text += suffixes[(i / 64) % suffixes.size()];
        text += std::to_string(i);
        text += "|user32,A,hWnd.l,nIndex.l,dwNewLong.l\r\n";
    }
    return text;
}

HWND makeListBox(HWND parent, int y, bool visible)
{
    return CreateWindowExA(0, "LISTBOX", "", visible ? listStyle : (listStyle & ~WS_VISIBLE), 10, y, 340, 227,
                           parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The fill as a plain loop does it: drawing on and the list growing row by row.
void naiveFill(const std::vector<std::int32_t>& hits)
{
    SendMessageA(forms.resultList, LB_RESETCONTENT, 0, 0);
    SendMessageA(forms.resultData, LB_RESETCONTENT, 0, 0);
    std::string buffer;
    LineCursor names, definitions;
    for (const std::int32_t entry : hits) {
        // The view need not end in a zero, which LB_ADDSTRING requires, hence the copy.
        buffer.assign(entryName(catalogue, entry, names));
        SendMessageA(forms.resultList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(buffer.c_str()));
        buffer.assign(entryDefinition(catalogue, entry, definitions));
        SendMessageA(forms.resultData, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(buffer.c_str()));
    }
    UpdateWindow(forms.resultList);
}

// times must hold at least one value, because the iterator is dereferenced unchecked.
double best(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

void measureSearch(int names, const char* pattern, bool compareNaive)
{
    clearCatalogue(catalogue);
    parseCatalogueText(catalogue, syntheticCatalogue(names));
    // runSearch takes its text from this edit box, while findEntries gets pattern directly; both
    // must see the same text for the subtraction below to hold.
    SetWindowTextA(forms.searchEdit, pattern);

    std::vector<double> searchTimes, runTimes, naiveTimes;
    std::size_t hits = 0;
    for (int r = 0; r < repetitions; ++r) {
        double start = nowMs();
        const std::vector<std::int32_t> found = findEntries(catalogue, pattern);
        searchTimes.push_back(nowMs() - start);
        hits = found.size();

        start = nowMs();
        runSearch();
        // runSearch only invalidates the list; updating it before the clock is read puts the paint
        // inside the measured time.
        UpdateWindow(forms.resultList);
        runTimes.push_back(nowMs() - start);
        pumpMessages();

        if (compareNaive && r == 0) {
            start = nowMs();
            naiveFill(found);
            naiveTimes.push_back(nowMs() - start);
            pumpMessages();
        }
    }
    runSearch();
    // Can differ from hits: a search that finds nothing still shows one NOMATCHES row, and a list
    // that runs out of room ends the fill early.
    const auto rows = SendMessageA(forms.resultList, LB_GETCOUNT, 0, 0);
    // runSearch searches as well, so the fill is what remains after taking off the best bare
    // search; the two minima may come from different repetitions.
    std::printf("search \"%s\" in %6d names: %6zu hits (%ld rows), search %8.2f ms, search + fill %8.2f ms, "
                "fill %8.2f ms\n",
                pattern, names, hits, static_cast<long>(rows), best(searchTimes), best(runTimes),
                best(runTimes) - best(searchTimes));
    if (!naiveTimes.empty())
        std::printf("    the same fill row by row with drawing on and no storage reserved: %8.2f ms (one run)\n",
                    naiveTimes.front());
}

void measureExport()
{
    clearCopylist();
    // One label for each category prefix, so the export takes every branch of the declaration
    // text; 1000 items give 334 constants, 333 types and 333 functions.
    const std::array<std::pair<const char*, const char*>, 3> items = {{
        {"$DEFINE WM_USER", "&H400"},
        {"TYPE RECT", "Left.l,Top.l,Right.l,Bottom.l"},
        {"DECLARE FUNCTION MessageBox", "user32,A,hWnd.l,lpText.l,lpCaption.l,uType.l"},
    }};
    for (int i = 0; i < exportItemCount; ++i) addItem(items[i % items.size()].first, items[i % items.size()].second);

    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        const double start = nowMs();
        copyToClipboard();
        times.push_back(nowMs() - start);
    }
    // copyToClipboard reports no failure, so the text is read back to show what arrived; the count
    // stays 0 when nothing can be read.
    std::size_t bytes = 0;
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const char* text = static_cast<const char*>(GlobalLock(data))) {
                // Counts up to the terminating zero. The clipboard owns the block, so it is
                // unlocked afterwards but not freed.
                bytes = std::string(text).size();
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    std::printf("clipboard export of %d items: %8.2f ms (%zu bytes of text)\n", exportItemCount, best(times), bytes);
}

}  // namespace

int main()
{
    buildBuiltInCaptions();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND window = CreateWindowExA(0, "STATIC", "benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 720, 560, nullptr,
                                  nullptr, instance, nullptr);
    // The measured functions reach their windows through forms, so these handles must be set
    // before the first measurement.
    forms.mainForm = window;
    forms.searchEdit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10,
                                       250, 20, window, nullptr, instance, nullptr);
    forms.resultList = makeListBox(window, 40, true);
    forms.resultData = makeListBox(window, 0, false);
    forms.copylistBox = makeListBox(window, 280, true);
    forms.copylistData = makeListBox(forms.copylistBox, 0, false);
    pumpMessages();

    std::printf("best of %d runs\n", repetitions);
    // Row by row with drawing on takes minutes at 100,000 names; it is shown for the smaller size.
    for (const int names : {10000, 100000}) {
        measureSearch(names, "a", names == 10000);
        measureSearch(names, "clipboardex1", false);
    }
    measureExport();
    return 0;
}
