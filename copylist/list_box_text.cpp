/*
 * Reads the text of a list row, a combo box row or a window into a string, giving an empty string
 * for failure as well as for empty text.
 */
#include "copylist/list_box_text.h"

namespace {

// Asks for the length first, then for the text into a buffer of that size plus the zero.
std::string itemText(HWND control, UINT lengthMessage, UINT textMessage, int index)
{
    const LRESULT length = SendMessageA(control, lengthMessage, static_cast<WPARAM>(index), 0);
    // LB_ERR and CB_ERR are negative, so a bad index ends here too.
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessageA(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // Cuts off the extra zero: length 5 needs 6 bytes and keeps 5. A failed or oversized count
    // gives an empty string.
    text.resize(copied > 0 && copied <= length ? static_cast<std::size_t>(copied) : 0);
    return text;
}

}  // namespace

std::string listBoxItemText(HWND listBox, int index) { return itemText(listBox, LB_GETTEXTLEN, LB_GETTEXT, index); }

std::string comboBoxItemText(HWND comboBox, int index)
{
    return itemText(comboBox, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

std::string windowTextOf(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    text.resize(copied > 0 && copied <= length ? static_cast<std::size_t>(copied) : 0);
    return text;
}
