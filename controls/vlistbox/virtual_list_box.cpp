#include "controls/vlistbox/virtual_list_box.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/vlistbox/gdi_guards.h"
#include "controls/vlistbox/line_offsets.h"
#include "controls/vlistbox/list_navigation.h"
#include "controls/vlistbox/virtual_list_functions.h"

// One table serves all lists in the process. Its entries must be usable before
// registerVirtualListBox runs, since that already calls through it.
VirtualListFunctions virtualListApi;

namespace {

constexpr std::int32_t arrowStep = 1;
constexpr int noTabStops = 0;
// The outer height after a font change: whole rows plus the client edge.
constexpr int fontSnapBorder = 4;
// A drag pointer this close under the window's top edge already counts as above the list.
constexpr LONG dragTopMargin = 3;
// Has no visible effect, because a PS_NULL pen draws nothing.
constexpr COLORREF nullPenColour = 0;
constexpr UINT wheelPageScroll = WHEEL_PAGESCROLL;

// A null dc means there is no buffer. The bitmap the DC was born with is kept because it must be
// selected back before ours can be deleted.
struct BackBuffer {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ initialBitmap = nullptr;
};

struct VirtualListBox {
    HWND window = nullptr;
    HWND parent = nullptr;
    std::int32_t controlId = 0;
    const std::string* itemSource = nullptr;
    LineIndex lineIndex;
    // Number of items minus one, so -1 means an empty list, which the key, mouse and vertical
    // scroll handlers test for.
    std::int32_t lastIndex = -1;
    std::int32_t selIndex = -1;
    std::int32_t topIndex = 0;
    // Set by each paint and passed on to the navigation functions, so between paints it describes
    // the rows last drawn.
    std::int32_t lastVisible = 0;
    std::int32_t pageLines = 0;
    // Kept at 1 or more because it is used as a divisor.
    std::int32_t itemHeight = 1;
    std::int32_t charWidth = 1;
    std::int32_t hPos = 0;
    std::int32_t hMax = 0;
    std::int32_t hPage = 1;
    // Always -hPos * charWidth, in pixels: position 3 with 7-pixel characters gives -21. It must
    // be recomputed whenever either of them changes.
    std::int32_t xOffset = 0;
    HGDIOBJ font = nullptr;  // the owner's; never deleted here
    BackBuffer backBuffer;
    std::int32_t wheelLines = 0;
};

// Gives null before WM_CREATE has stored the state and after WM_NCDESTROY has cleared it.
VirtualListBox* boxOf(HWND window) {
    return reinterpret_cast<VirtualListBox*>(virtualListApi.GetWindowLongA(window, GWLP_USERDATA));
}

std::string_view itemSourceText(const VirtualListBox& box) {
    return box.itemSource != nullptr ? std::string_view(*box.itemSource) : std::string_view();
}

// A copy by value: the navigation functions work out a move from it, and the box changes only when
// the result is applied.
ListView viewOf(const VirtualListBox& box) {
    return {box.lastIndex, box.selIndex, box.topIndex, box.lastVisible, box.pageLines};
}

RECT clientRect(HWND window) {
    RECT client{};
    virtualListApi.GetClientRect(window, &client);
    return client;
}

// UpdateWindow sends WM_PAINT at once instead of leaving it to the queue, so on return the
// picture, lastVisible and any VLBN_SELDRAWN notification are up to date.
void repaintNow(HWND window) {
    virtualListApi.InvalidateRect(window, nullptr, FALSE);
    virtualListApi.UpdateWindow(window);
}

// The bar already holds these values: every bar is set with SIF_DISABLENOSCROLL, so its enabled
// state follows from them too, and setting them again would change nothing but cost a redraw of the
// bar, which under a visual theme takes several paints of the whole list.
bool scrollBarHolds(HWND window, int bar, const SCROLLINFO& wanted) {
    SCROLLINFO current{};
    current.cbSize = sizeof current;
    current.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // A bar that cannot be read counts as different, so it gets set.
    if (!virtualListApi.GetScrollInfo(window, bar, &current)) return false;
    return current.nMin == wanted.nMin && current.nMax == wanted.nMax && current.nPage == wanted.nPage &&
           current.nPos == wanted.nPos;
}

void setScrollBar(HWND window, int bar, std::int32_t maximum, std::int32_t page, std::int32_t position) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = maximum;
    // nPage is unsigned, so a negative page would turn into a huge one without the clamp.
    info.nPage = static_cast<UINT>(std::max(0, page));
    info.nPos = position;
    if (scrollBarHolds(window, bar, info)) return;
    virtualListApi.SetScrollInfo(window, bar, &info, TRUE);
}

