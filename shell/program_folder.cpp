/*
 * Works on text alone and asks nothing of the file system: the first argument is isolated, cut
 * after its last backslash, and the resulting folder is later joined with the settings file name.
 */
#include "shell/program_folder.h"

std::string programFolder;
std::array<char, settingsPathSize> settingsPath{};

namespace {

constexpr std::string_view settingsFileName = "KivDAZIvudaz.ini";
constexpr std::string_view currentDirectoryPrefix = ".\\";

}  // namespace

std::string programFolderOf(std::string_view commandLine)
{
    const std::size_t begin = commandLine.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    commandLine.remove_prefix(begin);

    std::string_view first;
    if (commandLine.front() == '"') {
        commandLine.remove_prefix(1);
        // Without a closing quote find gives npos, and substr then takes the rest of the line.
        first = commandLine.substr(0, commandLine.find('"'));
    } else {
        first = commandLine.substr(0, commandLine.find_first_of(" \t"));
    }
    // Only backslashes count: C:/Kiv/KivDAZIvudaz.exe gives an empty folder.
    const std::size_t lastBackslash = first.rfind('\\');
    if (lastBackslash == std::string_view::npos) return {};
    return std::string(first.substr(0, lastBackslash + 1));
}

std::string settingsPathFor(std::string_view folder, std::size_t maxLength)
{
    std::string path(folder.empty() ? currentDirectoryPrefix : folder);
    path += settingsFileName;
    if (path.size() > maxLength) path.resize(maxLength);
    return path;
}
