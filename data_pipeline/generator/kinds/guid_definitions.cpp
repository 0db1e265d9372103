/*
 * Walks a parsed unit for variables of the _GUID structure and turns their initializers into
 * registry-form text. unitGuids starts the walk with a GuidVisit, which carries the filters and
 * the growing result through libclang's C callbacks. visitGuids picks the variables,
 * findInitializer and visitInitializer flatten their numbers into one list, and guidText checks
 * and formats that list. A variable that fails a step is passed over without a recorded reason.
 */
#include "data_pipeline/generator/kinds/guid_definitions.h"

#include <cctype>
#include <cstdio>

#include "data_pipeline/generator/sources/clang_text.h"

namespace {

constexpr const char* guidTag = "_GUID";
constexpr std::size_t guidParts = 11;
constexpr std::size_t dataFourStart = 3;
// The widths of Data1, Data2 and Data3; Data4's parts are bytes.
constexpr std::uint64_t fieldLimits[dataFourStart] = {0xFFFFFFFFULL, 0xFFFFULL, 0xFFFFULL};
constexpr std::uint64_t byteLimit = 0xFFULL;
constexpr std::size_t registryLength = 38;  // {8-4-4-4-12}

// Holds pointers to unitGuids' arguments, so it is valid only while that call runs.
struct GuidVisit {
    const ParsedUnit* parsed;
    const std::set<std::string>* headers;
    const std::string* includeDir;
    std::vector<GuidDefinition> found;
};

// Going through the canonical type makes typedefs such as IID or CLSID lead to the same structure
// tag.
bool isGuidStructure(CXType type)
{
    const CXCursor declaration = clang_getTypeDeclaration(clang_getCanonicalType(type));
    return clang_getCursorKind(declaration) == CXCursor_StructDecl && cursorSpelling(declaration) == guidTag;
}

// The numbers of an initializer, nested lists flattened, in order; a part that is no integer
// constant ends the list.
struct InitializerParts {
    std::vector<std::uint64_t> values;
    bool readable = true;
};

CXChildVisitResult visitInitializer(CXCursor cursor, CXCursor, CXClientData data)
{
    InitializerParts& parts = *static_cast<InitializerParts*>(data);
    if (clang_getCursorKind(cursor) == CXCursor_InitListExpr) {
        clang_visitChildren(cursor, visitInitializer, data);
        return CXChildVisit_Continue;
    }
    CXEvalResult result = clang_Cursor_Evaluate(cursor);
    if (result && clang_EvalResult_getKind(result) == CXEval_Int) {
        // A negative signed result turns into a huge unsigned number, which guidText then rejects
        // as too wide.
        parts.values.push_back(clang_EvalResult_isUnsignedInt(result)
                                   ? static_cast<std::uint64_t>(clang_EvalResult_getAsUnsigned(result))
                                   : static_cast<std::uint64_t>(clang_EvalResult_getAsLongLong(result)));
    } else {
        // One unreadable part spoils the whole variable: visitGuids checks this flag before it
        // uses the values.
        parts.readable = false;
    }
    // The result belongs to the caller and is null when clang cannot evaluate the expression,
    // hence the test.
    if (result) clang_EvalResult_dispose(result);
    return CXChildVisit_Continue;
}

CXChildVisitResult findInitializer(CXCursor cursor, CXCursor, CXClientData data)
{
    // Other children, such as the reference to the type, are skipped. Without an initializer list
    // the parts stay empty and guidText refuses them for their count.
    if (clang_getCursorKind(cursor) != CXCursor_InitListExpr) return CXChildVisit_Continue;
    clang_visitChildren(cursor, visitInitializer, data);
    return CXChildVisit_Break;
}

CXChildVisitResult visitGuids(CXCursor cursor, CXCursor, CXClientData data)
{
    GuidVisit& visit = *static_cast<GuidVisit*>(data);
    const CXCursorKind kind = clang_getCursorKind(cursor);
    // Declarations inside extern "C" blocks are children of the block, so the walk has to descend
    // here to reach them.
    if (kind == CXCursor_LinkageSpec || kind == CXCursor_UnexposedDecl) return CXChildVisit_Recurse;
    if (kind != CXCursor_VarDecl || !isGuidStructure(clang_getCursorType(cursor))) return CXChildVisit_Continue;
    if (!visit.headers->count(topHeaderOf(*visit.parsed, cursor))) return CXChildVisit_Continue;
    InitializerParts parts;
    clang_visitChildren(cursor, findInitializer, &parts);
    if (!parts.readable) return CXChildVisit_Continue;
    if (const std::optional<std::string> text = guidText(parts.values)) {
        visit.found.push_back({cursorSpelling(cursor), *text, definingHeader(*visit.includeDir, cursor)});
    }
    return CXChildVisit_Continue;
}

}  // namespace

std::optional<std::string> guidText(const std::vector<std::uint64_t>& parts)
{
    if (parts.size() != guidParts) return std::nullopt;
    for (std::size_t i = 0; i < guidParts; ++i) {
        // The printf widths are minimums, so this check is what keeps the text at 38 characters:
        // 0x20400 prints as 00020400, but a ninth digit would lengthen the field.
        if (parts[i] > (i < dataFourStart ? fieldLimits[i] : byteLimit)) return std::nullopt;
    }
    char text[registryLength + 1];
    std::snprintf(text, sizeof text, "{%08llX-%04llX-%04llX-%02llX%02llX-%02llX%02llX%02llX%02llX%02llX%02llX}",
                  static_cast<unsigned long long>(parts[0]), static_cast<unsigned long long>(parts[1]),
                  static_cast<unsigned long long>(parts[2]), static_cast<unsigned long long>(parts[3]),
                  static_cast<unsigned long long>(parts[4]), static_cast<unsigned long long>(parts[5]),
                  static_cast<unsigned long long>(parts[6]), static_cast<unsigned long long>(parts[7]),
                  static_cast<unsigned long long>(parts[8]), static_cast<unsigned long long>(parts[9]),
                  static_cast<unsigned long long>(parts[10]));
    return std::string(text);
}

std::vector<GuidDefinition> unitGuids(const ParsedUnit& parsed, const std::set<std::string>& headers, const std::string& includeDir)
{
    GuidVisit visit{&parsed, &headers, &includeDir, {}};
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitGuids, &visit);
    // A member of a local is not moved implicitly on return; without std::move the vector would be
    // copied.
    return std::move(visit.found);
}