void setScrollPosition(HWND window, int bar, std::int32_t position) {
    SCROLLINFO current{};
    current.cbSize = sizeof current;
    current.fMask = SIF_POS;
    if (virtualListApi.GetScrollInfo(window, bar, &current) && current.nPos == position) return;
    virtualListApi.SetScrollPos(window, bar, position, TRUE);
}

void setVerticalScrollBar(const VirtualListBox& box) {
    // The maximum is the last index, not the count. With 100 items and 20 lines per page the range
    // is 0 to 99, and Windows stops the thumb at 99 - 20 + 1 = 80, where the last item is on the
    // bottom row.
    setScrollBar(box.window, SB_VERT, std::max(0, box.lastIndex), box.pageLines, box.topIndex);
}

void setHorizontalScrollBar(const VirtualListBox& box) {
    setScrollBar(box.window, SB_HORZ, box.hMax, box.hPage, box.hPos);
}

// The code goes in the low word and the control id in the high word. The message is sent, not
// posted, so the parent has handled it before this returns and may have changed the list
// meanwhile.
void notifyParent(const VirtualListBox& box, WORD code) {
    virtualListApi.SendMessageA(box.parent, VLBM_NOTIFY,
                                MAKEWPARAM(code, static_cast<WORD>(box.controlId)),
                                reinterpret_cast<LPARAM>(box.window));
}

// The new indices are stored before anything is shown, because both the bar and the immediate
// repaint read them from the box.
void applyMove(VirtualListBox& box, const ListMove& move) {
    box.selIndex = move.selIndex;
    box.topIndex = move.topIndex;
    if (move.scroll == ScrollUpdate::scrollInfo) {
        setVerticalScrollBar(box);
    } else if (move.scroll == ScrollUpdate::scrollPos) {
        setScrollPosition(box.window, SB_VERT, box.topIndex);
    }
    if (move.repaint) repaintNow(box.window);
}

void readFontMetrics(VirtualListBox& box) {
    TEXTMETRICA metrics{};
    // Measures whatever font is selected into the back buffer, so the caller must have selected
    // box.font first.
    virtualListApi.GetTextMetricsA(box.backBuffer.dc, &metrics);
    box.itemHeight = std::max<std::int32_t>(1, metrics.tmHeight + metrics.tmExternalLeading);
    box.charWidth = metrics.tmAveCharWidth;
}

void releaseBackBuffer(BackBuffer& buffer) {
    if (buffer.dc == nullptr) return;
    // A bitmap still selected into a DC cannot be deleted. The font and the parent's brush just
    // leave with the DC; they are not deleted here.
    virtualListApi.SelectObject(buffer.dc, buffer.initialBitmap);
    virtualListApi.DeleteObject(buffer.bitmap);
    virtualListApi.DeleteDC(buffer.dc);
    buffer = BackBuffer{};
}

