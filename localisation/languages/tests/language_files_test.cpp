/*
 * Checks the shipped language files byte by byte against the built-in English table. The helpers
 * read a file unchanged, split it into CR-LF lines and take the key in front of each "=". The
 * first test compares keys and line form, the second looks at the character encoding, and the
 * third at the mnemonic letters of captions that share a window. A new language joins all three
 * tests through shippedLanguages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/fields.h"
#include "localisation/caption_lookup.h"

namespace {

const char* const shippedLanguages[] = {"Deutsch", "Espanol", "Francais"};

// The buttons whose mnemonics share a window; a label or group box with an "&" would join them.
const std::vector<std::vector<const char*>> windowCaptionKeys = {
    {"BTNCONST", "BTNTYPES", "BTNAPI", "LBLPREVIEW", "LBLCOPYLIST", "BTNSEARCH", "BTNCLEAR", "BTNCOPY"},
    {"LBLSEARCHFOR", "BTNSEARCH1", "LBLRESULTS", "SEARCHFORAPI", "SEARCHFORCONST", "SEARCHFORTYPES"},
    {"GRPWINDOW", "CHKWINDOWPOS", "GRPLANGUAGE", "BTNSETTINGOK", "BTNSETTINGCANCEL"},
};

// Binary mode keeps CR and LF as they are in the file, which the line-end checks rely on. A file
// that cannot be opened gives an empty string.
std::string fileBytes(const std::string& language)
{
    std::ifstream file(std::string(VIEWER_LANGUAGE_DIR) + "/" + language + ".lng", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Text after the last CR-LF is not returned: "A=1\r\nB=2" gives only "A=1". The first test
// therefore checks separately that a file ends with CR-LF.
std::vector<std::string> linesOf(std::string_view table)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = table.find("\r\n", start)) != std::string_view::npos; start = end + 2)
        lines.emplace_back(table.substr(start, end - start));
    return lines;
}

// Order and duplicates are kept, so comparing two results also shows a key that is repeated or out
// of place.
std::vector<std::string> keysOf(std::string_view table)
{
    std::vector<std::string> keys;
    for (const std::string& line : linesOf(table)) keys.emplace_back(fieldOf(line, '=', 1));
    return keys;
}

// Plain ranges do not depend on the locale. From 0xC0 up Windows-1252 holds letters except for the
// multiplication sign 0xD7 and the division sign 0xF7. The parameter is unsigned because a signed
// char would make accented letters negative.
bool isLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

TEST(LanguageFiles, AreCrLfTextOfEveryCaptionOnce)
{
    const std::vector<std::string> builtInKeys = keysOf(buildBuiltInTable());
    ASSERT_EQ(builtInKeys.size(), 31u);
    for (const char* language : shippedLanguages) {
        const std::string bytes = fileBytes(language);
        // Must stop the test: with an empty string size() - 2 wraps round and substr throws.
        ASSERT_FALSE(bytes.empty()) << language;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << language;
        EXPECT_EQ(countOf(bytes, '\n'), countOf(bytes, '\r')) << language;
        EXPECT_EQ(keysOf(bytes), builtInKeys) << language;
        for (const std::string& line : linesOf(bytes)) {
            EXPECT_EQ(countOf(line, '='), 1u) << language << ": " << line;
            EXPECT_FALSE(fieldOf(line, '=', 2).empty()) << language << ": " << line;
        }
    }
}

// Windows-1252 bytes: none of its five unassigned codes, and no UTF-8 sequence of an accent.
TEST(LanguageFiles, AreWindows1252)
{
    for (const char* language : shippedLanguages) {
        const std::string bytes = fileBytes(language);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            EXPECT_TRUE(c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) << language << " at " << i;
            // In UTF-8 an e with acute accent is 0xC3 0xA9 and would fail here; 0xC3 followed by a
            // plain letter passes. The size test keeps a final 0xC3 from looking past the end.
            if (c == 0xC3 && i + 1 < bytes.size()) {
                const auto next = static_cast<unsigned char>(bytes[i + 1]);
                EXPECT_FALSE(next >= 0x80 && next <= 0xBF) << language << " at " << i;
            }
        }
    }
}

TEST(LanguageFiles, MnemonicsAreLettersUniqueWithinTheirWindow)
{
    for (const char* language : shippedLanguages) {
        const std::string table = fileBytes(language);
        for (const std::vector<const char*>& keys : windowCaptionKeys) {
            // Starts empty for each window, so two windows may use the same letter.
            std::set<char> used;
            for (const char* key : keys) {
                std::string text;
                // Searches the language's own table alone, without the English one to fall back
                // on.
                ASSERT_TRUE(findCaption(table, key, text)) << language << " " << key;
                const std::size_t marks = countOf(text, '&');
                const std::string builtIn = lookupCaption("", buildBuiltInTable(), builtInLanguage, key);
                EXPECT_EQ(marks, countOf(builtIn, '&')) << language << " " << key;
                if (marks == 0) continue;
                const std::size_t at = text.find('&');
                // An "&" as the last character marks no letter, and the next checks read the
                // character after it.
                ASSERT_LT(at + 1, text.size()) << language << " " << key;
                EXPECT_TRUE(isLetter(static_cast<unsigned char>(text[at + 1]))) << language << " " << key;
                // insert reports false when the letter is already taken; upper case makes "&c" and
                // "&C" clash.
                EXPECT_TRUE(used.insert(asciiUpper(text[at + 1])).second) << language << " " << key << ": " << text;
            }
        }
    }
}

}  // namespace
