#include "common/list_box_text.h"

namespace {

// Asks for the length first, then for the text into a buffer of that size plus the zero. The wide
// form is asked and converted back: Wine answers the ANSI form through a fixed 512-character buffer
// on its stack, which a longer item overruns.
std::string itemText(HWND control, UINT lengthMessage, UINT textMessage, int index)
{
    const LRESULT length = SendMessageW(control, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.data()));
    if (copied <= 0 || copied > length) return {};
    const int wideLength = static_cast<int>(copied);
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, text.data(), size, nullptr, nullptr);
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