// Makes everything that depends on client size or font anew. The order matters: the font is
// selected before it is measured, the page sizes follow from the measurements, and the scroll bars
// and the repaint need the page sizes.
void onRebuild(VirtualListBox& box) {
    releaseBackBuffer(box.backBuffer);
    const RECT client = clientRect(box.window);
    {
        WindowDc screen(box.window);
        BackBuffer& buffer = box.backBuffer;
        buffer.dc = virtualListApi.CreateCompatibleDC(screen.dc);
        // Made from the window's DC, not the memory DC: a new memory DC holds a monochrome bitmap,
        // and one compatible with it would be monochrome too.
        buffer.bitmap = virtualListApi.CreateCompatibleBitmap(screen.dc, client.right, client.bottom);
        buffer.initialBitmap = virtualListApi.SelectObject(buffer.dc, buffer.bitmap);
        // Stays the background brush until the parent answers WM_CTLCOLORLISTBOX with one of its
        // own.
        virtualListApi.SelectObject(buffer.dc, virtualListApi.GetStockObject(WHITE_BRUSH));
        if (box.font == nullptr) box.font = virtualListApi.GetStockObject(ANSI_VAR_FONT);
        virtualListApi.SelectObject(buffer.dc, box.font);
        virtualListApi.PatBlt(buffer.dc, 0, 0, client.right, client.bottom, PATCOPY);
        readFontMetrics(box);
    }
    box.pageLines = pageLinesFor(client.bottom, box.itemHeight);
    box.hPage = horizontalPageFor(client.right, box.charWidth);
    box.hPos = std::min(box.hPos, box.hMax);
    // The character width may have changed with the font: at position 3, going from 7 to 8 pixels
    // moves the offset from -21 to -24.
    box.xOffset = -box.hPos * box.charWidth;
    setHorizontalScrollBar(box);
    setVerticalScrollBar(box);
    repaintNow(box.window);
}

LRESULT onCreate(HWND window) {
    auto* box = new VirtualListBox;
    box->window = window;
    // Must come before VLBM_REBUILD is sent: without the stored pointer that message would go to
    // the default procedure and no back buffer would be made.
    virtualListApi.SetWindowLongA(window, GWLP_USERDATA, reinterpret_cast<LONG>(box));
    box->parent = virtualListApi.GetParent(window);
    box->controlId = virtualListApi.GetWindowLongA(window, GWL_ID);
    virtualListApi.SendMessageA(window, VLBM_REBUILD, 0, 0);
    // Stays 0 if the setting cannot be read. It is read once per window, so a later change of the
    // setting applies to lists created after it.
    UINT lines = 0;
    virtualListApi.SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    box->wheelLines = static_cast<std::int32_t>(lines);
    return 0;
}

void onNcDestroy(HWND window, VirtualListBox* box) {
    releaseBackBuffer(box->backBuffer);
    // Cleared so that a later message to this window finds null and not the deleted box.
    virtualListApi.SetWindowLongA(window, GWLP_USERDATA, 0);
    delete box;
}

void onSetItems(VirtualListBox& box, WPARAM source, LPARAM count) {
    box.itemSource = reinterpret_cast<const std::string*>(source);
    const std::string_view text = itemSourceText(box);
    const auto items = static_cast<std::int32_t>(std::max<LPARAM>(0, count));
    // The count is a hint only: a wrong one must not reserve more than the text could hold.
    resetLineIndex(box.lineIndex);
    box.lineIndex.offsets.reserve(std::min<std::size_t>(static_cast<std::size_t>(items), text.size() / 2) + 1);
    box.selIndex = -1;
    box.lastIndex = items - 1;
    box.topIndex = 0;
}

LRESULT onSetCurSel(VirtualListBox& box, WPARAM index, LPARAM repaint) {
    const auto requested = static_cast<std::int32_t>(index);
    // Any negative index clears the selection and one past the end picks the last item: with 10
    // items, 15 becomes 9. In an empty list the result is -1 either way.
    box.selIndex = requested < 0 ? -1 : std::min(requested, box.lastIndex);
    setVerticalScrollBar(box);
    // A zero lParam lets the caller make several changes and repaint once at the end.
    if (repaint != 0) repaintNow(box.window);
    return box.selIndex;
}

LRESULT onSetTopIndex(VirtualListBox& box, WPARAM index, LPARAM repaint) {
    const auto requested = static_cast<std::int32_t>(index);
    // The top index stops at maxTopIndex; the selection stays as it is, even if it is now out of
    // sight.
    box.topIndex = requested < 0 ? 0 : std::min(requested, maxTopIndex(viewOf(box)));
    setVerticalScrollBar(box);
    if (repaint != 0) repaintNow(box.window);
    return box.topIndex;
}

LRESULT onSelectItem(VirtualListBox& box, WPARAM index) {
    applyMove(box, selectIntoView(viewOf(box), static_cast<std::int32_t>(index)));
    return box.selIndex;
}

void onSetHorizontalExtent(VirtualListBox& box, WPARAM extent) {
    const RECT client = clientRect(box.window);
    // Only the part that does not fit can be scrolled to: an extent of 500 in a client width of
    // 220 gives 280, and a narrower extent gives 0.
    box.hMax = std::max<std::int32_t>(0, static_cast<std::int32_t>(extent) - client.right);
    setHorizontalScrollBar(box);
}

