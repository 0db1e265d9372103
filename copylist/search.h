#pragma once
// The search window: the names of the current category that contain the text of searchEdit
// (ASCII letters compared without case), listed in catalogue order and taken into the copylist.

// Disables the main window, empties the edit box and both result lists, sets the prompt for the
// current category and shows the search window with the focus in searchEdit.
void openSearch();
// Replaces the results: every hit in resultList with its definition in resultData, or the one
// NOMATCHES line when nothing was found.
void runSearch();
// Adds the selected result to the copylist; nothing without a selection or on the NOMATCHES line.
void addSelectedResult();
