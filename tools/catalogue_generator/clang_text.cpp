/*
 * Copies libclang's names and file paths into std::string values, so callers hold no CXString.
 */
#include "tools/catalogue_generator/clang_text.h"

std::string takeString(CXString text)
{
    const char* bytes = clang_getCString(text);
    // A null C string becomes an empty result, and the copy is made before the dispose frees the
    // bytes.
    std::string result = bytes ? bytes : "";
    clang_disposeString(text);
    return result;
}

std::string cursorSpelling(CXCursor cursor) { return takeString(clang_getCursorSpelling(cursor)); }

std::string cursorFile(CXCursor cursor)
{
    CXFile file = nullptr;
    clang_getExpansionLocation(clang_getCursorLocation(cursor), &file, nullptr, nullptr, nullptr);
    return file ? takeString(clang_getFileName(file)) : std::string();
}