void onSetFont(VirtualListBox& box, WPARAM fontParam) {
    const auto requested = reinterpret_cast<HGDIOBJ>(fontParam);
    // Setting the same font again must not resize the window, so it ends here.
    if (requested == box.font) return;
    // No font means the default one, as at creation.
    box.font = requested != nullptr ? requested : virtualListApi.GetStockObject(ANSI_VAR_FONT);
    virtualListApi.SelectObject(box.backBuffer.dc, box.font);
    readFontMetrics(box);
    RECT outer{};
    virtualListApi.GetWindowRect(box.window, &outer);
    const std::int32_t width = outer.right - outer.left;
    const std::int32_t height = outer.bottom - outer.top;
    // Taken from the outer height just to choose the new window height; the rebuild below works it
    // out again from the client area. An outer height of 330 with 16-pixel rows gives 20 lines, so
    // the window becomes 20 * 16 + 4 = 324 high.
    box.pageLines = height / box.itemHeight;
    box.hPage = horizontalPageFor(width, box.charWidth);
    virtualListApi.SetWindowPos(box.window, nullptr, 0, 0, width, box.pageLines * box.itemHeight + fontSnapBorder,
                                SWP_NOMOVE | SWP_NOZORDER);
    // Needed even though a resize already rebuilds through WM_SIZE: when the snapped size equals
    // the old one, no WM_SIZE comes.
    virtualListApi.SendMessageA(box.window, VLBM_REBUILD, 0, 0);
}

void onSize(HWND window, LPARAM size) {
    // The high word is the client height. At zero, as when minimised, there is nothing to draw
    // into, so the old buffer is kept.
    if (HIWORD(size) != 0) virtualListApi.SendMessageA(window, VLBM_REBUILD, 0, 0);
}

void drawRows(VirtualListBox& box, HDC dc) {
    const std::string_view text = itemSourceText(box);
    std::int32_t y = 0;
    for (std::int32_t i = box.topIndex; i <= box.lastVisible; ++i, y += box.itemHeight) {
        const std::string_view item = itemText(text, box.lineIndex, i);
        // Tab stops count from where the text starts, so that they scroll with it.
        virtualListApi.TabbedTextOutA(dc, box.xOffset, y, item.data(), static_cast<int>(item.size()), noTabStops,
                                      nullptr, box.xOffset);
    }
}

// Paints the selected row inverted in place: with a null pen and "merge pen not" each pixel
// becomes highlight OR NOT pixel, so the background turns highlight and black text white.
void drawSelectionBar(const VirtualListBox& box, HDC dc, const RECT& client, bool focused) {
    // Computed in 64 bits because the selection may be far below the view: 200000000 rows of 16
    // pixels would overflow 32 bits. The caller makes sure that the selection is not above
    // topIndex.
    const std::int64_t barTop = static_cast<std::int64_t>(box.itemHeight) * (box.selIndex - box.topIndex);
    if (barTop >= client.bottom) return;
    const RECT bar{0, static_cast<LONG>(barTop), client.right, static_cast<LONG>(barTop + box.itemHeight)};
    // Locals are destroyed in reverse order, so the pen, declared before nullPen, outlives its
    // selection into the DC.
    CreatedObject pen(virtualListApi.CreatePen(PS_NULL, 1, nullPenColour));
    SelectedObject brush(dc, virtualListApi.GetSysColorBrush(COLOR_HIGHLIGHT));
    SelectedObject nullPen(dc, pen.object);
    MixMode inverting(dc, R2_MERGEPENNOT);
    // With a null pen Rectangle fills one pixel less in width and height, hence the extra pixel: a
    // bar from 16 to 32 is passed with bottom 33 and fills rows 16 to 31.
    virtualListApi.Rectangle(dc, bar.left - 1, bar.top, bar.right + 1, bar.bottom + 1);
    if (focused) virtualListApi.DrawFocusRect(dc, &bar);
}

