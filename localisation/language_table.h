#pragma once
// The program's caption tables: built-in English, and the language file of activeLanguage.

#include <string>
#include <string_view>

// The chosen language, at most 255 characters; "English" means the built-in table alone.
extern std::string activeLanguage;
// The whole language file of activeLanguage as read (empty when none was read).
extern std::string loadedTable;
// The built-in English table; filled by buildBuiltInCaptions.
extern std::string builtInTable;

void buildBuiltInCaptions();

// The display text of a caption key; never fails, the worst result is "?????".
std::string caption(std::string_view key);

// programFolder + language + ".lng".
std::string languageFilePath(std::string_view language);

// loadedTable = the whole file of language, read with read sharing and created empty when
// missing; an unreadable file, or a name holding a path separator or drive colon, gives an empty
// table and touches no file.
void readLanguageFile(std::string_view language);

// Start-up: activeLanguage as loaded from the settings file is cut to 255 characters and its
// file loaded; when the file is missing (or the name is not a plain file name) and the language
// is not "English", the two-line message is shown and the language becomes "English".
void chooseStartUpLanguage();
