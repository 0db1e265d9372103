#pragma once
// Letter case without regard to the code page: only the ASCII letters a to z are upper-cased.
// Sits below every module, controls included, so that it may be shared by all of them.

// Upper-cases the ASCII letters a to z only; every other byte stays as it is.
inline char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