void paintList(VirtualListBox& box, HDC target) {
    const HDC dc = box.backBuffer.dc;
    // The parent gets the back buffer's DC, so text and background colours it sets there apply to
    // the rows drawn below.
    const auto brush = reinterpret_cast<HGDIOBJ>(virtualListApi.SendMessageA(
        box.parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box.window)));
    // The parent's brush stays selected; it is the parent's to delete.
    if (brush != nullptr) virtualListApi.SelectObject(dc, brush);
    const RECT client = clientRect(box.window);
    box.topIndex = std::max(0, box.topIndex);
    // With 100 items, top 90 and 20 lines this is min(99, 109) = 99. The sum is 64-bit so that a
    // large topIndex cannot overflow.
    box.lastVisible = static_cast<std::int32_t>(
        std::min<std::int64_t>(box.lastIndex, static_cast<std::int64_t>(box.topIndex) + box.pageLines - 1));
    // Wipes the previous picture with the selected brush; the window's own erase step is turned
    // off in WM_ERASEBKGND.
    virtualListApi.PatBlt(dc, 0, 0, client.right, client.bottom, PATCOPY);
    if (box.lastIndex > -1) drawRows(box, dc);
    const bool focused = virtualListApi.GetFocus() == box.window;
    // topIndex is at least 0 here, so a selection of -1 never gets into this branch.
    if (box.selIndex >= box.topIndex) {
        box.selIndex = std::min(box.selIndex, box.lastIndex);
        drawSelectionBar(box, dc, client, focused);
        // Sent in the middle of the paint, before the picture reaches the target, and also when
        // the selected row lies below the client area.
        notifyParent(box, VLBN_SELDRAWN);
    } else if (focused && box.selIndex == -1) {
        const RECT firstRow{0, 0, client.right, box.itemHeight};
        virtualListApi.DrawFocusRect(dc, &firstRow);
    }
    virtualListApi.BitBlt(target, client.left, client.top, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

void onPaint(VirtualListBox& box) {
    PaintDc paint(box.window);
    paintList(box, paint.dc);
}

void onFocusChange(VirtualListBox& box) {
    if (box.selIndex > -1) {
        repaintNow(box.window);
        return;
    }
    // Drawn straight onto the window: the inverting rectangle appears on focus and goes again
    // when the focus leaves, as the paint would draw it.
    const RECT client = clientRect(box.window);
    // Must be the same rectangle as the one in paintList: DrawFocusRect inverts pixels, so only an
    // exact second drawing removes the first.
    const RECT firstRow{0, 0, client.right, box.itemHeight};
    WindowDc window(box.window);
    virtualListApi.DrawFocusRect(window.dc, &firstRow);
}

std::int32_t verticalScrollDelta(const VirtualListBox& box, WORD request) {
    const std::int32_t maxTop = maxTopIndex(viewOf(box));
    switch (request) {
    case SB_LINEUP: return -1;
    case SB_LINEDOWN: return box.topIndex < maxTop ? 1 : 0;
    // At least one row, so that paging still moves in a window lower than a single row.
    case SB_PAGEUP: return -std::max(1, box.pageLines);
    case SB_PAGEDOWN: return std::max(1, box.pageLines);
    // The position in the message has only 16 bits: row 70000 would arrive as 4464. GetScrollInfo
    // gives the full 32-bit value.
    case SB_THUMBTRACK: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        virtualListApi.GetScrollInfo(box.window, SB_VERT, &info);
        return info.nTrackPos - box.topIndex;
    }
    case SB_TOP: return -box.topIndex;
    case SB_BOTTOM: return maxTop - box.topIndex;
    // Includes the end of a thumb drag, where SB_THUMBTRACK has already moved the list.
    default: return 0;
    }
}

void onVScroll(VirtualListBox& box, WPARAM request) {
    if (box.lastIndex < 0) return;
    const ListMove move = scrollVertically(viewOf(box), verticalScrollDelta(box, LOWORD(request)));
    if (move.repaint) applyMove(box, move);
}

std::int32_t horizontalScrollDelta(const VirtualListBox& box, WPARAM request) {
    switch (LOWORD(request)) {
    case SB_LINELEFT: return -1;
    case SB_LINERIGHT: return 1;
    case SB_PAGELEFT: return -box.hPage;
    case SB_PAGERIGHT: return box.hPage;
    // The thumb reports an absolute position, turned into a step here: from position 12 to 30 is
    // 18.
    case SB_THUMBTRACK: return static_cast<std::int32_t>(HIWORD(request)) - box.hPos;
    default: return 0;
    }
}

