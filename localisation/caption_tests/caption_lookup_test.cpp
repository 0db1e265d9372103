/*
 * Checks the caption functions with tables of cases, each holding input and expected result. The
 * search rules are tested first on small hand-written tables, then the built-in table is compared
 * row by row and as a whole. After that come the fallback order between tables, and finally the
 * message padding and the rules for settings values. Case names or inputs are streamed into most
 * loop checks, so a failure shows which case broke.
 */
#include "localisation/caption_lookup.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/fields.h"

namespace {

// Turns the bool and output parameter into one optional, so a missing key (nullopt) and a key with
// empty text ("") compare as different results.
std::optional<std::string> find(std::string_view table, std::string_view key)
{
    // The starting value would show up in a comparison if findCaption returned true without
    // writing text.
    std::string text = "unchanged";
    if (!findCaption(table, key, text)) return std::nullopt;
    return text;
}

struct FindCase {
    const char* name;
    std::string_view table;
    std::optional<std::string> expected;
};

TEST(FindCaption, FollowsTheLineAndFieldRules)
{
    // All cases look up BTNCOPY. In the split CR-LF case, "ABOUT=a\r\r\n" has its first CR-LF at
    // index 8, so that line is "ABOUT=a\r" and the next search starts at 10, right on BTNCOPY. The
    // byte-order mark literals are split in two because B and A are hex digits and would otherwise
    // be read as part of the \xBF escape.
    const FindCase cases[] = {
        {"plain line", "BTNCOPY=Kopieren\r\n", "Kopieren"},
        {"after other lines", "ABOUT=Info\r\n\r\n[Heading]\r\nfree text\r\nBTNCOPY=Kopieren\r\n", "Kopieren"},
        {"last line without CR-LF", "ABOUT=Info\r\nBTNCOPY=Kopieren", std::nullopt},
        {"lone LF line ends", "ABOUT=Info\nBTNCOPY=Kopieren\n", std::nullopt},
        {"lone CR line ends", "BTNCOPY=Kopieren\rABOUT=x\r", std::nullopt},
        {"key and = alone", "BTNCOPY=\r\n", ""},
        {"key alone", "BTNCOPY\r\n", ""},
        {"second = ends the text", "BTNCOPY=Kop =ieren\r\n", "Kop "},
        {"lower-case key", "btncopy=Kopieren\r\n", std::nullopt},
        {"blank before =", "BTNCOPY =Kopieren\r\n", std::nullopt},
        {"blank after = kept", "BTNCOPY= Kopieren \r\n", " Kopieren "},
        {"first match wins", "BTNCOPY=first\r\nBTNCOPY=second\r\n", "first"},
        {"longer key", "BTNCOPYX=x\r\n", std::nullopt},
        {"shorter key", "BTNCOP=x\r\n", std::nullopt},
        {"byte-order mark", "\xEF\xBB\xBF" "BTNCOPY=x\r\n", std::nullopt},
        {"byte-order mark only on first line", "\xEF\xBB\xBF" "ABOUT=a\r\nBTNCOPY=x\r\n", "x"},
        {"empty table", "", std::nullopt},
        {"CR-LF split across lines", "ABOUT=a\r\r\nBTNCOPY=b\r\n", "b"},
        {"bytes above 127 kept", "BTNCOPY=\xC4nderung\r\n", "\xC4nderung"},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(find(c.table, "BTNCOPY"), c.expected) << c.name;
    }
}

TEST(BuiltInTable, HoldsTheThirtyOneCaptionsInOrder)
{
    const std::string table = buildBuiltInTable();
    // An assertion that stops the test, because the substr below subtracts 26 from the size: on a
    // shorter table that would wrap around and throw. With 31 line feeds the table is long enough.
    ASSERT_EQ(countOf(table, '\n'), 31u);
    EXPECT_EQ(table.substr(0, 13), "ABOUT=About\r\n");
    EXPECT_EQ(table.substr(table.size() - 26), "TOOLTIPSETTINGS=Settings\r\n");
    // BTNSEARCH1 comes before BTNSEARCH: a lookup of either must still find its own line.
    EXPECT_LT(table.find("BTNSEARCH1="), table.find("BTNSEARCH="));

    // A second, hand-kept copy of the captions: changing a built-in text or its position means
    // changing it here too.
    const std::pair<const char*, const char*> rows[] = {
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
    };
    // Single lookups would miss a wrong order or an extra row, so the expected table is rebuilt
    // from the rows and compared in full after the loop.
    std::string inOrder;
    for (const auto& [key, text] : rows) {
        EXPECT_EQ(find(table, key), std::optional<std::string>(text)) << key;
        inOrder += std::string(key) + "=" + text + "\r\n";
    }
    EXPECT_EQ(table, inOrder);
}

struct LookupCase {
    const char* name;
    std::string_view loaded;
    std::string_view language;
    std::string_view key;
    std::string expected;
};

TEST(LookupCaption, LoadedTableThenBuiltInThenQuestionMarks)
{
    const std::string builtIn = buildBuiltInTable();
    // The two NOMATCHES cases reach the built-in text by different ways: one file lacks the key,
    // the other has it on a last line without CR-LF, which does not count. "english" and "" differ
    // from the exact name "English", so the loaded table is still searched for them.
    const LookupCase cases[] = {
        {"loaded text", "BTNCOPY=Kopieren\r\n", "German", "BTNCOPY", "Kopieren"},
        {"key missing from the file", "BTNCOPY=Kopieren\r\n", "German", "NOMATCHES", "No matches"},
        {"unterminated last line", "BTNCOPY=Kopieren\r\nNOMATCHES=Nichts", "German", "NOMATCHES", "No matches"},
        {"empty text is not a fallback", "BTNCOPY=\r\n", "German", "BTNCOPY", ""},
        {"English ignores the loaded table", "BTNCOPY=Kopieren\r\n", "English", "BTNCOPY", "&Copy to clipboard"},
        {"english in lower case is a file", "BTNCOPY=Kopieren\r\n", "english", "BTNCOPY", "Kopieren"},
        {"empty name is not English", "BTNCOPY=Kopieren\r\n", "", "BTNCOPY", "Kopieren"},
        {"unknown key", "BTNCOPY=Kopieren\r\n", "German", "NOSUCHKEY", "?????"},
        {"unknown key in English", "", "English", "NOSUCHKEY", "?????"},
        {"file key unknown to the program", "NOSUCHKEY=x\r\n", "English", "NOSUCHKEY", "?????"},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(lookupCaption(c.loaded, builtIn, c.language, c.key), c.expected) << c.name;
    }
}

TEST(LanguageName, PathSeparatorsAndDriveColonsAreNotPlain)
{
    // An empty name passes, as it holds none of the three characters; "C:German" fails on its
    // colon alone, without any separator.
    const std::pair<std::string_view, bool> cases[] = {
        {"German", true},     {"", true},           {"Deutsch alt", true}, {"english", true},
        {"..\\German", false}, {"sub/German", false}, {"C:German", false},  {"\\\\server\\share\\x", false},
    };
    for (const auto& [name, plain] : cases) EXPECT_EQ(isPlainLanguageName(name), plain) << name;
}

TEST(Messages, ArePaddedWithTenBlanks)
{
    EXPECT_EQ(paddedMessage("Data file 'Apis.txt' not found"),
              "          Data file 'Apis.txt' not found          ");
    // Each line is padded on its own, and the CR-LF stands only between them, so the message does
    // not end in a line break.
    EXPECT_EQ(missingLanguageMessage("Klingon"),
              "          Language file 'Klingon.lng' not found          \r\n"
              "          Language changed to English          ");
    EXPECT_EQ(missingLanguageMessage(""),
              "          Language file '.lng' not found          \r\n"
              "          Language changed to English          ");
}

TEST(SettingValues, BlanksAndTabsAreStrippedAtBothEnds)
{
    // " \t \t" is used up by the front loop, leaving nothing for the back one. The CR-LF case
    // stays whole, since stripping stops at the first character that is neither blank nor tab.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"German", "German"}, {" \tGerman\t ", "German"}, {"Ger man", "Ger man"},
        {"", ""},             {" \t \t", ""},             {"\r\nGerman\r\n", "\r\nGerman\r\n"},
    };
    for (const auto& [raw, stripped] : cases) EXPECT_EQ(stripBlanksAndTabs(raw), stripped) << raw;
}

TEST(SettingValues, LanguageNameIsCutTo255)
{
    // Kept in a named variable because cutTo returns a view into it. The 300 bytes are cut to 255,
    // while the 6 of "German" are under the limit and stay as they are.
    const std::string longName(300, 'x');
    EXPECT_EQ(cutTo(longName, languageNameMaxLength), std::string(255, 'x'));
    EXPECT_EQ(cutTo("German", languageNameMaxLength), "German");
}

}  // namespace
