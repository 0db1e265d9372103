/*
 * Holds the caption text in two tables and settles the language at start-up. buildBuiltInCaptions
 * fills the English table, chooseStartUpLanguage fills loadedTable from a language file, and
 * caption hands both tables and activeLanguage to the lookup. The name from the settings must be
 * in activeLanguage before chooseStartUpLanguage runs.
 */
#include "localisation/language_table.h"

#include <windows.h>

#include <array>

#include "common/file_handle.h"
#include "common/program_message.h"
#include "localisation/caption_lookup.h"
#include "shell/program_folder.h"

std::string activeLanguage(builtInLanguage);
std::string loadedTable;
std::string builtInTable;

namespace {

constexpr const char* languageFileExtension = ".lng";
constexpr DWORD readBlockSize = 64 * 1024;

bool languageFileExists(std::string_view language)
{
    if (!isPlainLanguageName(language)) return false;
    const DWORD attributes = GetFileAttributesA(languageFilePath(language).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void buildBuiltInCaptions() { builtInTable = buildBuiltInTable(); }

std::string caption(std::string_view key) { return lookupCaption(loadedTable, builtInTable, activeLanguage, key); }

std::string languageFilePath(std::string_view language)
{
    // No separator is added, so programFolder must already end with one.
    return programFolder + std::string(language) + languageFileExtension;
}

void readLanguageFile(std::string_view language)
{
    loadedTable.clear();
    // A name from the settings file must not lead outside the program folder.
    if (!isPlainLanguageName(language)) return;
    // OPEN_ALWAYS creates a missing file, so chooseStartUpLanguage tests for the file first and
    // can still report it as missing.
    FileHandle file(CreateFileA(languageFilePath(language).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE) return;
    std::array<char, readBlockSize> block;
    DWORD bytesRead = 0;
    // A read of 0 bytes marks the end: 150,000 bytes arrive as 65,536, 65,536 and 18,928, then 0.
    while (ReadFile(file.handle, block.data(), readBlockSize, &bytesRead, nullptr) && bytesRead > 0) {
        loadedTable.append(block.data(), bytesRead);
    }
}

void chooseStartUpLanguage()
{
    activeLanguage = std::string(cutTo(activeLanguage, languageNameMaxLength));
    if (languageFileExists(activeLanguage)) {
        readLanguageFile(activeLanguage);
        return;
    }
    if (activeLanguage == builtInLanguage) return;
    // The message names the missing language, so it comes before the name is replaced.
    showProgramMessage(missingLanguageMessage(activeLanguage));
    activeLanguage = std::string(builtInLanguage);
}
