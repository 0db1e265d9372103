/*
 * Checks what the settings window does to the captions, to the settings file and to its own
 * controls on Ok, Cancel and close, and that the About box title follows the language.
 * shownCaptions gathers the texts of the main, search and settings windows into one ordered list,
 * and showsCaptions polls it until it equals the English or German list. A test that needs other
 * languages copies their files before it starts the viewer. The language reaches the file on Ok,
 * the check box at exit, so the file is read at both moments.
 */
#include <gtest/gtest.h>

#include "localisation/settings_dialog_text.h"
#include "tests/features/viewer_session.h"

namespace {

using Lines = std::vector<std::string>;

// Every localised text of the three windows, in one list.
Lines shownCaptions(const ViewerSession& session, const char* searchTitle, const char* settingsTitle)
{
    Lines texts;
    for (HWND child : descendantsOf(session.mainForm)) {
        const std::string cls = windowClassOf(child);
        // The main window is on screen, so its hidden controls are left out. The other two forms
        // may be hidden, and then IsWindowVisible is false for all their children, so their
        // captions are taken without that test.
        if ((cls == "Button" || cls == "Static") && IsWindowVisible(child)) texts.push_back(windowText(child));
    }
    for (const char* title : {searchTitle, settingsTitle}) {
        HWND form = programWindow(title);
        // A missing window puts a line of its own in the list, so the comparison fails and the
        // message names the title that was not found.
        texts.push_back(form ? windowText(form) : "<no window " + std::string(title) + ">");
        if (!form) continue;
        for (HWND child : descendantsOf(form)) {
            const std::string cls = windowClassOf(child);
            if (cls == "Button" || cls == "Static") texts.push_back(windowText(child));
        }
    }
    return texts;
}

// Waits for the windows to show expected; a query that meets the program in mid-activation may
// come back empty once.
::testing::AssertionResult showsCaptions(const ViewerSession& session, const char* searchTitle,
                                         const char* settingsTitle, const Lines& expected)
{
    // Lives outside the lambda so that the last attempt is still there for the failure message.
    Lines shown;
    if (waitUntil([&] { return (shown = shownCaptions(session, searchTitle, settingsTitle)) == expected; }))
        return ::testing::AssertionSuccess();
    std::string list;
    for (const std::string& text : shown) list += "\"" + text + "\" ";
    return ::testing::AssertionFailure() << "shown: " << list;
}

// The order is that of shownCaptions: eleven texts of the main window, the last two from the icon
// buttons without caption, then four of the search window and six of the settings window, each
// group led by its title. Constants (3) counts the entries of testConstants. The prompt is the
// bare Search for because the tests using this list do not open the search window, which would add
// the category.
const Lines englishCaptions = {
    "> C&onstants <", "&Types", "&API's", "Constants (3)", "Preview", "Copylist", "&Search...", "C&lear copylist",
    "&Copy to clipboard", "", "", "Search", "Search for", "&Search", "Results", "Settings", "Window",
    "Save window position", "Language", "&Ok", "&Cancel",
};
const Lines germanCaptions = {
    "> K&onstanten <", "&Typen", "&APIs", "Konstanten (3)", "Vorschau", "Kopierliste", "&Suchen...",
    "Kopierliste &leeren", "In Zwischenablage &kopieren", "", "", "Suchen", "Suchen nach", "&Suchen", "Ergebnisse",
    "Einstellungen", "Fenster", "Fensterposition speichern", "Sprache", "&OK", "&Abbrechen",
};

TEST(Settings, ListsTheLanguagesSortedWithTheActiveOneSelected)
{
    ViewerSession session;
    ASSERT_TRUE(copyShippedLanguages(session.app));
    // Deutsch.alt.lng appears as another Deutsch: the name is cut at its first dot and duplicates
    // stay. That puts Francais at index 4, counted from 0.
    ASSERT_TRUE(startViewer(session, {{"KivDAZIvudaz.ini", settingsFileWith("Francais")}, {"Deutsch.alt.lng", ""}}));
    SettingsWindow settings;
    ASSERT_TRUE(openSettingsWindow(session, settings, "Param\xe8tres"));
    EXPECT_EQ(comboBoxItems(settings.languages), (Lines{"Deutsch", "Deutsch", "English", "Espanol", "Francais"}));
    EXPECT_EQ(comboBoxSelection(settings.languages), 4);
    EXPECT_FALSE(IsWindowEnabled(session.mainForm));
}

TEST(Settings, OkWithANewLanguageRecaptionsEveryWindowAtOnce)
{
    ViewerSession session;
    ASSERT_TRUE(copyShippedLanguages(session.app));
    ASSERT_TRUE(startViewer(session));
    ASSERT_TRUE(showsCaptions(session, "Search", "Settings", englishCaptions));

    SettingsWindow settings;
    ASSERT_TRUE(openSettingsWindow(session, settings));
    EXPECT_EQ(comboBoxSelection(settings.languages), 1);
    chooseLanguage(settings, "Deutsch");
    // The button still reads &Ok, since the new language takes effect with this click. German
    // spells it &OK, and pressIn compares the case too.
    ASSERT_TRUE(pressIn(settings, "&Ok"));
    EXPECT_TRUE(showsCaptions(session, "Suchen", "Einstellungen", germanCaptions));
    EXPECT_EQ(windowText(session.mainForm), mainTitle);
    EXPECT_EQ(settingValue(session.app, "Language", "ActLanguage"), std::optional<std::string>("Deutsch"));
    EXPECT_TRUE(IsWindowEnabled(session.mainForm));
    EXPECT_TRUE(waitUntil([&] { return focusedControl(*session.run) == session.typeAheadEdit; }));
    EXPECT_EQ(toolTipOf(session, session.settingsButton), "Einstellungen");
    // The literal is split because b and e are hex digits and would otherwise be read as part of
    // the \xdc escape.
    EXPECT_EQ(toolTipOf(session, session.aboutButton), "\xdc" "ber Kiv DAZ Ivudaz");

    // And back: the built-in texts return at once.
    ASSERT_TRUE(openSettingsWindow(session, settings, "Einstellungen"));
    EXPECT_EQ(comboBoxSelection(settings.languages), 0);
    chooseLanguage(settings, "English");
    ASSERT_TRUE(pressIn(settings, "&OK"));
    EXPECT_TRUE(showsCaptions(session, "Search", "Settings", englishCaptions));
    EXPECT_EQ(settingValue(session.app, "Language", "ActLanguage"), std::optional<std::string>("English"));
    EXPECT_EQ(toolTipOf(session, session.settingsButton), "Settings");
    EXPECT_EQ(toolTipOf(session, session.aboutButton), "About Kiv DAZ Ivudaz");
}

TEST(Settings, OkWithTheSameLanguageRewritesItWithoutReadingTheFile)
{
    ViewerSession session;
    ASSERT_TRUE(copyShippedLanguages(session.app));
    ASSERT_TRUE(startViewer(session, {{"KivDAZIvudaz.ini", settingsFileWith("Deutsch")}}));
    ASSERT_TRUE(showsCaptions(session, "Suchen", "Einstellungen", germanCaptions));
    // Changes the copy button's caption in the file after the program has read it. If Ok read the
    // file again, germanCaptions would no longer match.
    ASSERT_TRUE(writeFileIn(session.app, "Deutsch.lng", "BTNCOPY=&Neu gelesen\r\n"));
    // Without a different value in the file, finding Deutsch there later would not prove that Ok
    // wrote it.
    ASSERT_TRUE(WritePrivateProfileStringA("Language", "ActLanguage", "Other", pathIn(session.app, "KivDAZIvudaz.ini").c_str()));

    SettingsWindow settings;
    ASSERT_TRUE(openSettingsWindow(session, settings, "Einstellungen"));
    ASSERT_TRUE(pressIn(settings, "&OK"));
    EXPECT_TRUE(waitUntil([&] { return settingValue(session.app, "Language", "ActLanguage") == std::optional<std::string>("Deutsch"); }));
    EXPECT_TRUE(showsCaptions(session, "Suchen", "Einstellungen", germanCaptions));
}

TEST(Settings, CancelAndTheCloseBoxTakeNothingOver)
{
    ViewerSession session;
    ASSERT_TRUE(copyShippedLanguages(session.app));
    ASSERT_TRUE(startViewer(session));
    SettingsWindow settings;
    for (const bool byCloseBox : {false, true}) {
        ASSERT_TRUE(openSettingsWindow(session, settings));
        // On the second pass these two checks also show that Cancel on the first pass put back the
        // check box and the selection.
        EXPECT_EQ(SendMessageA(settings.check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(comboBoxSelection(settings.languages), 1);
        clickWindow(settings.check);
        // The click must have changed the box before the window closes, or there would be nothing
        // to discard.
        ASSERT_TRUE(waitUntil([&] { return SendMessageA(settings.check, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
        chooseLanguage(settings, "Francais");
        if (byCloseBox) {
            PostMessageA(settings.form, WM_CLOSE, 0, 0);
            ASSERT_TRUE(waitUntil([&] { return !IsWindowVisible(settings.form); }));
        } else {
            ASSERT_TRUE(pressIn(settings, "&Cancel"));
        }
        EXPECT_TRUE(showsCaptions(session, "Search", "Settings", englishCaptions));
        EXPECT_EQ(settingValue(session.app, "Language", "ActLanguage"), std::optional<std::string>("English"));
        EXPECT_TRUE(IsWindowEnabled(session.mainForm));
        EXPECT_TRUE(waitUntil([&] { return focusedControl(*session.run) == session.typeAheadEdit; }));
    }
    PostMessageA(session.mainForm, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitForExit(*session.run), std::optional<DWORD>(0));
    // The option is written at exit, so only now can the file show whether a cancelled tick was
    // kept.
    EXPECT_EQ(settingValue(session.app, "Window", "SaveWindowPos"), std::optional<std::string>("0"));
}

TEST(Settings, TheCheckBoxReachesTheFileOnlyAtExit)
{
    ViewerSession session;
    ASSERT_TRUE(startViewer(session));
    SettingsWindow settings;
    ASSERT_TRUE(openSettingsWindow(session, settings));
    // No language files were copied, which leaves the built-in English.
    EXPECT_EQ(comboBoxItems(settings.languages), Lines{"English"});
    clickWindow(settings.check);
    ASSERT_TRUE(waitUntil([&] { return SendMessageA(settings.check, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    ASSERT_TRUE(pressIn(settings, "&Ok"));
    EXPECT_EQ(settingValue(session.app, "Window", "SaveWindowPos"), std::optional<std::string>("0"));
    ASSERT_TRUE(openSettingsWindow(session, settings));
    // The file still says 0, so the tick shown here comes from the memory of the running program.
    EXPECT_EQ(SendMessageA(settings.check, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(pressIn(settings, "&Cancel"));

    PostMessageA(session.mainForm, WM_CLOSE, 0, 0);
    EXPECT_EQ(waitForExit(*session.run), std::optional<DWORD>(0));
    EXPECT_EQ(settingValue(session.app, "Window", "SaveWindowPos"), std::optional<std::string>("1"));
}

// The title follows the language, the text does not; the main window works again afterwards.
TEST(AboutBox, TitleFollowsTheLanguage)
{
    ViewerSession session;
    ASSERT_TRUE(copyShippedLanguages(session.app));
    ASSERT_TRUE(startViewer(session));
    for (const char* title : {"About Kiv DAZ Ivudaz", "\xdc" "ber Kiv DAZ Ivudaz"}) {
        clickWindow(session.aboutButton);
        HWND box = waitForMessageBox(*session.run);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(windowText(box), title);
        EXPECT_EQ(messageBoxText(box), aboutBoxText());
        EXPECT_FALSE(IsWindowEnabled(session.mainForm));
        ASSERT_TRUE(pressDialogButton(box, IDOK));
        EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(session.mainForm) != 0; }));
        EXPECT_TRUE(waitUntil([&] { return focusedControl(*session.run) == session.typeAheadEdit; }));

        SettingsWindow settings;
        ASSERT_TRUE(bringToForeground(session.mainForm));
        // The captions follow the language of the pass: the English title begins with A, the
        // German one does not. The first pass switches to Deutsch for the second.
        ASSERT_TRUE(openSettingsWindow(session, settings, std::string(title).front() == 'A' ? "Settings" : "Einstellungen"));
        chooseLanguage(settings, "Deutsch");
        ASSERT_TRUE(pressIn(settings, std::string(title).front() == 'A' ? "&Ok" : "&OK"));
    }
}

}  // namespace
