/*
 * Builds the built-in captions into a CR-LF text of the same shape as a loaded language table, so
 * one search, findCaption, serves both. lookupCaption tries the loaded table, then the built-in
 * one, then falls back to a fixed marker. The remaining functions are independent text rules for
 * messages and settings values, and nothing here keeps state between calls.
 */
#include "localisation/caption_lookup.h"

#include <array>

#include "common/fields.h"

namespace {

constexpr std::string_view lineEnd = "\r\n";

struct BuiltInCaption {
    std::string_view key;
    std::string_view text;
};

// The size is part of the type: an extra row fails to compile, while a missing one leaves an empty
// row that would become a bare "=" line in the table.
constexpr std::array<BuiltInCaption, 31> builtInCaptions{{
    {"ABOUT", "About"},
    {"BTNAPI", "&API's"},
    {"BTNCLEAR", "C&lear copylist"},
    {"BTNCONST", "C&onstants"},
    {"BTNCOPY", "&Copy to clipboard"},
    {"BTNSEARCH1", "&Search"},
    {"BTNSEARCH", "&Search..."},
    {"BTNSETTINGCANCEL", "&Cancel"},
    {"BTNSETTINGOK", "&Ok"},
    {"BTNTYPES", "&Types"},
    {"CHKWINDOWPOS", "Save window position"},
    {"ERRORAPI", "Data file 'Apis.txt' not found"},
    {"ERRORCONST", "Data file 'Constants.txt' not found"},
    {"ERRORTYPES", "Data file 'Types.txt' not found"},
    {"FRMSEARCH", "Search"},
    {"FRMSETTINGS", "Settings"},
    {"GRPLANGUAGE", "Language"},
    {"GRPWINDOW", "Window"},
    {"LBLCOPYLIST", "Copylist"},
    {"LBLCOUNTERAPI", "Api's"},
    {"LBLCOUNTERCONST", "Constants"},
    {"LBLCOUNTERTYPES", "Types"},
    {"LBLPREVIEW", "Preview"},
    {"LBLRESULTS", "Results"},
    {"LBLSEARCHFOR", "Search for"},
    {"NOMATCHES", "No matches"},
    {"SEARCHFORAPI", "Search for API's"},
    {"SEARCHFORCONST", "Search for constants"},
    {"SEARCHFORTYPES", "Search for types"},
    {"TOOLTIPABOUT", "About"},
    {"TOOLTIPSETTINGS", "Settings"},
}};

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Each row, the last included, gets its CR-LF, since findCaption skips an unterminated line.
std::string buildBuiltInTable()
{
    std::string table;
    for (const BuiltInCaption& row : builtInCaptions) {
        table.append(row.key).append("=").append(row.text).append(lineEnd);
    }
    return table;
}

bool findCaption(std::string_view table, std::string_view key, std::string& text)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = table.find(lineEnd, start);
        // A last line without CR-LF never takes part.
        if (end == std::string_view::npos) return false;
        const std::string_view line = table.substr(start, end - start);
        if (fieldOf(line, '=', 1) == key) {
            // text is written only on a match, so the caller's value survives a failed search.
            text = std::string(fieldOf(line, '=', 2));
            return true;
        }
        // After the final CR-LF start equals table.size(); find then returns npos and the loop
        // ends.
        start = end + lineEnd.size();
    }
}

std::string lookupCaption(std::string_view loadedTable, std::string_view builtInTable, std::string_view language,
                          std::string_view key)
{
    std::string text;
    // A key found with empty text still returns here, so a language file can blank a caption on
    // purpose.
    if (language != builtInLanguage && findCaption(loadedTable, key, text)) return text;
    if (findCaption(builtInTable, key, text)) return text;
    return std::string(unknownCaption);
}

bool isPlainLanguageName(std::string_view name)
{
    return name.find_first_of("\\/:") == std::string_view::npos;
}

std::string paddedMessage(std::string_view text)
{
    const std::string padding(messagePadding, ' ');
    return padding + std::string(text) + padding;
}

std::string missingLanguageMessage(std::string_view language)
{
    return paddedMessage("Language file '" + std::string(language) + ".lng' not found") + std::string(lineEnd) +
           paddedMessage("Language changed to English");
}

// The result is a view into the caller's buffer, which must outlive it. CR and LF are not
// stripped.
std::string_view stripBlanksAndTabs(std::string_view value)
{
    while (!value.empty() && isBlankOrTab(value.front())) value.remove_prefix(1);
    while (!value.empty() && isBlankOrTab(value.back())) value.remove_suffix(1);
    return value;
}

std::string_view cutTo(std::string_view text, std::size_t maxLength) { return text.substr(0, maxLength); }
