#pragma once
// Texts of the settings window and the About box that need no window.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view programName = "Kiv DAZ Ivudaz";
constexpr std::string_view languageFilePattern = "*.lng";

// The four CR-LF lines of the About box: empty, name and version, one line of 41 characters
// ending in three blanks, empty.
std::string aboutBoxText();

// The About box title: caption(ABOUT) + " " + the program's name.
std::string aboutTitle(std::string_view aboutCaption);

// The language a file offers: its name up to the first "." ("Deutsch.alt.lng" offers Deutsch).
std::string_view languageNameOf(std::string_view fileName);

// The first of items that equals language byte for byte, or -1.
int indexOfLanguage(const std::vector<std::string>& items, std::string_view language);
