/*
 * Measures each localised caption in the font of its control and checks that it fits the width the
 * control has on screen. The placements table gives the width, the margin lost to the control's
 * own drawing, the font and any text shown around the caption. The single test runs through four
 * languages, builds the full text of each placement, and compares its pixel width with the room
 * left. Widths here are copies of the window layout, so a control that is resized needs its row
 * changed too.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "localisation/caption_lookup.h"
#include "shell/forms.h"

namespace {

// A push button draws its text inside its edge; a check box keeps its box and the gap after it;
// a group box's caption sits inside its frame.
const int buttonMargin = 2 * GetSystemMetrics(SM_CXEDGE);
// Taken off the control's width: a check box 200 wide leaves 180 pixels for its text.
constexpr int checkBoxMargin = 20;
constexpr int groupBoxMargin = 16;

enum class Face { Default, BoldLabel };

// One control to be measured; before and after count towards the width, so a counter label is
// tried with a five-digit number behind its caption.
struct Placement {
    const char* key;
    int width;
    int margin;
    Face face;
    const char* before;  // text shown around the caption
    const char* after;
};

// The localised controls with their widths as the windows lay them out.
const Placement placements[] = {
    {"BTNCONST", 80, buttonMargin, Face::Default, "> ", " <"},
    {"BTNTYPES", 80, buttonMargin, Face::Default, "> ", " <"},
    {"BTNAPI", 80, buttonMargin, Face::Default, "> ", " <"},
    {"LBLCOUNTERCONST", 250, 0, Face::BoldLabel, "", " (99999)"},
    {"LBLCOUNTERTYPES", 250, 0, Face::BoldLabel, "", " (99999)"},
    {"LBLCOUNTERAPI", 250, 0, Face::BoldLabel, "", " (99999)"},
    {"LBLPREVIEW", 300, 0, Face::BoldLabel, "", ""},
    {"LBLCOPYLIST", 300, 0, Face::BoldLabel, "", ""},
    {"BTNSEARCH", 100, buttonMargin, Face::Default, "", ""},
    {"BTNCLEAR", 140, buttonMargin, Face::Default, "", ""},
    {"BTNCOPY", 140, buttonMargin, Face::Default, "", ""},
    {"LBLSEARCHFOR", 250, 0, Face::BoldLabel, "", ""},
    {"SEARCHFORCONST", 250, 0, Face::BoldLabel, "", ""},
    {"SEARCHFORTYPES", 250, 0, Face::BoldLabel, "", ""},
    {"SEARCHFORAPI", 250, 0, Face::BoldLabel, "", ""},
    {"BTNSEARCH1", 80, buttonMargin, Face::Default, "", ""},
    {"LBLRESULTS", 250, 0, Face::BoldLabel, "", ""},
    {"GRPWINDOW", 224, groupBoxMargin, Face::Default, "", ""},
    {"CHKWINDOWPOS", 200, checkBoxMargin, Face::Default, "", ""},
    {"GRPLANGUAGE", 224, groupBoxMargin, Face::Default, "", ""},
    {"BTNSETTINGOK", 80, buttonMargin, Face::Default, "", ""},
    {"BTNSETTINGCANCEL", 80, buttonMargin, Face::Default, "", ""},
};

// English comes from the program's own table and the others from their files; a file that cannot
// be opened gives an empty table.
std::string languageTable(const char* language)
{
    if (builtInLanguage == language) return buildBuiltInTable();
    std::ifstream file(std::string(VIEWER_LANGUAGE_DIR) + "/" + language + ".lng", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// DT_CALCRECT only computes the rectangle and draws nothing. Without DT_NOPREFIX a single "&" is
// taken as a mnemonic mark and adds no width, as on the control itself.
int textWidth(HDC dc, HFONT font, const std::string& text)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    RECT bounds{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &bounds, DT_CALCRECT | DT_SINGLELINE);
    // The caller's font goes back into the device context, which is used again for the next text.
    SelectObject(dc, previous);
    return bounds.right - bounds.left;
}

TEST(CaptionFit, EveryTranslationFitsItsControl)
{
    describeFonts();
    const HFONT defaultFont = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    const HFONT boldFont = boldLabelFont();
    // Checked before GetDC, so stopping here leaves no device context to release.
    ASSERT_NE(boldFont, nullptr);
    HDC dc = GetDC(nullptr);
    for (const char* language : {"English", "Deutsch", "Espanol", "Francais"}) {
        const std::string table = languageTable(language);
        const std::string builtIn = buildBuiltInTable();
        for (const Placement& placement : placements) {
            const std::string text = placement.before +
                                     lookupCaption(table, builtIn, language, placement.key) + placement.after;
            const int width = textWidth(dc, placement.face == Face::BoldLabel ? boldFont : defaultFont, text);
            // EXPECT rather than ASSERT reports every caption that is too wide in one run and
            // still reaches ReleaseDC. With a button margin of 4, a button 80 wide allows 76
            // pixels.
            EXPECT_LE(width, placement.width - placement.margin)
                << language << " " << placement.key << ": \"" << text << "\"";
        }
    }
    ReleaseDC(nullptr, dc);
}

}  // namespace
