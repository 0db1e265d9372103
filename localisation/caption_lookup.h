#pragma once
// Caption tables as CR-LF texts of KEY=text lines, the lookup over them, and the text rules of
// the settings file's values. Window-free.

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::string_view unknownCaption = "?????";
// The language that uses the built-in table alone (exact, case-sensitive).
constexpr std::string_view builtInLanguage = "English";
// activeLanguage lives in a 256-byte buffer with its terminating zero.
constexpr std::size_t languageNameMaxLength = 255;
// Error texts from the caption table are shown with this many blanks on each side.
constexpr std::size_t messagePadding = 10;

// The 31 built-in English captions, one KEY=text CR-LF line each, in their fixed order.
std::string buildBuiltInTable();

// Looks key up in table: only CR-LF-terminated lines count, the first line whose key part
// (the text before its first "=", or the whole line) equals key wins, and its text runs from
// the first "=" to the second "=" or the line end. Returns false when no line matches.
bool findCaption(std::string_view table, std::string_view key, std::string& text);

// The display text of key: loadedTable first unless language is "English", then builtInTable,
// else "?????".
std::string lookupCaption(std::string_view loadedTable, std::string_view builtInTable,
                          std::string_view language, std::string_view key);

// False for a name that could name a file outside the program folder: one holding "\", "/" or ":".
bool isPlainLanguageName(std::string_view name);

// text with messagePadding blanks on each side.
std::string paddedMessage(std::string_view text);

// The two-line message shown at start-up when the language file is missing.
std::string missingLanguageMessage(std::string_view language);

// A settings value as read: leading and trailing blanks and tabs removed.
std::string_view stripBlanksAndTabs(std::string_view value);

// The first maxLength bytes of text.
std::string_view cutTo(std::string_view text, std::size_t maxLength);
