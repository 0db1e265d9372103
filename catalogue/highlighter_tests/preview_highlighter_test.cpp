/*
 * Runs the preview highlighter on a real rich edit control and reads the result back one character
 * at a time. Each test gets its own control inside a hidden parent shared by the suite, with a
 * window procedure in front that counts requests to stop redrawing. A test sets its text in a
 * marker colour, colours some lines and compares the colours as pattern letters. Reading colours
 * moves the selection, so a test of the selection has to look at it before calling linePattern.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <richedit.h>

#include <string>
#include <vector>

#include "catalogue/highlighter_tests/preview_cases.h"
#include "catalogue/preview_highlighter.h"

namespace {

// Must differ from the four colours below, or linePattern could not tell a skipped character from
// a coloured one.
constexpr COLORREF untouchedColour = RGB(0x12, 0x34, 0x56);
// A COLORREF holds blue in its high byte and red in its low one, so 0xFF0000 is blue, not red.
constexpr COLORREF keywordColour = 0xFF0000;
constexpr COLORREF stringColour = 0xFF00FF;
constexpr COLORREF commentColour = 0x008000;
constexpr COLORREF plainColour = 0x000000;

int redrawOffCount = 0;
WNDPROC richEditProcedure = nullptr;

LRESULT CALLBACK countRedrawOff(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only a zero wParam switches redrawing off; every message is passed on to the control's own
    // procedure either way.
    if (message == WM_SETREDRAW && !wParam) ++redrawOffCount;
    return CallWindowProcA(richEditProcedure, window, message, wParam, lParam);
}

class PreviewHighlighter : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One hidden top-level window for the whole suite: it takes no focus from other tests,
        // and taking one down costs time under Wine.
        parent = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    static void TearDownTestSuite() { DestroyWindow(parent); }

    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs, which is why it
        // checks edit before destroying it.
        ASSERT_TRUE(loadRichEditLibrary());
        buildPreviewTables();
        ASSERT_NE(parent, nullptr);
        edit = CreateWindowExA(0, "RichEdit20a", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, 0, 0,
                               580, 260, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(edit, nullptr);
        // No word wrap: one line of text is one line of the control.
        SendMessageA(edit, EM_SETTARGETDEVICE, 0, 1);
        // Reset before the procedure is replaced, so each test counts from zero.
        redrawOffCount = 0;
        richEditProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&countRedrawOff)));
    }

    void TearDown() override
    {
        if (edit) DestroyWindow(edit);
    }

    // Sets the text and gives every character a colour the highlighter never uses.
    void setText(const std::string& text)
    {
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        CHARFORMATA format{};
        format.cbSize = sizeof(format);
        format.dwMask = CFM_COLOR;
        format.crTextColor = untouchedColour;
        SendMessageA(edit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    }

    COLORREF colourAt(LONG position)
    {
        // The range is half open: position to position + 1 selects exactly one character, so the
        // format read back belongs to that character alone.
        CHARRANGE one{position, position + 1};
        SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&one));
        CHARFORMATA format{};
        format.cbSize = sizeof(format);
        SendMessageA(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        // The control sets this bit only when the colour is the same over the whole selection;
        // with CFE_AUTOCOLOR set, crTextColor would not be the colour in use.
        EXPECT_TRUE(format.dwMask & CFM_COLOR);
        EXPECT_FALSE(format.dwEffects & CFE_AUTOCOLOR);
        return format.crTextColor;
    }

    // Letters as in previewCases; ? for any other colour.
    std::string linePattern(int line)
    {
        const LONG start = static_cast<LONG>(SendMessageA(edit, EM_LINEINDEX, line, 0));
        // EM_LINELENGTH takes a character position within the line, not a line number, so the
        // start must be found first.
        const LONG length = static_cast<LONG>(SendMessageA(edit, EM_LINELENGTH, start, 0));
        std::string pattern;
        for (LONG i = 0; i < length; ++i) {
            const COLORREF colour = colourAt(start + i);
            pattern += colour == keywordColour   ? 'K'
                       : colour == stringColour  ? 'S'
                       : colour == commentColour ? 'C'
                       : colour == plainColour   ? '.'
                       : colour == untouchedColour ? '-'
                                                   : '?';
        }
        return pattern;
    }

    static HWND parent;
    HWND edit = nullptr;
};

HWND PreviewHighlighter::parent = nullptr;

// Beyond the scan's cases: what the control keeps after the text, and a last line without a
// paragraph mark.
const PreviewCase controlCases[] = {
    {"Long  ", "KKKK--"},
    {"END TYPE", "KKK.KKKK"},
};

TEST_F(PreviewHighlighter, ColoursEachLineOfTheControl)
{
    std::vector<PreviewCase> cases(std::begin(previewCases), std::end(previewCases));
    cases.insert(cases.end(), std::begin(controlCases), std::end(controlCases));
    std::string text;
    for (const PreviewCase& c : cases) text += std::string(c.line) + "\r\n";
    // Drops the final CR-LF, so that the last case, "END TYPE", is the line without a paragraph
    // mark.
    text.resize(text.size() - 2);
    setText(text);
    const int count = static_cast<int>(cases.size());
    for (int line = 0; line < count; ++line) colourPreviewLine(edit, line);
    // Checked only after all lines are coloured, so that a call that spoils an earlier line shows
    // up too.
    for (int line = 0; line < count; ++line)
        EXPECT_EQ(linePattern(line), cases[line].pattern) << "line: [" << cases[line].line << "]";
}

TEST_F(PreviewHighlighter, LeavesTheSelectionOnTheLastRange)
{
    setText("AB\r\nX 'note\r\n");
    colourPreviewLine(edit, 1);
    CHARRANGE selection{};
    SendMessageA(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    EXPECT_EQ(selection.cpMin, 3 + 2);
    EXPECT_EQ(selection.cpMax, 3 + 7);
}

TEST_F(PreviewHighlighter, BlankLinesLeaveRedrawAlone)
{
    setText("AS\r\n\r\n    \r\nLONG\r\n");
    colourPreviewLine(edit, 1);
    colourPreviewLine(edit, 2);
    EXPECT_EQ(redrawOffCount, 0);
    EXPECT_EQ(linePattern(2), "----");
    colourPreviewLine(edit, 3);
    EXPECT_EQ(redrawOffCount, 1);
    EXPECT_EQ(linePattern(3), "KKKK");
    EXPECT_EQ(linePattern(0), "--");
}

TEST_F(PreviewHighlighter, LongLineColouredWithinItsFirst255Characters)
{
    // Ends at exactly 300 characters, a hundred groups of three.
    std::string longLine;
    while (longLine.size() < 300) longLine += "AS ";
    setText("X\r\n" + longLine + "\r\nTYPE\r\n");
    colourPreviewLine(edit, 1);
    colourPreviewLine(edit, 2);

    std::string expected;
    // 85 groups of three make the 255 characters; the remaining 45 must keep the marker colour.
    for (int group = 0; group < 85; ++group) expected += "KK.";
    expected.back() = '-';  // the 255th character is a space, trimmed like any trailing blank
    expected += std::string(longLine.size() - expected.size(), '-');
    EXPECT_EQ(linePattern(1), expected);
    EXPECT_EQ(linePattern(2), "KKKK");
}

}  // namespace