void onHScroll(VirtualListBox& box, WPARAM request) {
    const std::int32_t delta = clampHorizontalDelta(box.hPos, box.hMax, horizontalScrollDelta(box, request));
    if (delta == 0) return;
    box.hPos += delta;
    // drawRows reads only xOffset, so it has to change together with hPos.
    box.xOffset = -box.hPos * box.charWidth;
    setHorizontalScrollBar(box);
    repaintNow(box.window);
}

void onKeyDown(VirtualListBox& box, WPARAM key) {
    // An empty list ignores all keys, so the parent gets no notification for Space, Return or
    // Delete either.
    if (box.lastIndex < 0) return;
    const ListView view = viewOf(box);
    switch (key) {
    case VK_UP:
    case VK_LEFT: applyMove(box, moveUp(view, arrowStep)); break;
    case VK_DOWN:
    case VK_RIGHT: applyMove(box, moveDown(view, arrowStep)); break;
    case VK_PRIOR: applyMove(box, movePageUp(view)); break;
    case VK_NEXT: applyMove(box, movePageDown(view)); break;
    case VK_HOME: applyMove(box, moveHome(view)); break;
    case VK_END: applyMove(box, moveEnd(view)); break;
    case VK_SPACE: notifyParent(box, VLBN_SPACE); break;
    case VK_RETURN:
        // One press sends both codes, in this order.
        notifyParent(box, VLBN_RETURN);
        notifyParent(box, VLBN_CODE1);
        break;
    case VK_DELETE: notifyParent(box, VLBN_DELETE); break;
    default: break;
    }
}

void onChar(VirtualListBox& box, WPARAM character) {
    if (character == VK_TAB || character == VK_ESCAPE) {
        virtualListApi.SendMessageA(box.parent, WM_CHAR, character, 0);
    }
    const std::int32_t found =
        findByInitial(itemSourceText(box), box.lineIndex, viewOf(box), static_cast<char>(character & 0xFF));
    if (found >= 0) virtualListApi.SendMessageA(box.window, VLBM_SELECTITEM, static_cast<WPARAM>(found), 1);
}

// Lines per wheel notch; the page-wise setting moves by a page.
std::int32_t wheelStep(const VirtualListBox& box) {
    // The page setting is the largest UINT and is stored as -1 in wheelLines; the cast turns it
    // back for the comparison.
    if (static_cast<UINT>(box.wheelLines) == wheelPageScroll) return std::max(1, box.pageLines);
    return box.wheelLines;
}

void onMouseWheel(VirtualListBox& box, WPARAM wheel) {
    if (box.lastIndex < 0) return;
    // The cast to short brings the sign back: 0xFF88 is -120. Only the sign is used, so each
    // message moves by one wheelStep whatever the size of delta.
    const auto delta = static_cast<short>(HIWORD(wheel));
    const ListView view = viewOf(box);
    applyMove(box, delta > 0 ? moveUp(view, wheelStep(box)) : moveDown(view, wheelStep(box)));
}

std::int32_t hitOf(const VirtualListBox& box, LPARAM position) {
    // HIWORD is unsigned, so a point 5 pixels above the client area reads as 65531. That is why
    // onMouseMove treats a pointer above the list separately.
    return hitIndex(box.topIndex, HIWORD(position), box.itemHeight);
}

void onLButtonDown(VirtualListBox& box, LPARAM position) {
    if (box.lastIndex < 0) return;
    // With the capture, moves and the button release still arrive when the pointer leaves the
    // window during a drag.
    virtualListApi.SetCapture(box.window);
    // Set before SetFocus, which sends WM_SETFOCUS at once: onFocusChange then sees a selection
    // and repaints instead of inverting the first row's frame. A click below the last item picks
    // the last item.
    box.selIndex = std::max(0, std::min(hitOf(box, position), box.lastIndex));
    virtualListApi.SetFocus(box.window);
    repaintNow(box.window);
}

void onLButtonUp(const VirtualListBox& box) {
    if (box.lastIndex < 0) return;
    virtualListApi.ReleaseCapture();
}

