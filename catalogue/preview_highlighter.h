#pragma once
// Colours the preview rich edit control one line at a time: keywords, strings and comments.

#include <windows.h>

// Loads the rich edit library (class "RichEdit20a") from the system folder; false when it is missing.
bool loadRichEditLibrary();

// Keyword list, delimiters and colour table; called once at start-up before any preview.
void buildPreviewTables();

// Colours the 0-based line of previewEdit. A non-blank line switches the control's redrawing off
// and leaves it off; the caller switches it on again after the last line.
void colourPreviewLine(HWND previewEdit, int line);
