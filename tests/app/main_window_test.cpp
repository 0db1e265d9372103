/*
 * Checks the main window from outside the process: its layout, its category switching, its
 * type-ahead search and how focus, tool tips and colours behave. A typical test fills a folder,
 * starts the program on it, brings the window to the front, sends real input and polls until the
 * window shows the expected state. Expected previews are computed here by the catalogue's own
 * parser and renderer, so these comparisons check what is displayed and not the declaration text
 * itself. Input reaches the program only while it is in front, hence the foreground and focus
 * checks that come before the input.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/declaration_renderer.h"
#include "tests/app/viewer_window.h"
#include "tests/driver/driver.h"

namespace {

// Entries are numbered from zero in this order: ABC 0, CRAB 1, CREATE_NEW 2, create_always 3,
// DELETE 4, E1 to E3 5 to 7. The tests below rely on these numbers, on the total of eight and on
// the shared prefixes, so a new line here shifts their expectations.
constexpr const char* smallConstants =
    "ABC|1\r\nCRAB|2\r\nCREATE_NEW|1\r\ncreate_always|2\r\nDELETE|3\r\nE1|4\r\nE2|5\r\nE3|6\r\n";
// Two entries are enough to tell a kept selection (1) from a reset one (0).
constexpr const char* smallTypes = "POINT|x AS LONG,y AS LONG\r\nRECT|left AS LONG\r\n";

std::string trimmedCarriageReturns(std::string text)
{
    // Line feeds go first. Otherwise a text ending in CR LF would stop the loop below at its last
    // character and keep its line end.
    text = withoutLineFeeds(text);
    while (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

// Parses the same text the program was given and renders one entry of it. The category has to be
// passed in because the file text does not carry it.
std::string expectedPreview(Category category, std::string_view fileText, int index)
{
    Catalogue catalogue;
    parseCatalogueText(catalogue, fileText);
    return trimmedCarriageReturns(
        renderDeclaration(category, entryName(catalogue, index), entryDefinition(catalogue, index)));
}

bool previewShows(HWND main, const std::string& expected)
{
    // Polls because the preview may follow the selection with a delay. Both sides lose their
    // trailing line ends, so a final paragraph mark added by the control makes no difference.
    return waitUntil([&] { return trimmedCarriageReturns(previewText(main)) == expected; }, 5000);
}

std::string counterOf(HWND main) { return windowText(control(main, idCounterLabel)); }

// The program started on the small data files, in front, with the focus where start-up puts it.
struct SmallViewer {
    // The order of these members matters. The folder must exist before the files are written, and
    // the files must be there before the process starts and reads them. Destruction runs
    // backwards, so the process is ended before its folder is deleted.
    AppFolder app;
    bool written = writeFileIn(app, "Constants.txt", smallConstants) && writeFileIn(app, "Types.txt", smallTypes);
    ProgramRun run{app};
    HWND main = startedMainWindow(run);
    // Stays null if no main window appeared; ready() then returns false before using it.
    HWND typeAhead = main ? control(main, idTypeAheadEdit) : nullptr;

    // To be asserted before any input is sent. The checks stop at the first failure, so nothing is
    // clicked when a file could not be written or the window is absent.
    bool ready()
    {
        return written && main && bringToForeground(main) &&
               waitUntil([&] { return focusedControl(run) == typeAhead; });
    }
};

TEST(MainWindow, FirstStartIsCentredWithEntryZeroPreviewedAndTheFocusInTheTypeAheadBox)
{
    AppFolder app;
    // The count and the preview are derived from the very file the program loads, so the test
    // holds for any non-empty Constants.txt.
    const std::optional<std::string> constants = readFileIn(app, "Constants.txt");
    ASSERT_TRUE(constants.has_value());
    Catalogue catalogue;
    parseCatalogueText(catalogue, *constants);
    ASSERT_GT(catalogue.entryCount, 0);

    ProgramRun run(app);
    HWND main = startedMainWindow(run);
    ASSERT_NE(main, nullptr);

    RECT bounds{};
    GetWindowRect(main, &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 710);
    EXPECT_EQ(bounds.bottom - bounds.top, 473);
    // Integer division, so an odd remainder rounds down: on a 1920 by 1080 screen the window is
    // expected at 605, 303.
    EXPECT_EQ(bounds.left, (GetSystemMetrics(SM_CXSCREEN) - 710) / 2);
    EXPECT_EQ(bounds.top, (GetSystemMetrics(SM_CYSCREEN) - 473) / 2);

    // The active category is marked by the angle brackets around its button text; the other two
    // buttons show their plain text.
    EXPECT_EQ(windowText(control(main, idBtnConst)), "> C&onstants <");
    EXPECT_EQ(windowText(control(main, idBtnTypes)), "&Types");
    EXPECT_EQ(windowText(control(main, idBtnApi)), "&API's");
    EXPECT_EQ(counterOf(main), "Constants (" + std::to_string(catalogue.entryCount) + ")");
    EXPECT_EQ(entrySelection(main), 0);
    EXPECT_TRUE(previewShows(main, expectedPreview(Category::Const, *constants, 0)));
    EXPECT_EQ(focusedControl(run), control(main, idTypeAheadEdit));
    // The folder starts without a settings file, so this value can only come from the program. It
    // is polled because the file may be written after the window is shown.
    EXPECT_TRUE(waitUntil([&] { return settingValue(app, "Window", "SaveWindowPos") == std::string("0"); }));
}

TEST(MainWindow, SavedPositionIsUsedUnchangedEvenOffScreen)
{
    AppFolder app;
    // Coordinates far outside a usual screen show that a saved position is neither clamped nor
    // replaced by the centred one.
    ASSERT_TRUE(writeFileIn(app, settingsFileName,
                            "[Window]\r\nSaveWindowPos=1\r\nWindowLeftPos=-2500\r\nWindowTopPos=3100\r\n"
                            "[Language]\r\nActLanguage=English\r\n"));
    ProgramRun run(app);
    HWND main = startedMainWindow(run);
    ASSERT_NE(main, nullptr);
    RECT bounds{};
    GetWindowRect(main, &bounds);
    EXPECT_EQ(bounds.left, -2500);
    EXPECT_EQ(bounds.top, 3100);
    EXPECT_EQ(bounds.right - bounds.left, 710);
}

// Expected place of one control, in pixels relative to the client area of the main window.
struct Placement {
    int id;
    int x, y, width, height;
};

TEST(MainWindow, WindowsAndControlsSitWhereTheLayoutPutsThem)
{
    AppFolder app;
    ProgramRun run(app);
    HWND main = startedMainWindow(run);
    ASSERT_NE(main, nullptr);

    // The window can be minimised and has a system menu, but cannot be resized or maximised. The
    // fixed coordinates below depend on that.
    const LONG style = GetWindowLongA(main, GWL_STYLE);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_NE(style & WS_SYSMENU, 0);

    RECT client{};
    // The two icon buttons are placed from the right edge, so their expected x needs the real
    // client width. They touch each other: one spans right - 47 to right - 24, the next ends one
    // pixel before the edge.
    GetClientRect(main, &client);
    const Placement placements[] = {
        {idBtnConst, 5, 15, 80, 20},       {idBtnTypes, 90, 15, 80, 20},
        {idBtnApi, 175, 15, 80, 20},       {idCounterLabel, 5, 50, 250, 14},
        {idEntryList, 5, 65, 250, 346},    {idTypeAheadEdit, 5, 415, 250, 20},
        {idLblPreview, 260, 10, 300, 14},  {idPreviewEdit, 260, 25, 437, 155},
        {idLblCopylist, 260, 185, 300, 14}, {idCopylistBox, 260, 200, 437, 211},
        {idBtnSearch, 260, 415, 100, 20},  {idBtnClear, 410, 415, 140, 20},
        {idBtnCopy, 555, 415, 140, 20},    {idSettingsButton, client.right - 47, 0, 23, 23},
        {idAboutButton, client.right - 24, 0, 23, 23},
    };
    for (const Placement& p : placements) {
        HWND child = control(main, p.id);
        // Stops at the first control that is absent, since its rectangle would mean nothing.
        ASSERT_NE(child, nullptr) << "control " << p.id;
        const RECT r = clientRectOf(child);
        EXPECT_EQ(r.left, p.x) << "control " << p.id;
        EXPECT_EQ(r.top, p.y) << "control " << p.id;
        EXPECT_EQ(r.right - r.left, p.width) << "control " << p.id;
        EXPECT_EQ(r.bottom - r.top, p.height) << "control " << p.id;
    }
    EXPECT_EQ(windowText(control(main, idLblPreview)), "Preview");
    EXPECT_EQ(windowText(control(main, idLblCopylist)), "Copylist");
    EXPECT_EQ(windowText(control(main, idBtnSearch)), "&Search...");
    EXPECT_EQ(windowText(control(main, idBtnClear)), "C&lear copylist");
    EXPECT_EQ(windowText(control(main, idBtnCopy)), "&Copy to clipboard");

    // This control is a child of the copylist box, and GetDlgItem looks only at direct children,
    // so it has to be asked for through the box.
    HWND hiddenData = GetDlgItem(control(main, idCopylistBox), idCopylistData);
    ASSERT_NE(hiddenData, nullptr);
    EXPECT_FALSE(IsWindowVisible(hiddenData));

    // Walks the children in sibling order, which is the order the Tab key follows. Comparing whole
    // vectors catches a wrong order as well as an extra or absent tab stop; labels and icon
    // buttons must not appear.
    std::vector<int> tabStops;
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP) tabStops.push_back(GetDlgCtrlID(child));
    }
    const std::vector<int> expectedTabStops{idBtnConst,    idBtnTypes,    idBtnApi,    idEntryList, idTypeAheadEdit,
                                            idPreviewEdit, idCopylistBox, idBtnSearch, idBtnClear,  idBtnCopy};
    EXPECT_EQ(tabStops, expectedTabStops);

    struct Secondary {
        const char* title;
        int width, height;
    };
    for (const Secondary& s : {Secondary{"Search", 365, 335}, Secondary{"Settings", 250, 190}}) {
        // The forms are hidden, and windowsOf() reports visible windows only, so they are looked
        // up by class and title across the whole desktop. The owner check below then ties the form
        // to this run.
        HWND form = FindWindowA("KivDAZIvudazForm", s.title);
        ASSERT_NE(form, nullptr) << s.title;
        EXPECT_EQ(GetWindow(form, GW_OWNER), main) << s.title;
        EXPECT_FALSE(IsWindowVisible(form)) << s.title;
        EXPECT_FALSE(IsWindowEnabled(form)) << s.title;
        EXPECT_EQ(GetWindowLongA(form, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX), 0) << s.title;
        RECT r{};
        GetWindowRect(form, &r);
        EXPECT_EQ(r.right - r.left, s.width) << s.title;
        EXPECT_EQ(r.bottom - r.top, s.height) << s.title;
        EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - s.width) / 2) << s.title;
    }
}

TEST(MainWindow, CategoryButtonsSwitchListCounterAndPreview)
{
    SmallViewer viewer;
    ASSERT_TRUE(viewer.ready());
    const ProgramRun& run = viewer.run;
    HWND main = viewer.main;
    HWND typeAhead = viewer.typeAhead;

    clickWindow(control(main, idBtnTypes));
    // The counter is the sign that the switch has happened; the button texts and the selection are
    // read once after it.
    EXPECT_TRUE(waitUntil([&] { return counterOf(main) == "Types (2)"; }));
    EXPECT_EQ(windowText(control(main, idBtnConst)), "C&onstants");
    EXPECT_EQ(windowText(control(main, idBtnTypes)), "> &Types <");
    EXPECT_EQ(entrySelection(main), 0);
    // Entry 0 again, but of another category: it must be rendered anew.
    EXPECT_TRUE(previewShows(main, expectedPreview(Category::Types, smallTypes, 0)));
    EXPECT_TRUE(waitUntil([&] { return focusedControl(run) == typeAhead; }));

    // Down moves to entry 1, RECT. No type starts with "zz", so typing it must leave that entry
    // selected.
    pressKey(VK_DOWN);
    typeText("zz");
    EXPECT_TRUE(waitUntil([&] { return windowText(typeAhead) == "zz"; }));
    EXPECT_TRUE(previewShows(main, expectedPreview(Category::Types, smallTypes, 1)));

    // Clicking the category that is already active empties the type-ahead box and returns the
    // focus to it, but keeps entry 1 selected.
    clickWindow(control(main, idBtnTypes));
    EXPECT_TRUE(waitUntil([&] { return windowText(typeAhead).empty(); }));
    EXPECT_TRUE(waitUntil([&] { return focusedControl(run) == typeAhead; }));
    EXPECT_EQ(entrySelection(main), 1);
    EXPECT_TRUE(previewShows(main, expectedPreview(Category::Types, smallTypes, 1)));
    EXPECT_EQ(counterOf(main), "Types (2)");

    clickWindow(control(main, idBtnApi));
    // Only the start of the label is compared, because this test does not write the API file and
    // so cannot know its count.
    EXPECT_TRUE(waitUntil([&] { return counterOf(main).rfind("Api's (", 0) == 0; }));
    EXPECT_EQ(windowText(control(main, idBtnApi)), "> &API's <");
    clickWindow(control(main, idBtnConst));
    EXPECT_TRUE(waitUntil([&] { return counterOf(main) == "Constants (8)"; }));
    // Returning to another category starts at its first entry again; the selection made under
    // Types is not carried over.
    EXPECT_TRUE(previewShows(main, expectedPreview(Category::Const, smallConstants, 0)));
}

TEST(MainWindow, TypeAheadSelectsTheFirstNameWithThePrefix)
{
    SmallViewer viewer;
    ASSERT_TRUE(viewer.ready());

    // One key press or typed text, with the box content and the selected entry expected after it.
    // Each step builds on the state left by the one before, so the steps cannot be reordered.
    struct Step {
        WORD key;          // a key to press, or 0 to type text
        const char* text;
        const char* boxText;
        int selection;
    };
    // "cr" finds CRAB (1), and "cre" moves on to CREATE_NEW (2). "creaq" matches nothing and keeps
    // 2, while an empty box goes back to 0. After "e" and two Downs entry 7 is selected, and
    // typing "1" leaves it there although E1 is entry 5. Only the later Backspace, which brings
    // back the same "e1", selects 5. The result thus depends on the key and the current selection
    // as well as on the text.
    const Step steps[] = {
        {0, "c", "c", 1},        {0, "r", "cr", 1},      {0, "e", "cre", 2},     {VK_BACK, "", "cr", 1},
        {0, "e", "cre", 2},      {0, "a", "crea", 2},    {0, "q", "creaq", 2},   {VK_BACK, "", "crea", 2},
        {VK_BACK, "", "cre", 2}, {VK_BACK, "", "cr", 1}, {VK_BACK, "", "c", 1},  {VK_BACK, "", "", 0},
        {0, "e", "e", 5},        {VK_DOWN, "", "e", 6},  {VK_DOWN, "", "e", 7},  {0, "1", "e1", 7},
        {0, " ", "e1 ", 7},      {VK_BACK, "", "e1", 5},
    };
    for (const Step& step : steps) {
        if (step.key) {
            pressKey(step.key);
        } else {
            typeText(step.text);
        }
        // The text is awaited before the selection, so the selection is not compared while the key
        // press is still on its way.
        EXPECT_TRUE(waitUntil([&] { return windowText(viewer.typeAhead) == step.boxText; }, 5000)) << step.boxText;
        // The key-up has been handled once the program is idle again.
        WaitForInputIdle(viewer.run.process.hProcess, 5000);
        EXPECT_TRUE(waitUntil([&] { return entrySelection(viewer.main) == step.selection; }, 2000))
            << "after \"" << step.boxText << "\": " << entrySelection(viewer.main);
    }
    EXPECT_TRUE(previewShows(viewer.main, expectedPreview(Category::Const, smallConstants, 5)));
}

TEST(MainWindow, UpDownAndPageKeysInTheTypeAheadBoxMoveTheListButNotTheCaret)
{
    SmallViewer viewer;
    ASSERT_TRUE(viewer.ready());
    const ProgramRun& run = viewer.run;
    HWND main = viewer.main;
    HWND typeAhead = viewer.typeAhead;
    typeText("1234");
    ASSERT_TRUE(waitUntil([&] { return windowText(typeAhead) == "1234"; }));
    // The caret goes to the middle of the four characters, so a step in either direction would
    // show. At either end a move outwards would go unnoticed.
    SendMessageA(typeAhead, EM_SETSEL, 2, 2);

    struct Step {
        WORD key;
        int selection;
    };
    // From entry 0 the selection runs 1, 2, 1, then Page Down reaches the last entry 7 and Page Up
    // returns to 0, since eight entries fit on one page.
    const Step steps[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_NEXT, 7}, {VK_PRIOR, 0}, {VK_DOWN, 1}};
    for (const Step& step : steps) {
        pressKey(step.key);
        EXPECT_TRUE(waitUntil([&] { return entrySelection(main) == step.selection; }, 5000))
            << "key " << step.key << ": " << entrySelection(main);
        // With null pointers EM_GETSEL returns the start in the low word and the end in the high
        // word. Both being 2 means that the caret stayed and nothing was selected.
        const auto caret = static_cast<DWORD>(SendMessageA(typeAhead, EM_GETSEL, 0, 0));
        EXPECT_EQ(LOWORD(caret), 2) << "key " << step.key;
        EXPECT_EQ(HIWORD(caret), 2) << "key " << step.key;
    }
    EXPECT_EQ(focusedControl(run), typeAhead);
    EXPECT_TRUE(previewShows(main, expectedPreview(Category::Const, smallConstants, 1)));
}

LRESULT CALLBACK plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(MainWindow, ActivationPutsTheFocusIntoTheTypeAheadBox)
{
    AppFolder app;
    ProgramRun run(app);
    HWND main = startedMainWindow(run);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(bringToForeground(main));
    HWND copylist = control(main, idCopylistBox);
    // The focus is moved away first. Otherwise the last check would pass even if activation did
    // nothing, because start-up already puts the focus into the type-ahead box.
    clickWindow(copylist);
    ASSERT_TRUE(waitUntil([&] { return focusedControl(run) == copylist; }));

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = plainWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "OtherApplicationWindow";
    RegisterClassA(&windowClass);
    HWND other = CreateWindowExA(0, windowClass.lpszClassName, "Other application", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 10, 10, 300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(other, nullptr);
    // The other window belongs to this thread, so its posted messages are handled only when the
    // test dispatches them. PeekMessage returns at once on an empty queue, so this does not block.
    const auto pump = [] {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    };
    pump();
    EXPECT_TRUE(bringToForeground(other));
    pump();
    EXPECT_TRUE(bringToForeground(main));
    EXPECT_TRUE(waitUntil([&] { return focusedControl(run) == control(main, idTypeAheadEdit); }));
    // A window can be destroyed only by the thread that created it, which is this one.
    DestroyWindow(other);
}

// The visible tool tip window of the process, if any.
HWND visibleToolTip(const ProgramRun& run)
{
    // Leaves with the first window found. A hidden tip is not listed by windowsOf(), so null also
    // means that the tip has been hidden again.
    for (HWND window : windowsOf(run, nullptr, "tooltips_class32")) return window;
    return nullptr;
}

TEST(MainWindow, IconButtonsShowTheirToolTips)
{
    AppFolder app;
    ProgramRun run(app);
    HWND main = startedMainWindow(run);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(bringToForeground(main));

    struct Tip {
        int id;
        const char* text;
    };
    for (const Tip& tip : {Tip{idSettingsButton, "Settings"}, Tip{idAboutButton, "About Kiv DAZ Ivudaz"}}) {
        RECT button{};
        GetWindowRect(control(main, tip.id), &button);
        // Into the button and a step within it, as a pointer comes to rest.
        ASSERT_TRUE(moveCursorTo(POINT{button.left + 3, button.bottom - 3}));
        ASSERT_TRUE(moveCursorTo(POINT{button.left + 11, button.top + 11}));
        EXPECT_TRUE(waitUntil([&] {
            HWND shown = visibleToolTip(run);
            return shown && windowText(shown) == tip.text;
        }, 10000)) << tip.text;
        // The pointer leaves the button and the tip must vanish before the next round, so a tip
        // still open cannot be mistaken for the next one.
        ASSERT_TRUE(moveCursorTo(POINT{5, 5}));
        EXPECT_TRUE(waitUntil([&] { return visibleToolTip(run) == nullptr; }, 5000)) << tip.text;
    }
}

// A function declaration in the preview, painted with its keyword and string colours; the picture
// is kept beside the test as main-window.bmp.
TEST(MainWindow, ScreenshotShowsTheColouredPreview)
{
    AppFolder app;
    ProgramRun run(app);
    HWND main = startedMainWindow(run);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(bringToForeground(main));
    ASSERT_TRUE(clickWindow(control(main, idBtnApi)));
    ASSERT_TRUE(waitUntil([&] { return counterOf(main).rfind("Api's (", 0) == 0; }));
    HWND typeAhead = control(main, idTypeAheadEdit);
    ASSERT_TRUE(waitUntil([&] { return focusedControl(run) == typeAhead; }));
    // Return puts the selected entry on the copylist. Starting at entry 0, the keys add entry 0,
    // move to 2, add that one and move to 3, which gives the two items and the selection awaited
    // below. The API list therefore needs at least four entries.
    for (WORD key : {VK_RETURN, VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN}) pressKey(key);
    ASSERT_TRUE(waitUntil([&] { return entrySelection(main) == 3; }));
    ASSERT_TRUE(waitUntil([&] { return listBoxItems(control(main, idCopylistBox)).size() == 2; }));

    RECT bounds{};
    GetWindowRect(main, &bounds);
    RECT preview{};
    GetWindowRect(control(main, idPreviewEdit), &preview);
    // The preview of the last selection is painted once both colours show.
    const COLORREF keywordColour = RGB(0, 0, 255);
    // Colours are compared exactly, so blended pixels at the edges of letters do not count. One
    // full pixel of each colour is enough.
    const COLORREF stringColour = RGB(255, 0, 255);
    EXPECT_TRUE(waitUntil([&] {
        return pixelsOfColour(preview, keywordColour) > 0 && pixelsOfColour(preview, stringColour) > 0;
    }, 5000)) << "the preview shows no keyword or no string colour";
    // Copies what is on the screen, so anything covering the window would be in the picture. The
    // relative name puts the file into the current directory of the test process.
    EXPECT_TRUE(saveScreenBitmap(bounds, "main-window.bmp"));
}

}  // namespace
