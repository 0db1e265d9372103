/*
 * Gathers the enumerators that one parsed unit takes from a chosen set of headers, with their
 * value, signedness and initialiser tokens. collectEnumerators walks the tree with
 * visitEnumerator, which descends through declarations and records an enumerator once it passes
 * the folder, header and duplicate tests. An EnumeratorVisit carries the inputs and the growing
 * result through libclang's untyped client data.
 */
#include "data_pipeline/generator/kinds/enum_constants.h"

#include "data_pipeline/generator/sources/parse_unit.h"

namespace {

// The pointers borrow the arguments of collectEnumerators, so a visit must not outlive that call.
struct EnumeratorVisit {
    const ParsedUnit* parsed;
    const std::set<std::string>* headers;
    const std::string* includeDir;
    std::set<std::string> seen;
    std::vector<EnumeratorDefinition> enumerators;
};

bool isUnsignedKind(CXTypeKind kind)
{
    switch (kind) {
    case CXType_Bool:
    case CXType_Char_U:
    case CXType_UChar:
    case CXType_UShort:
    case CXType_UInt:
    case CXType_ULong:
    case CXType_ULongLong:
        return true;
    default:
        return false;
    }
}

// An enumerator with no '=' gives an empty list, and FOO = 1 + 2 gives the three tokens after the
// sign.
std::vector<SourceToken> initialiserTokens(CXTranslationUnit unit, CXCursor enumerator)
{
    std::vector<SourceToken> tokens = cursorTokens(unit, enumerator);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isLiteral && !tokens[i].isIdentifier && tokens[i].spelling == "=") {
            return std::vector<SourceToken>(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1, tokens.end());
        }
    }
    return {};
}

// Enumerators are file-scope names in C wherever their enum is written: inside a typedef, a
// record or a declaration of a variable.
CXChildVisitResult visitEnumerator(CXCursor cursor, CXCursor, CXClientData data)
{
    EnumeratorVisit& visit = *static_cast<EnumeratorVisit*>(data);
    const CXCursorKind kind = clang_getCursorKind(cursor);
    if (kind != CXCursor_EnumConstantDecl) {
        // In C++ an enumerator of a class, a namespace or a scoped enum is no name at file scope.
        const bool cplusplus = clang_getCursorLanguage(cursor) == CXLanguage_CPlusPlus;
        const bool scope = kind == CXCursor_Namespace || kind == CXCursor_ClassDecl || kind == CXCursor_ClassTemplate ||
                           (cplusplus && (kind == CXCursor_StructDecl || kind == CXCursor_UnionDecl)) ||
                           (kind == CXCursor_EnumDecl && clang_EnumDecl_isScoped(cursor));
        // Expressions and statements are not entered, so an enum inside a function body is not
        // collected.
        return clang_isDeclaration(kind) && !scope ? CXChildVisit_Recurse : CXChildVisit_Continue;
    }
    const bool inHeaders = cursorFile(cursor).compare(0, visit.includeDir->size(), *visit.includeDir) == 0;
    if (!inHeaders || !visit.headers->count(topHeaderOf(*visit.parsed, cursor))) return CXChildVisit_Continue;
    EnumeratorDefinition enumerator;
    enumerator.name = cursorSpelling(cursor);
    // Names are marked as seen only after the header tests, so one written elsewhere does not
    // block a wanted one.
    if (!visit.seen.insert(enumerator.name).second) return CXChildVisit_Continue;
    const CXType integer = clang_getCanonicalType(clang_getEnumDeclIntegerType(clang_getCursorSemanticParent(cursor)));
    enumerator.isUnsigned = isUnsignedKind(integer.kind);
    // A 64-bit unsigned value above the signed range wraps, 0xFFFFFFFFFFFFFFFF to -1, so value
    // must be read together with isUnsigned.
    enumerator.value = enumerator.isUnsigned ? static_cast<long long>(clang_getEnumConstantDeclUnsignedValue(cursor))
                                             : clang_getEnumConstantDeclValue(cursor);
    enumerator.initialiser = initialiserTokens(visit.parsed->unit, cursor);
    enumerator.header = definingHeader(*visit.includeDir, cursor);
    visit.enumerators.push_back(std::move(enumerator));
    return CXChildVisit_Continue;
}

}  // namespace

std::vector<EnumeratorDefinition> collectEnumerators(const ParsedUnit& parsed, const std::set<std::string>& headers,
                                                     const std::string& includeDir)
{
    EnumeratorVisit visit{&parsed, &headers, &includeDir, {}, {}};
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitEnumerator, &visit);
    // A member is not moved implicitly on return; without std::move the vector would be copied.
    return std::move(visit.enumerators);
}
