#pragma once
// Finding the entries whose name contains a text, with only a to z upper-cased. Window-free.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

// text with a to z upper-cased; every other byte, those above 127 included, unchanged.
std::string asciiUpperCopy(std::string_view text);

// True when upperPattern (already upper-cased) occurs anywhere in name upper-cased.
bool nameContains(std::string_view name, std::string_view upperPattern);

// The indexes of every entry whose name contains searchText, in catalogue order; none for an
// empty text. Each name is upper-cased as it is examined; nothing is cached between searches.
std::vector<std::int32_t> findEntries(const Catalogue& catalogue, std::string_view searchText);
