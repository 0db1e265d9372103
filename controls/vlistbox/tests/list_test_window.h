#pragma once
// A parent window that records what the list sends it, and a fixture that puts a list in it.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/vlistbox/virtual_list_box.h"

struct ParentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct ParentLog {
    std::vector<ParentMessage> received;  // every VLBM_NOTIFY and WM_CHAR
    HBRUSH listBrush = nullptr;           // answer to WM_CTLCOLORLISTBOX; null = the default
};

constexpr int testListId = 42;
constexpr int testRows = 20;
constexpr int testClientWidth = 240;

// "item 0" ... "item count-1", each followed by CR LF.
std::string numberedItems(int count);

// The list's client area copied out of its window.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class ListWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Hands text to the list (kept alive by the fixture) and refreshes, as an owner does.
    void setItems(std::string text, LPARAM count);
    void setItems(std::string text);
    void keyDown(UINT key) const;
    void typeChar(char character) const;
    void wheel(short delta) const;
    LPARAM rowPoint(int row) const;  // client point in the middle of a row's left part
    void setClientSize(int width, int height) const;
    RECT client() const;
    SCROLLINFO scrollInfo(int bar) const;
    std::int32_t selection() const { return static_cast<std::int32_t>(send(VLBM_GETCURSEL)); }
    std::int32_t top() const { return static_cast<std::int32_t>(send(VLBM_GETTOPINDEX)); }
    // Notification codes received since the last call (VLBN_SELDRAWN included or not).
    std::vector<WORD> takeCodes(bool withSelDrawn);
    std::vector<ParentMessage> takeReceived();
    Picture picture() const;
    // Leftmost pixel of row that is not the window colour; -1 when the row is blank.
    int textLeft(int row) const;
    // Number of pixels in row that differ from colour, over the client width.
    int pixelsUnlike(int row, COLORREF colour) const;
    static void pump();

    static ParentLog log;
    static HWND parent;
    HWND list = nullptr;
    std::string text;
    int itemHeight = 0;  // of the list's default font
    int charWidth = 0;
};
