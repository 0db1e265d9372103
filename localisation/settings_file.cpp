/*
 * Reads and writes the program's settings through the profile functions in settingsFileApi, whose
 * slots must be filled first. At start-up createDefaultSettings has to run before loadSettings if
 * a new file is to supply the values. loadSettings then moves the four keys into the shared
 * variables, including activeLanguage. With an empty settingsPath reads return their defaults and
 * writes do nothing.
 */
#include "localisation/settings_file.h"

#include <windows.h>

#include <array>

#include "localisation/caption_lookup.h"
#include "localisation/language_table.h"
#include "shell/program_folder.h"

SettingsFileFunctions settingsFileApi;
// The values set here are also the defaults that loadSettings passes for keys missing from the
// file.
std::int32_t saveWindowPos = 0;
std::int32_t windowLeftPos = 0;
std::int32_t windowTopPos = 0;

namespace {

// An empty path means the program runs without a settings file: the profile functions would take
// it for the system's own initialisation file.
bool haveSettingsPath() { return settingsPath[0] != '\0'; }

}  // namespace

bool settingsFileExists()
{
    if (!haveSettingsPath()) return false;
    const DWORD attributes = GetFileAttributesA(settingsPath.data());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::int32_t readSettingInt(const char* section, const char* key, std::int32_t defaultValue)
{
    if (!haveSettingsPath()) return defaultValue;
    // The profile function returns an unsigned number: a default of -5 comes back as 4294967291,
    // and the cast turns it into -5 again.
    return static_cast<std::int32_t>(
        settingsFileApi.GetPrivateProfileIntA(section, key, defaultValue, settingsPath.data()));
}

std::string readSettingString(const char* section, const char* key, const std::string& defaultValue)
{
    // The default is stripped here as well, so the result has the same form with and without a
    // settings file.
    if (!haveSettingsPath()) return std::string(stripBlanksAndTabs(defaultValue));
    std::array<char, settingStringBufferSize> value{};
    settingsFileApi.GetPrivateProfileStringA(section, key, defaultValue.c_str(), value.data(),
                                             static_cast<DWORD>(value.size()), settingsPath.data());
    return std::string(stripBlanksAndTabs(value.data()));
}

void writeSettingInt(const char* section, const char* key, std::int32_t value)
{
    // Goes through writeSettingString, which holds the check for an empty path.
    writeSettingString(section, key, std::to_string(value));
}

void writeSettingString(const char* section, const char* key, const std::string& value)
{
    if (!haveSettingsPath()) return;
    settingsFileApi.WritePrivateProfileStringA(section, key, value.c_str(), settingsPath.data());
}

void createDefaultSettings()
{
    // Keeps the user's values from being overwritten. With an empty path this test is false too,
    // and the four writes below return without effect.
    if (settingsFileExists()) return;
    writeSettingInt(windowSection, saveWindowPosKey, 0);
    writeSettingInt(windowSection, windowLeftPosKey, 0);
    writeSettingInt(windowSection, windowTopPosKey, 0);
    writeSettingString(languageSection, actLanguageKey, std::string(builtInLanguage));
}

void loadSettings()
{
    saveWindowPos = readSettingInt(windowSection, saveWindowPosKey, saveWindowPos);
    windowLeftPos = readSettingInt(windowSection, windowLeftPosKey, windowLeftPos);
    windowTopPos = readSettingInt(windowSection, windowTopPosKey, windowTopPos);
    // activeLanguage is both the default and the target; the old value is read before the new one
    // is assigned.
    activeLanguage = std::string(cutTo(readSettingString(languageSection, actLanguageKey, activeLanguage),
                                       languageNameMaxLength));
}
