#pragma once
// The left half of the main window and the preview: category buttons, counter, entry list,
// type-ahead box, and the coloured declaration of the selected entry.

#include <cstdint>

#include "catalogue/catalogue.h"

// The loaded current category; owned here for the life of the process.
extern Catalogue catalogue;
extern Category currentCategory;
// The entry whose declaration previewEdit shows; -1 for none.
extern std::int32_t lastPreviewedIndex;

// Reads the data file of currentCategory and brings buttons, counter and list up to date;
// selects nothing and leaves the preview alone.
void loadCategory();
// The three category button captions and the counter, for currentCategory and the loaded count;
// also used after a change of language.
void setCategoryCaptions();
// A category button's action: another category is loaded with entry 0 selected and previewed;
// in every case the type-ahead box is emptied and focused.
void switchCategory(Category category);
// Renders and colours the selected entry unless previewEdit already shows it.
void refreshPreview();
// Selects the first entry whose name starts with the type-ahead text (ASCII case ignored).
void selectByPrefix();
// Called once at start-up after the windows exist: first category, horizontal extent, entry 0.
void setUpInitialView();
