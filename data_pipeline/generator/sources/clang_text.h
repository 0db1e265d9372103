#pragma once
// Small helpers over libclang's strings and locations.

#include <clang-c/Index.h>

#include <string>
#include <vector>

// Takes ownership of the CXString and disposes it.
std::string takeString(CXString text);

std::string cursorSpelling(CXCursor cursor);

// The full path of the file a cursor's expansion location lies in; empty for built-in entities.
std::string cursorFile(CXCursor cursor);

// A token as the source spells it.
struct SourceToken {
    bool isLiteral = false;
    bool isIdentifier = false;
    std::string spelling;
};

// The tokens of a cursor's extent.
std::vector<SourceToken> cursorTokens(CXTranslationUnit unit, CXCursor cursor);