void onLButtonDblClk(VirtualListBox& box, LPARAM position) {
    if (box.lastIndex < 0) return;
    const std::int32_t hit = std::max(0, hitOf(box, position));
    // Unlike a single click, a double click below the last item is ignored and does not fall back
    // to that item.
    if (hit > box.lastIndex) return;
    box.selIndex = hit;
    notifyParent(box, VLBN_DBLCLK);
}

void onMouseMove(VirtualListBox& box, WPARAM buttons, LPARAM position) {
    // The comparison is exact, so holding Shift, Ctrl or another button as well stops the drag
    // from selecting.
    if (box.lastIndex < 0 || buttons != MK_LBUTTON) return;
    POINT cursor{};
    virtualListApi.GetCursorPos(&cursor);
    RECT outer{};
    virtualListApi.GetWindowRect(box.window, &outer);
    // Screen coordinates keep their sign above the window. With the top edge at 100, a pointer at
    // 90 is 10 pixels above, and 102 still counts as above because it is less than 103.
    const std::int32_t hit = cursor.y < outer.top + dragTopMargin
                                 ? hitAbove(box.topIndex, outer.top - cursor.y, box.itemHeight)
                                 : hitOf(box, position);
    const ListMove move = dragTo(viewOf(box), hit);
    if (move.repaint) applyMove(box, move);
}

LRESULT CALLBACK virtualListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the lookup, because the box does not exist until onCreate makes it.
    if (message == WM_CREATE) return onCreate(window);
    VirtualListBox* box = boxOf(window);
    if (box == nullptr) return virtualListApi.DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case VLBM_SETITEMS: onSetItems(*box, wParam, lParam); return 0;
    case VLBM_REFRESH:
        setVerticalScrollBar(*box);
        repaintNow(window);
        return 0;
    case VLBM_GETCURSEL:
    case VLBM_GETSELECTED: return box->selIndex;
    case VLBM_SETCURSEL: return onSetCurSel(*box, wParam, lParam);
    case VLBM_GETTOPINDEX: return box->topIndex;
    case VLBM_SETTOPINDEX: return onSetTopIndex(*box, wParam, lParam);
    case VLBM_REBUILD: onRebuild(*box); return 0;
    case VLBM_SELECTITEM: return onSelectItem(*box, wParam);
    case LB_SETHORIZONTALEXTENT: onSetHorizontalExtent(*box, wParam); return 0;
    case WM_SETFONT: onSetFont(*box, wParam); return 0;
    case WM_SIZE: onSize(window, lParam); return 0;
    // Claims the background is erased: the paint covers the whole client area, and a separate
    // erase would flicker.
    case WM_ERASEBKGND: return 1;
    // In a dialog the arrow keys would otherwise move between controls and not reach onKeyDown.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_PAINT: onPaint(*box); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: onFocusChange(*box); return 0;
    case WM_VSCROLL: onVScroll(*box, wParam); return 0;
    case WM_HSCROLL: onHScroll(*box, wParam); return 0;
    case WM_KEYDOWN: onKeyDown(*box, wParam); return 0;
    case WM_CHAR: onChar(*box, wParam); return 0;
    case WM_MOUSEWHEEL: onMouseWheel(*box, wParam); return 0;
    case WM_LBUTTONDOWN: onLButtonDown(*box, lParam); return 0;
    case WM_LBUTTONUP: onLButtonUp(*box); return 0;
    case WM_LBUTTONDBLCLK: onLButtonDblClk(*box, lParam); return 0;
    case WM_MOUSEMOVE: onMouseMove(*box, wParam, lParam); return 0;
    case WM_NCDESTROY:
        // The box is deleted by this call, so only the window handle may be used after it.
        onNcDestroy(window, box);
        return virtualListApi.DefWindowProcA(window, message, wParam, lParam);
    default: return virtualListApi.DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

bool registerVirtualListBox(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Without this style Windows sends no WM_LBUTTONDBLCLK and VLBN_DBLCLK would never be
    // reported.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = virtualListBoxProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = virtualListApi.LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = virtualListBoxClassName;
    return virtualListApi.RegisterClassExA(&windowClass) != 0;
}
