#pragma once
// The field rule shared by data-file lines, definitions and caption lines.

#include <cstddef>
#include <string_view>

#include "common/ascii_upper.h"

// Field k (1-based) of text split by separator: the text between the (k-1)-th and the k-th
// separator. The first field starts at the beginning, the last runs to the end; a field beyond
// the last one is empty. Nothing is trimmed.
std::string_view fieldOf(std::string_view text, char separator, int k);

// How many times separator occurs in text.
std::size_t countOf(std::string_view text, char separator);
