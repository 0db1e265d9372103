/*
 * Gives each test a real list window inside a real parent window, drives it with messages and
 * reads back what it did. SetUpTestSuite makes the parent, and SetUp puts a new list in it, sizes
 * it to whole rows and empties the log. The parent's procedure writes into the static log, which
 * takeCodes and takeReceived then drain. Other helpers check the result from outside, through
 * scroll bar values or through pixels copied from the window.
 */
#include "controls/vlistbox/tests/list_test_window.h"

#include "shell/dynamic_binding.h"

namespace {

constexpr char parentClassName[] = "VlistTestParent";
constexpr int parentX = 40;
constexpr int parentY = 40;
constexpr int parentSize = 600;
constexpr int listMargin = 10;

// The log's address arrives with WM_NCCREATE and is kept in the window's user data. Messages that
// come before it find null there and get the default handling.
LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* log = reinterpret_cast<ParentLog*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (log != nullptr) {
        if (message == VLBM_NOTIFY || message == WM_CHAR) {
            log->received.push_back({message, wParam, lParam});
            return 0;
        }
        if (message == WM_CTLCOLORLISTBOX && log->listBrush != nullptr) {
            return reinterpret_cast<LRESULT>(log->listBrush);
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

std::string numberedItems(int count) {
    std::string items;
    for (int i = 0; i < count; ++i) items += "item " + std::to_string(i) + "\r\n";
    return items;
}

ParentLog ListWindowTest::log;
HWND ListWindowTest::parent = nullptr;

void ListWindowTest::SetUpTestSuite() {
    // Made once and left to the end of the process: destroying a top-level window waits for a
    // window manager there is none of.
    static const HWND sharedParent = [] {
        // Has to come before registerVirtualListBox, which already calls through virtualListApi.
        bindVirtualListGroup();
        WNDCLASSEXA parentClass{};
        parentClass.cbSize = sizeof parentClass;
        parentClass.lpfnWndProc = parentProc;
        parentClass.hInstance = GetModuleHandleA(nullptr);
        parentClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        parentClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        parentClass.lpszClassName = parentClassName;
        // A failure is remembered as a null handle in the static, so it is not retried and the
        // assertions on parent report it.
        if (RegisterClassExA(&parentClass) == 0 || !registerVirtualListBox(GetModuleHandleA(nullptr))) {
            return HWND{};
        }
        // WS_CLIPCHILDREN keeps the parent's own painting off the list, whose pixels picture()
        // reads from the window. The log is static, so its address stays valid when SetUp and
        // TearDown assign a new value to it.
        return CreateWindowExA(0, parentClassName, "list test", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                               parentX, parentY, parentSize, parentSize, nullptr, nullptr, GetModuleHandleA(nullptr),
                               &log);
    }();
    parent = sharedParent;
    ASSERT_NE(parent, nullptr);
    pump();
}

void ListWindowTest::SetUp() {
    ASSERT_NE(parent, nullptr);
    log = ParentLog{};
    list = CreateWindowExA(WS_EX_CLIENTEDGE, virtualListBoxClassName, "",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, listMargin, listMargin,
                           testClientWidth, testClientWidth, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(testListId)), GetModuleHandleA(nullptr),
                           nullptr);
    ASSERT_NE(list, nullptr);
    HDC screen = GetDC(list);
    // Measures the font the list falls back to when it is given none, with the same height
    // formula, so that itemHeight matches the rows the list draws.
    HGDIOBJ previous = SelectObject(screen, GetStockObject(ANSI_VAR_FONT));
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(list, screen);
    itemHeight = metrics.tmHeight + metrics.tmExternalLeading;
    charWidth = metrics.tmAveCharWidth;
    ASSERT_GT(itemHeight, 0);
    setClientSize(testClientWidth, testRows * itemHeight);
    pump();
    log.received.clear();
}

void ListWindowTest::TearDown() {
    // The handle is null if SetUp stopped before the list was made. The log is reset only after
    // pump, so late messages do not reach the next test.
    if (list != nullptr) DestroyWindow(list);
    pump();
    log = ParentLog{};
}

LRESULT ListWindowTest::send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageA(list, message, wParam, lParam);
}

void ListWindowTest::setItems(std::string newText, LPARAM count) {
    // The list keeps the address of this member, not a copy. Until VLBM_SETITEMS arrives its line
    // offsets still belong to the old text, so nothing may paint in between.
    text = std::move(newText);
    send(VLBM_SETITEMS, reinterpret_cast<WPARAM>(&text), count);
    send(VLBM_REFRESH);
}

// Counts CR LF pairs: "a\r\nb\r\n" gives 2, while "a\r\nb" gives 1 because the unterminated tail
// is not counted.
void ListWindowTest::setItems(std::string newText) {
    LPARAM count = 0;
    for (std::size_t at = newText.find("\r\n"); at != std::string::npos; at = newText.find("\r\n", at + 2)) ++count;
    setItems(std::move(newText), count);
}

void ListWindowTest::keyDown(UINT key) const {
    // The low word is the repeat count and the scan code starts at bit 16, so scan code 0x50 gives
    // 0x00500001.
    const LPARAM repeatOnce = 1 | (static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16);
    send(WM_KEYDOWN, key, repeatOnce);
}

void ListWindowTest::typeChar(char character) const {
    // Going through unsigned char stops sign extension: where char is signed, 0xE4 would otherwise
    // arrive as a huge value instead of 228.
    send(WM_CHAR, static_cast<unsigned char>(character), 1);
}

void ListWindowTest::wheel(short delta) const {
    RECT outer{};
    GetWindowRect(list, &outer);
    // Wheel messages carry screen coordinates, hence the window rectangle. The cast to WORD keeps
    // the bits of a negative delta: -120 travels as 0xFF88.
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(outer.left + 5, outer.top + 5));
}

