/*
 * Walks the top-level cursors of a parsed translation unit with libclang and gathers function-like
 * macros with their parameter names. The visitor filters by kind, file and header, then by name,
 * and only then tokenizes the definition to read its parameters. Inputs and results travel through
 * one FunctionMacroVisit, since the C callback takes a single data pointer. libclang reports macro
 * definitions only when the unit was parsed with a detailed preprocessing record.
 */
#include "data_pipeline/generator/kinds/macro_functions.h"

#include <clang-c/Index.h>

#include "data_pipeline/generator/sources/clang_text.h"
#include "data_pipeline/generator/sources/parse_unit.h"

namespace {

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// The pointers borrow collectFunctionMacros' arguments, so this must not outlive that call.
struct FunctionMacroVisit {
    const ParsedUnit* parsed;
    const std::set<std::string>* headers;
    const std::string* includeDir;
    std::vector<FunctionMacro> macros;
    std::set<std::string> seen;
};

// The parameter names between the parentheses after the macro's name; false for a variadic one.
bool macroParameters(CXTranslationUnit unit, CXCursor cursor, std::vector<std::string>& parameters)
{
    CXToken* tokens = nullptr;
    unsigned count = 0;
    clang_tokenize(unit, clang_getCursorExtent(cursor), &tokens, &count);
    bool closed = false;
    // Token 0 is the macro's name and the shortest form is NAME ( ), hence three tokens; the count
    // test also guards tokens[1].
    bool wellFormed = count >= 3 && takeString(clang_getTokenSpelling(unit, tokens[1])) == "(";
    // Stopping at the first ")" keeps the body out: MAX(a, b) ((a) > (b)) yields a and b.
    for (unsigned i = 2; wellFormed && i < count && !closed; ++i) {
        const std::string spelling = takeString(clang_getTokenSpelling(unit, tokens[i]));
        const CXTokenKind kind = clang_getTokenKind(tokens[i]);
        if (spelling == ")") {
            closed = true;
        } else if (spelling == ",") {
            wellFormed = !parameters.empty();
        } else if (kind == CXToken_Identifier || kind == CXToken_Keyword) {
            parameters.push_back(spelling);
        } else {
            wellFormed = false;  // "..." or anything a parameter list of names does not hold
        }
    }
    clang_disposeTokens(unit, tokens, count);
    return wellFormed && closed;
}

CXChildVisitResult visitFunctionMacro(CXCursor cursor, CXCursor, CXClientData data)
{
    FunctionMacroVisit& visit = *static_cast<FunctionMacroVisit*>(data);
    if (clang_getCursorKind(cursor) != CXCursor_MacroDefinition || !clang_Cursor_isMacroFunctionLike(cursor)) {
        return CXChildVisit_Continue;
    }
    if (!startsWith(cursorFile(cursor), *visit.includeDir) || !visit.headers->count(topHeaderOf(*visit.parsed, cursor))) {
        return CXChildVisit_Continue;
    }
    FunctionMacro macro;
    macro.name = cursorSpelling(cursor);
    // The name is marked before its parameters are read, so a variadic first definition also
    // blocks later ones.
    if (!visit.seen.insert(macro.name).second) return CXChildVisit_Continue;
    if (macroParameters(visit.parsed->unit, cursor, macro.parameters)) visit.macros.push_back(std::move(macro));
    return CXChildVisit_Continue;
}

}  // namespace

std::vector<FunctionMacro> collectFunctionMacros(const ParsedUnit& parsed, const std::set<std::string>& headers,
                                                 const std::string& includeDir)
{
    FunctionMacroVisit visit{&parsed, &headers, &includeDir, {}, {}};
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitFunctionMacro, &visit);
    // A member of a local is not moved implicitly; without std::move the vector would be copied.
    return std::move(visit.macros);
}
