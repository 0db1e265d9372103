#include "copylist/search.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/category_view.h"
#include "common/list_box_text.h"
#include "copylist/copylist.h"
#include "copylist/copylist_text.h"
#include "copylist/name_search.h"
#include "localisation/language_table.h"
#include "shell/window_registry.h"

namespace {

void emptyResults()
{
    SendMessageA(forms.resultList, LB_RESETCONTENT, 0, 0);
    SendMessageA(forms.resultData, LB_RESETCONTENT, 0, 0);
}

const char* searchPromptKey(Category category)
{
    switch (category) {
    case Category::Const: return "SEARCHFORCONST";
    case Category::Types: return "SEARCHFORTYPES";
    case Category::Api: return "SEARCHFORAPI";
    }
    return "LBLSEARCHFOR";
}

LRESULT addLine(HWND listBox, std::string_view line, std::string& buffer)
{
    buffer.assign(line);
    return SendMessageA(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(buffer.c_str()));
}

// Reserves the rows and their text bytes up front so that a search hitting most of a large
// category does not grow the lists row by row.
void reserveRows(HWND listBox, std::size_t rows, std::size_t bytes)
{
    SendMessageA(listBox, LB_INITSTORAGE, static_cast<WPARAM>(rows), static_cast<LPARAM>(bytes));
}

void fillResults(const std::vector<std::int32_t>& hits)
{
    std::size_t nameBytes = 0;
    std::size_t definitionBytes = 0;
    LineCursor names, definitions;
    for (const std::int32_t entry : hits) {
        nameBytes += entryName(catalogue, entry, names).size() + 1;
        definitionBytes += entryDefinition(catalogue, entry, definitions).size() + 1;
    }
    reserveRows(forms.resultList, hits.size(), nameBytes);
    reserveRows(forms.resultData, hits.size(), definitionBytes);

    // A list that runs out of room ends the fill with both lists still line for line alike.
    std::string buffer;
    for (const std::int32_t entry : hits) {
        const LRESULT line = addLine(forms.resultList, entryName(catalogue, entry, names), buffer);
        if (line < 0) break;
        if (addLine(forms.resultData, entryDefinition(catalogue, entry, definitions), buffer) < 0) {
            SendMessageA(forms.resultList, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
            break;
        }
    }
}

}  // namespace

void openSearch()
{
    EnableWindow(forms.mainForm, FALSE);
    EnableWindow(forms.searchForm, TRUE);
    emptyResults();
    SetWindowTextA(forms.searchEdit, "");
    searchNavigation.focusTarget = forms.searchEdit;
    restoreFocus(searchNavigation);
    SetWindowTextA(forms.lblSearchFor, caption(searchPromptKey(currentCategory)).c_str());
    showWindow(forms.searchForm);
}

void runSearch()
{
    // Drawing (and, for the hidden list, its scroll bar upkeep) is held off while the lists fill;
    // one paint follows when they are complete.
    for (HWND list : {forms.resultList, forms.resultData}) SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    emptyResults();
    const std::vector<std::int32_t> hits = findEntries(catalogue, windowTextOf(forms.searchEdit));
    if (hits.empty()) SendMessageA(forms.resultList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption("NOMATCHES").c_str()));
    else fillResults(hits);
    for (HWND list : {forms.resultList, forms.resultData}) SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(forms.resultList, nullptr, TRUE);
}

void addSelectedResult()
{
    const LRESULT line = SendMessageA(forms.resultList, LB_GETCURSEL, 0, 0);
    if (line == LB_ERR) return;
    const std::string name = listBoxItemText(forms.resultList, static_cast<int>(line));
    if (name == caption("NOMATCHES")) return;
    // Only a line with its own definition is a result; the NOMATCHES line has none.
    if (line >= SendMessageA(forms.resultData, LB_GETCOUNT, 0, 0)) return;
    addItem(copylistLabel(currentCategory, name), listBoxItemText(forms.resultData, static_cast<int>(line)));
}