LPARAM ListWindowTest::rowPoint(int row) const {
    // Rows count from the top visible one, not from item 0. With 16-pixel rows, row 2 gives y = 2
    // * 16 + 8 = 40.
    return MAKELPARAM(5, static_cast<WORD>(row * itemHeight + itemHeight / 2));
}

void ListWindowTest::setClientSize(int width, int height) const {
    RECT outer{};
    GetWindowRect(list, &outer);
    const RECT inner = client();
    // Outer size minus client size is what the edges and scroll bars take. If 240 outside leaves
    // 219 inside, asking for 240 inside sets 261 outside.
    SetWindowPos(list, nullptr, 0, 0, width + (outer.right - outer.left) - inner.right,
                 height + (outer.bottom - outer.top) - inner.bottom, SWP_NOMOVE | SWP_NOZORDER);
}

RECT ListWindowTest::client() const {
    RECT inner{};
    GetClientRect(list, &inner);
    return inner;
}

SCROLLINFO ListWindowTest::scrollInfo(int bar) const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(list, bar, &info);
    return info;
}

std::vector<WORD> ListWindowTest::takeCodes(bool withSelDrawn) {
    std::vector<WORD> codes;
    for (const ParentMessage& m : log.received) {
        if (m.message != VLBM_NOTIFY) continue;
        EXPECT_EQ(HIWORD(m.wParam), testListId);
        EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(list));
        if (withSelDrawn || LOWORD(m.wParam) != VLBN_SELDRAWN) codes.push_back(LOWORD(m.wParam));
    }
    // Recorded WM_CHAR messages are dropped here too; a test that needs them must call
    // takeReceived instead.
    log.received.clear();
    return codes;
}

std::vector<ParentMessage> ListWindowTest::takeReceived() {
    std::vector<ParentMessage> received;
    received.swap(log.received);
    return received;
}

Picture ListWindowTest::picture() const {
    const RECT area = client();
    Picture picture;
    picture.width = area.right;
    picture.height = area.bottom;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = picture.width;
    format.bmiHeader.biHeight = -picture.height;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC window = GetDC(list);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateDIBSection(window, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, window, 0, 0, SRCCOPY);
    // GDI may still be holding the BitBlt in its batch, so it has to be flushed before the
    // bitmap's memory is read directly.
    GdiFlush();
    const auto* source = static_cast<const DWORD*>(bits);
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int i = 0; i < picture.width * picture.height; ++i) {
        const DWORD p = source[i];  // 0x00RRGGBB in a DIB
        // COLORREF keeps red in the low byte, the reverse of the DIB, so 0x00FF8000 becomes
        // 0x000080FF.
        picture.pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
    // A bitmap cannot be deleted while selected into a DC. Deleting it also frees bits, so the
    // pixels are copied out first.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(list, window);
    return picture;
}

int ListWindowTest::textLeft(int row) const {
    const Picture shot = picture();
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    int left = -1;
    for (int y = row * itemHeight; y < (row + 1) * itemHeight && y < shot.height; ++y) {
        // Each line is scanned only as far as the best column so far, so left can only shrink.
        for (int x = 0; x < shot.width && (left < 0 || x < left); ++x) {
            if (shot.at(x, y) != background) left = x;
        }
    }
    return left;
}

int ListWindowTest::pixelsUnlike(int row, COLORREF colour) const {
    const Picture shot = picture();
    int unlike = 0;
    for (int y = row * itemHeight; y < (row + 1) * itemHeight && y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) unlike += shot.at(x, y) != colour ? 1 : 0;
    }
    return unlike;
}

void ListWindowTest::pump() {
    MSG message;
    // PeekMessageA returns at once on an empty queue, where GetMessageA would block the test.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
