#pragma once
// The copylist's texts that need no window: item labels and the clipboard text of all items.

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

// One copylist row: the category prefix followed by the entry name, and the entry's definition
// as it was when the row was added (the catalogue only ever holds the current category).
struct CopylistItem {
    std::string label;
    std::string definition;
};

constexpr std::string_view constantPrefix = "$DEFINE ";
constexpr std::string_view typePrefix = "TYPE ";
constexpr std::string_view functionPrefix = "DECLARE FUNCTION ";

// The label prefix of a category, trailing blank included.
std::string_view labelPrefix(Category category);
// prefix + name.
std::string copylistLabel(Category category, std::string_view name);

// Appends the declaration of one row, byte for byte the preview's text for that entry. The
// category is read back from the label's prefix; a label without one of the three adds nothing.
void appendItemDeclaration(std::string& out, std::string_view label, std::string_view definition);

// Every row's declaration in list order, back to back with no separators.
std::string copylistText(const std::vector<CopylistItem>& items);
