/*
 * Builds the fixed About text and its title, and does the string work for the language list.
 * Nothing here touches a window or shared state; results depend on the arguments and constants
 * alone.
 */
#include "localisation/settings_dialog_text.h"

#include <algorithm>

namespace {

constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view versionLine = "Kiv DAZ Ivudaz V1.6  ";
constexpr std::string_view taglineLine = "Win32 API declarations, one click away   ";

}  // namespace

std::string aboutBoxText()
{
    std::string text;
    text += lineEnd;
    text += versionLine;
    text += lineEnd;
    text += taglineLine;
    text += lineEnd;
    text += lineEnd;
    return text;
}

std::string aboutTitle(std::string_view aboutCaption)
{
    std::string title(aboutCaption);
    title += ' ';
    title += programName;
    return title;
}

// The result points into fileName and is valid only as long as those characters are. Without a
// dot, find gives npos and substr returns the whole name.
std::string_view languageNameOf(std::string_view fileName)
{
    return fileName.substr(0, fileName.find('.'));
}

int indexOfLanguage(const std::vector<std::string>& items, std::string_view language)
{
    const auto found = std::find(items.begin(), items.end(), language);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}
