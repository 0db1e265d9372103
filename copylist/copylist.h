#pragma once
// The copylist: entries collected from any category in copylistBox, each with its own definition
// in the hidden copylistData at the same index, exported together to the clipboard.

#include <string_view>

// Appends the entry selected in entryList; the copylist's selection and scroll stay as they are.
void addCurrentEntry();
// Appends one item: label (category prefix + name) to copylistBox, definition to copylistData.
void addItem(std::string_view label, std::string_view definition);
// Deletes the item selected in copylistBox from both lists; nothing without a selection.
void removeSelected();
// Deletes every item.
void clearCopylist();
// Puts the declarations of all items on the clipboard as CF_TEXT. When the clipboard cannot be
// opened the export has no effect and the copylist is left as it is.
void copyToClipboard();
