#pragma once
// Turns a catalogue entry into declaration text of the BASIC dialect; the preview and the
// clipboard get the same text, byte for byte.

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

// Every line of the result, the last one included, ends with CR-LF.
std::string renderDeclaration(Category category, std::string_view name, std::string_view definition);
// The same text appended to out, for exports that put many declarations back to back.
void appendDeclaration(std::string& out, Category category, std::string_view name, std::string_view definition);
