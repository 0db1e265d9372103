#pragma once
// The settings window (window-position option and language) with the re-captioning of every
// window after a change of language, and the About box.

#include <string>

// The four-line text of the About box; buildAboutText fills it once at start-up.
extern std::string aboutText;

// Disables the main window, shows the stored option and the languages with the active one
// selected, and shows the settings window with the focus on the check box.
void openSettings();
// Adds the base name of every language file in the program folder to languageCombo.
void listLanguages();
// Takes over the check box (for the exit write) and the chosen language, re-captions every window
// when the language changed, writes ActLanguage and gives the main window back its input.
void acceptSettings();
// Hides the settings window and takes nothing over.
void cancelSettings();
// Gives every localised control and both tool tips the text of the active language.
void applyCaptions();
// The program's name and version in a message box owned by the main window.
void showAbout();
// Builds aboutText and returns it.
std::string buildAboutText();
// The tool tip of aboutButton: the caption followed by the program's name.
std::string aboutToolTipText();
