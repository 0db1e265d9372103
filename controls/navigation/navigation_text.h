#pragma once
// Window-free rules of the keyboard navigator: the mnemonic of a caption and the tests on the
// class names that the program gave its controls.

#include <string_view>

// The character that "&" marks in caption, with a to z upper-cased; 0 when nothing is marked.
// "&&" stands for a literal ampersand and marks nothing.
char captionMnemonic(std::string_view caption);

// The rich edit classes: the first eight characters, upper-cased, are "RICHEDIT".
bool isRichEditClass(std::string_view className);
