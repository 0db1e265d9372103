/*
 * Drives the search window of the running viewer with mouse and keys and compares its rows, and
 * what taken rows add to the copylist, with fixed lists. Each test starts its own ViewerSession,
 * opens the window through openSearchWindow (searchApis switches to the API's first) and types
 * through searchFor. The expected rows come from the small data files that startViewer writes, so
 * a change to those entries changes the results here. The program is another process, so its
 * answers are waited for.
 */
#include <gtest/gtest.h>

#include "tests/features/viewer_session.h"

namespace {

using Lines = std::vector<std::string>;

struct SearchWindow {
    HWND form = nullptr;
    HWND edit = nullptr;
    HWND results = nullptr;
    HWND prompt = nullptr;
};

bool openSearchWindow(ViewerSession& session, SearchWindow& search)
{
    if (!clickButton(session.mainForm, "&Search...")) return false;
    search.form = waitForWindow(*session.run, "Search");
    if (!search.form) return false;
    search.edit = visibleControl(search.form, "Edit");
    // The form also has a hidden list box for definitions; visibleControl skips hidden windows, so
    // this is the results list.
    search.results = visibleControl(search.form, "ListBox");
    search.prompt = visibleControl(search.form, "Static");
    // The keys typed next go to whichever control has the focus, so the window counts as open only
    // once the edit box has it.
    return search.edit && search.results &&
           waitUntil([&] { return focusedControl(*session.run) == search.edit; });
}

// Replaces the search text and runs the search with Enter in the edit box.
bool searchFor(const ViewerSession& session, const SearchWindow& search, const std::string& text)
{
    return enterText(session, search.edit, text);
}

// The viewer with the API's shown and the search window open over them.
bool searchApis(ViewerSession& session, SearchWindow& search)
{
    // The > < marks the current category, and the search covers that category, so the switch must
    // be seen before the window opens.
    return startViewer(session) && clickButton(session.mainForm, "&API's") &&
           waitUntil([&] { return visibleControl(session.mainForm, "Button", "> &API's <") != nullptr; }) &&
           openSearchWindow(session, search);
}

TEST(Search, FindsNamesInTheirOwnCaseWhateverTheCaseTyped)
{
    ViewerSession session;
    SearchWindow search;
    ASSERT_TRUE(searchApis(session, search));
    EXPECT_EQ(windowText(search.prompt), "Search for API's");

    // Matching ignores case and finds the text anywhere in a name: WINDOW hits SetWindowPos,
    // getwindow does not. The space in "odd " counts, which leaves out the entry Odd. Both Beep
    // entries are listed, and an empty text matches nothing rather than everything.
    const std::pair<const char*, Lines> cases[] = {
        {"getwindow", {"GetWindowTextA", "getwindowlong"}},
        {"WINDOW", {"GetWindowTextA", "SetWindowPos", "getwindowlong"}},
        {"beep", {"Beep", "Beep"}},
        {"odd ", {"Odd Name"}},
        {"zzz", {"No matches"}},
        {"", {"No matches"}},
    };
    // Every search replaces the one before it.
    for (const auto& [text, expected] : cases) {
        EXPECT_TRUE(searchFor(session, search, text)) << text;
        EXPECT_TRUE(waitForItems(search.results, expected)) << text;
    }
    // The definitions' list stays hidden through every fill.
    int visibleLists = 0;
    for (HWND child : descendantsOf(search.form)) {
        if (windowClassOf(child) == "ListBox" && IsWindowVisible(child)) ++visibleLists;
    }
    EXPECT_EQ(visibleLists, 1);
}

TEST(Search, TakesResultsWithTheirOwnDefinitions)
{
    ViewerSession session;
    SearchWindow search;
    ASSERT_TRUE(searchApis(session, search));
    ASSERT_TRUE(searchFor(session, search, "beep"));
    ASSERT_TRUE(waitForItems(search.results, {"Beep", "Beep"}));

    // The second Beep by a double click, the first by Enter: each keeps its own definition.
    POINT second = rowPoint(search.results, 1);
    ClientToScreen(search.results, &second);
    doubleClickAt(second);
    ASSERT_TRUE(waitForItems(session.copylistBox, {"DECLARE FUNCTION Beep"}));
    pressKey(VK_UP);
    // Enter takes the selected row, so it must wait until the selection has moved from row 1 to
    // row 0.
    ASSERT_TRUE(waitUntil([&] { return listBoxSelection(search.results) == 0; }));
    pressKey(VK_RETURN);
    ASSERT_TRUE(waitForItems(session.copylistBox, {"DECLARE FUNCTION Beep", "DECLARE FUNCTION Beep"}));
    // The window stays open with its results.
    EXPECT_TRUE(IsWindowVisible(search.form));
    EXPECT_EQ(listBoxItems(search.results), (Lines{"Beep", "Beep"}));

    pressKey(VK_ESCAPE);
    ASSERT_TRUE(waitUntil([&] { return !IsWindowVisible(search.form); }));
    EXPECT_TRUE(waitUntil([&] { return focusedControl(*session.run) == session.typeAheadEdit; }));
    EXPECT_TRUE(IsWindowEnabled(session.mainForm));
    // Both copylist rows read alike, so only the copied text tells them apart: dwDuration from row
    // 1 was taken first, dwFreq from row 0 second.
    EXPECT_TRUE(copyAndExpect(session,
                              "DECLARE FUNCTION Beep LIB \"kernel32\" _\r\n       (dwDuration AS LONG) AS LONG\r\n"
                              "DECLARE FUNCTION Beep LIB \"kernel32\" _\r\n       (dwFreq AS LONG) AS LONG\r\n"));
}

TEST(Search, TheNoMatchesLineAddsNothing)
{
    ViewerSession session;
    ASSERT_TRUE(startViewer(session));
    SearchWindow search;
    ASSERT_TRUE(openSearchWindow(session, search));
    EXPECT_EQ(windowText(search.prompt), "Search for constants");

    // Before any search the list is empty; a double click there adds nothing either.
    POINT first = rowPoint(search.results, 0);
    ClientToScreen(search.results, &first);
    doubleClickAt(first);
    ASSERT_TRUE(searchFor(session, search, ""));
    ASSERT_TRUE(waitForItems(search.results, {"No matches"}));
    doubleClickAt(first);
    ASSERT_TRUE(waitUntil([&] { return listBoxSelection(search.results) == 0; }));
    pressKey(VK_RETURN);
    // A real result taken afterwards is the first and only row.
    ASSERT_TRUE(searchFor(session, search, "max"));
    ASSERT_TRUE(waitForItems(search.results, {"MAX_PATH"}));
    doubleClickAt(first);
    // Exactly one row: had the empty list or the No matches line added something, it would stand
    // here too.
    EXPECT_TRUE(waitForItems(session.copylistBox, {"$DEFINE MAX_PATH"}));
}

TEST(Search, ReopeningEmptiesTheTextAndTheResults)
{
    ViewerSession session;
    ASSERT_TRUE(startViewer(session));
    ASSERT_TRUE(clickButton(session.mainForm, "&Types"));
    SearchWindow search;
    ASSERT_TRUE(openSearchWindow(session, search));
    EXPECT_EQ(windowText(search.prompt), "Search for types");
    EXPECT_FALSE(IsWindowEnabled(session.mainForm));
    ASSERT_TRUE(searchFor(session, search, "t"));
    ASSERT_TRUE(waitForItems(search.results, {"POINTAPI", "RECT"}));

    // The close box closes it like Escape.
    PostMessageA(search.form, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsWindowVisible(search.form); }));
    EXPECT_TRUE(waitUntil([&] { return focusedControl(*session.run) == session.typeAheadEdit; }));
    ASSERT_TRUE(openSearchWindow(session, search));
    // No search has run since reopening, so anything found here would be left over from the search
    // for t.
    EXPECT_EQ(windowText(search.edit), "");
    EXPECT_EQ(listBoxItems(search.results), Lines{});
}

}  // namespace
