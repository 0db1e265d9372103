#pragma once
// The settings file KivDAZIvudaz.ini at settingsPath, read and written through the profile
// functions bound at start-up (settingsFileApi). Writes that fail are lost silently.

#include <windows.h>

#include <cstdint>
#include <string>

// The profile functions, called through slots filled by name once at start-up; a failure to
// bind them has ended the program before any setting is read.
struct SettingsFileFunctions {
    decltype(&::WritePrivateProfileStringA) WritePrivateProfileStringA;
    decltype(&::GetPrivateProfileIntA) GetPrivateProfileIntA;
    decltype(&::GetPrivateProfileStringA) GetPrivateProfileStringA;
};

extern SettingsFileFunctions settingsFileApi;

constexpr const char* windowSection = "Window";
constexpr const char* saveWindowPosKey = "SaveWindowPos";
constexpr const char* windowLeftPosKey = "WindowLeftPos";
constexpr const char* windowTopPosKey = "WindowTopPos";
constexpr const char* languageSection = "Language";
constexpr const char* actLanguageKey = "ActLanguage";

// readSettingString reads into a buffer of this size, so at most 511 characters come back.
constexpr std::size_t settingStringBufferSize = 512;

extern std::int32_t saveWindowPos;
extern std::int32_t windowLeftPos;
extern std::int32_t windowTopPos;

// A file (not a folder) exists at settingsPath.
bool settingsFileExists();
std::int32_t readSettingInt(const char* section, const char* key, std::int32_t defaultValue);
// The value stripped of leading and trailing blanks and tabs, or defaultValue when missing.
std::string readSettingString(const char* section, const char* key, const std::string& defaultValue);
void writeSettingInt(const char* section, const char* key, std::int32_t value);
void writeSettingString(const char* section, const char* key, const std::string& value);

// Creates the file with the four defaults when it does not exist; an existing file is left alone.
void createDefaultSettings();
// Reads the four keys, each with its current in-memory value as default; the language name is
// cut to 255 characters.
void loadSettings();
