#include "copylist/copylist.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue/category_view.h"
#include "common/list_box_text.h"
#include "controls/vlistbox/virtual_list_box.h"
#include "copylist/copylist_text.h"
#include "shell/window_registry.h"

namespace {

// A moveable block holding text and its terminating zero; null when memory runs out.
HGLOBAL globalTextBlock(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, text.size() + 1);
    if (!block) return nullptr;
    void* bytes = GlobalLock(block);
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

}  // namespace

void addCurrentEntry()
{
    const auto index = static_cast<std::int32_t>(SendMessageA(forms.entryList, VLBM_GETCURSEL, 0, 0));
    if (index < 0 || index >= catalogue.entryCount) return;
    addItem(copylistLabel(currentCategory, entryName(catalogue, index)), entryDefinition(catalogue, index));
}

void addItem(std::string_view label, std::string_view definition)
{
    const std::string labelText(label);
    const std::string definitionText(definition);
    const LRESULT row = SendMessageA(forms.copylistBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(labelText.c_str()));
    if (row < 0) return;
    // A row whose definition could not be stored would shift every later definition by one.
    if (SendMessageA(forms.copylistData, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(definitionText.c_str())) < 0)
        SendMessageA(forms.copylistBox, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
}

void removeSelected()
{
    const LRESULT row = SendMessageA(forms.copylistBox, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR) return;
    SendMessageA(forms.copylistBox, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    SendMessageA(forms.copylistData, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
}

void clearCopylist()
{
    SendMessageA(forms.copylistBox, LB_RESETCONTENT, 0, 0);
    SendMessageA(forms.copylistData, LB_RESETCONTENT, 0, 0);
}

void copyToClipboard()
{
    const auto rows = static_cast<int>(SendMessageA(forms.copylistBox, LB_GETCOUNT, 0, 0));
    std::vector<CopylistItem> items;
    items.reserve(static_cast<std::size_t>(rows > 0 ? rows : 0));
    for (int row = 0; row < rows; ++row)
        items.push_back({listBoxItemText(forms.copylistBox, row), listBoxItemText(forms.copylistData, row)});
    const std::string text = copylistText(items);

    // The block is made before the clipboard is opened, so that a failure leaves the clipboard's
    // contents alone and the clipboard is held only for the three calls.
    HGLOBAL block = globalTextBlock(text);
    if (!block) return;
    if (!OpenClipboard(nullptr)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    CloseClipboard();
}
