/*
 * Fills the shared folder, settings path, captions, settings and language in a fixed order, then
 * checks the data files. The order matters: the settings path is built from programFolder, and the
 * message about a missing file takes its text from the captions, so it has to follow the choice of
 * language. A failed check leaves through exitProgram.
 */
#include "shell/start_up.h"

#include <algorithm>

#include "catalogue/catalogue_file.h"
#include "common/program_message.h"
#include "localisation/caption_lookup.h"
#include "localisation/language_table.h"
#include "localisation/settings_file.h"
#include "shell/program_folder.h"

namespace {

struct DataFileCheck {
    Category category;
    const char* errorKey;
};

// Table order is the order of checking: the first missing file ends the process, so later ones go
// unreported.
constexpr DataFileCheck dataFileChecks[] = {
    {Category::Const, "ERRORCONST"},
    {Category::Types, "ERRORTYPES"},
    {Category::Api, "ERRORAPI"},
};

void setSettingsPath(const std::string& path)
{
    // Stops at 511 characters so that the terminating null still fits the 512-byte buffer.
    const std::size_t length = std::min(path.size(), settingsPath.size() - 1);
    std::copy_n(path.begin(), length, settingsPath.begin());
    settingsPath[length] = '\0';
}

// A folder of the data file's name counts as missing, whatever its other attributes.
bool dataFilePresent(const std::string& path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

void checkDataFiles()
{
    for (const DataFileCheck& check : dataFileChecks) {
        if (!dataFilePresent(dataFilePath(programFolder, check.category))) {
            showProgramMessage(paddedMessage(caption(check.errorKey)));
            exitProgram(nullptr);
        }
    }
}

}  // namespace

void startUp()
{
    programFolder = programFolderOf(GetCommandLineA());
    buildBuiltInCaptions();
    // A cut path would name another file; such a folder runs without a settings file.
    const std::string fullSettingsPath = settingsPathFor(programFolder, std::string::npos);
    // A path of 511 characters still fits with its null; one of 512 is replaced by the empty path.
    setSettingsPath(fullSettingsPath.size() < settingsPath.size() ? fullSettingsPath : std::string());
    createDefaultSettings();
    loadSettings();
    chooseStartUpLanguage();
    checkDataFiles();
}

void exitProgram(const POINT* topLeft)
{
    writeSettingInt(windowSection, saveWindowPosKey, saveWindowPos);
    // With saving off the stored position is cleared, even when topLeft is given.
    if (saveWindowPos == 0) {
        writeSettingInt(windowSection, windowLeftPosKey, 0);
        writeSettingInt(windowSection, windowTopPosKey, 0);
    } else if (topLeft) {
        writeSettingInt(windowSection, windowLeftPosKey, topLeft->x);
        writeSettingInt(windowSection, windowTopPosKey, topLeft->y);
    }
    ExitProcess(0);
}
