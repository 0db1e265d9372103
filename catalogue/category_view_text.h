#pragma once
// Texts of the category view that need no window: button captions, the counter and the
// type-ahead match.

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

// The current category's button reads "> caption <"; the others their plain caption.
std::string categoryButtonText(std::string_view caption, bool current);
// "caption (count)" with the count in plain decimal.
std::string counterText(std::string_view caption, std::int32_t count);
// True when name starts with prefix, comparing with a to z upper-cased; a shorter name never matches.
bool startsWithIgnoringCase(std::string_view name, std::string_view prefix);
// The first entry whose name starts with prefix, or -1; an empty prefix matches entry 0.
std::int32_t firstEntryWithPrefix(const Catalogue& catalogue, std::string_view prefix);
