/*
 * Turns libclang's C strings, locations and tokens into owned C++ values, with takeString as the
 * one place where a CXString is copied and released.
 */
#include "data_pipeline/generator/sources/clang_text.h"

std::string takeString(CXString text)
{
    const char* bytes = clang_getCString(text);
    // clang_getCString can return null, which a std::string cannot be built from; the copy has to
    // be complete before the dispose frees the bytes.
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

std::vector<SourceToken> cursorTokens(CXTranslationUnit unit, CXCursor cursor)
{
    std::vector<SourceToken> result;
    CXToken* tokens = nullptr;
    unsigned count = 0;
    clang_tokenize(unit, clang_getCursorExtent(cursor), &tokens, &count);
    for (unsigned i = 0; i < count; ++i) {
        const CXTokenKind kind = clang_getTokenKind(tokens[i]);
        SourceToken token;
        token.isLiteral = kind == CXToken_Literal;
        // Keywords count as identifiers too, so isIdentifier alone does not rule out a word such
        // as int.
        token.isIdentifier = kind == CXToken_Identifier || kind == CXToken_Keyword;
        token.spelling = takeString(clang_getTokenSpelling(unit, tokens[i]));
        result.push_back(std::move(token));
    }
    clang_disposeTokens(unit, tokens, count);
    return result;
}
