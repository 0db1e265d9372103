/*
 * Keeps the category buttons, counter, entry list and preview in step with one shared catalogue.
 * Loading a category refills that catalogue and then passes the list the address of the names text
 * and the entry count. The selection lives in the list control: refreshPreview asks for it,
 * renders and colours that entry, and remembers its index to skip repeated work. Whoever replaces
 * the catalogue must therefore also reset lastPreviewedIndex, or an equal index would pass for an
 * unchanged entry.
 */
#include "catalogue/category_view.h"

#include <windows.h>

#include <richedit.h>

#include <string>

#include "catalogue/catalogue_file.h"
#include "catalogue/category_view_text.h"
#include "catalogue/declaration_renderer.h"
#include "catalogue/preview_highlighter.h"
#include "common/list_box_text.h"
#include "controls/vlistbox/virtual_list_box.h"
#include "localisation/language_table.h"
#include "shell/program_folder.h"
#include "shell/window_registry.h"

Catalogue catalogue;
Category currentCategory = Category::Const;
std::int32_t lastPreviewedIndex = -1;

namespace {

// The list can scroll its lines this many pixels sideways.
constexpr WPARAM entryListHorizontalExtent = 300;

struct CategoryCaptionKeys {
    Category category;
    // A pointer to member, so the table can be a compile-time constant; the window handle itself
    // is looked up in forms at the time of use.
    HWND Forms::*button;
    const char* buttonKey;
    const char* counterKey;
};

constexpr CategoryCaptionKeys categoryCaptionKeys[categoryCount] = {
    {Category::Const, &Forms::btnConst, "BTNCONST", "LBLCOUNTERCONST"},
    {Category::Types, &Forms::btnTypes, "BTNTYPES", "LBLCOUNTERTYPES"},
    {Category::Api, &Forms::btnApi, "BTNAPI", "LBLCOUNTERAPI"},
};

LRESULT sendToEntryList(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(forms.entryList, message, wParam, lParam);
}

// A themed button repaints itself on every WM_SETTEXT, also when its text stays the same.
void setTextIfChanged(HWND window, const std::string& text)
{
    if (windowTextOf(window) != text) {
        SetWindowTextA(window, text.c_str());
    }
}

void setButtonCaptions()
{
    for (const CategoryCaptionKeys& keys : categoryCaptionKeys) {
        setTextIfChanged(forms.*keys.button,
                         categoryButtonText(caption(keys.buttonKey), keys.category == currentCategory));
    }
}

void setCounterCaption()
{
    for (const CategoryCaptionKeys& keys : categoryCaptionKeys) {
        if (keys.category == currentCategory) {
            SetWindowTextA(forms.counterLabel, counterText(caption(keys.counterKey), catalogue.entryCount).c_str());
        }
    }
}

void setPreviewText(const char* text)
{
    SendMessageA(forms.previewEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void focusTypeAhead()
{
    mainNavigation.focusTarget = forms.typeAheadEdit;
    restoreFocus(mainNavigation);
}

}  // namespace

void setCategoryCaptions()
{
    setButtonCaptions();
    setCounterCaption();
}

// The buttons need only currentCategory and change before the file is read. The counter and the
// list come after the load, since both use the new entryCount and the list is also given the new
// names.
void loadCategory()
{
    setButtonCaptions();
    loadCatalogue(catalogue, programFolder, currentCategory);
    setCounterCaption();
    sendToEntryList(VLBM_SETITEMS, reinterpret_cast<WPARAM>(&namesText(catalogue)), catalogue.entryCount);
    sendToEntryList(VLBM_REFRESH, 0, 0);
}

void switchCategory(Category category)
{
    if (category != currentCategory) {
        currentCategory = category;
        loadCategory();
        sendToEntryList(VLBM_SELECTITEM, 0, 0);
        // Entry 0 may have been on show in the previous category too; without the reset
        // refreshPreview would see 0 again and return early.
        lastPreviewedIndex = -1;
        // An empty category has no selection, which refreshPreview cannot tell from "unchanged";
        // without this the previous category's declaration would stay on show.
        if (catalogue.entryCount == 0) {
            setPreviewText("");
        }
        refreshPreview();
    }
    SetWindowTextA(forms.typeAheadEdit, "");
    focusTypeAhead();
}

void refreshPreview()
{
    const auto selected = static_cast<std::int32_t>(sendToEntryList(VLBM_GETCURSEL, 0, 0));
    if (selected == lastPreviewedIndex) {
        return;
    }
    HWND preview = forms.previewEdit;
    setPreviewText("");
    const std::string declaration = renderDeclaration(currentCategory, entryName(catalogue, selected),
                                                      entryDefinition(catalogue, selected));
    setPreviewText(declaration.c_str());
    // Colouring a line moves the selection, so the selection is hidden until the loop is over and
    // the caret is back at the start.
    SendMessageA(preview, EM_HIDESELECTION, TRUE, 0);
    const auto lineCount = static_cast<int>(SendMessageA(preview, EM_GETLINECOUNT, 0, 0));
    for (int line = 0; line < lineCount; ++line) {
        colourPreviewLine(preview, line);
    }
    CHARRANGE start{0, 0};
    SendMessageA(preview, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
    SendMessageA(preview, EM_SCROLLCARET, 0, 0);
    SendMessageA(preview, EM_HIDESELECTION, FALSE, 0);
    // colourPreviewLine switches redrawing off and leaves it off. It is switched on once here,
    // after all lines, and the whole control is then invalidated to show the result.
    SendMessageA(preview, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(preview, nullptr, TRUE);
    lastPreviewedIndex = selected;
}

// Without a match the list keeps its selection, and refreshPreview then finds nothing to do if
// that entry is already shown.
void selectByPrefix()
{
    const std::string prefix = windowTextOf(forms.typeAheadEdit);
    const std::int32_t match = firstEntryWithPrefix(catalogue, prefix);
    if (match >= 0) {
        sendToEntryList(VLBM_SELECTITEM, static_cast<WPARAM>(match), 1);
    }
    refreshPreview();
}

void setUpInitialView()
{
    loadCategory();
    sendToEntryList(LB_SETHORIZONTALEXTENT, entryListHorizontalExtent, 0);
    // The preview is not rendered here: lastPreviewedIndex is still -1, so the next refreshPreview
    // will draw entry 0.
    sendToEntryList(VLBM_SELECTITEM, 0, 0);
}
