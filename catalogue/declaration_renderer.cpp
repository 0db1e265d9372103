/*
 * Writes one catalogue entry as BASIC source, choosing the form by category: a constant on one
 * line, a type as a block, or a function declaration continued over several lines. Definitions are
 * split at commas into members or parameters, and each of those at a dot into a name and a type
 * code. All text is appended to the caller's string, so declarations can follow one another in one
 * buffer.
 */
#include "catalogue/declaration_renderer.h"

#include "common/fields.h"

namespace {

constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view firstParameterIndent = "       (";
constexpr std::string_view laterParameterIndent = "        ";
constexpr std::string_view memberIndent = "  ";

// Member types of structures know four codes, by their first character.
void appendMemberType(std::string& out, std::string_view code)
{
    // An empty code takes the default branch and adds nothing.
    const char kind = code.empty() ? '\0' : code.front();
    switch (kind) {
    case 'l': out += "LONG"; break;
    case 'b': out += "BYTE"; break;
    case 'd': out += "DOUBLE"; break;
    // The rest of the code is the length: "s32" gives "STRING * 32".
    case 's': out += "STRING * "; out += code.substr(1); break;
    default: out += code; break;
    }
}

// Function parameters know only "l"; any other code is the type name itself.
void appendParameterType(std::string& out, std::string_view code)
{
    if (!code.empty() && code.front() == 'l') out += "LONG";
    else out += code;
}

void renderConstant(std::string& out, std::string_view name, std::string_view definition)
{
    out += "$DEFINE ";
    out += name;
    out += ' ';
    out += definition;
    out += lineEnd;
}

void renderType(std::string& out, std::string_view name, std::string_view definition)
{
    out += "TYPE ";
    out += name;
    out += lineEnd;
    // One member per comma-separated field, walked once so that long definitions stay linear.
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = definition.find(',', start);
        // After the last comma there is no further one, and npos as the count takes the rest of
        // the definition. The member "x.l" becomes "  x AS LONG".
        const std::string_view member = definition.substr(start, comma == std::string_view::npos ? comma : comma - start);
        out += memberIndent;
        out += fieldOf(member, '.', 1);
        out += " AS ";
        appendMemberType(out, fieldOf(member, '.', 2));
        out += lineEnd;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    out += "END TYPE";
    out += lineEnd;
}

// The definition holds the library, the alias suffix and then the parameters. Name "GetText" with
// "user32,A,hWnd.l,nMax.l" gives LIB "user32" ALIAS "GetTextA" and a " _" continuation, then
// "(hWnd AS LONG, _" and "nMax AS LONG) AS LONG" on lines of their own.
void renderFunction(std::string& out, std::string_view name, std::string_view definition)
{
    const std::string_view library = fieldOf(definition, ',', 1);
    const std::string_view aliasSuffix = fieldOf(definition, ',', 2);
    const bool hasParameters = !fieldOf(definition, ',', 3).empty();

    out += "DECLARE FUNCTION ";
    out += name;
    out += " LIB \"";
    out += library;
    out += '"';
    if (!aliasSuffix.empty()) {
        out += " ALIAS \"";
        out += name;
        out += aliasSuffix;
        out += '"';
    }
    // The underscore continues the statement on the next line, so it is written only when
    // parameters follow; otherwise the return type ends the declaration here.
    out += hasParameters ? " _" : " AS LONG";
    out += lineEnd;
    if (!hasParameters) return;

    // Field 3 onwards, walked once: the first parameter opens the bracket, the last closes it.
    std::size_t start = definition.find(',', definition.find(',') + 1) + 1;
    for (bool first = true;; first = false) {
        const std::size_t comma = definition.find(',', start);
        const std::string_view parameter = definition.substr(start, comma == std::string_view::npos ? comma : comma - start);
        out += first ? firstParameterIndent : laterParameterIndent;
        out += fieldOf(parameter, '.', 1);
        out += " AS ";
        appendParameterType(out, fieldOf(parameter, '.', 2));
        const bool last = comma == std::string_view::npos;
        out += last ? ") AS LONG" : ", _";
        out += lineEnd;
        if (last) break;
        start = comma + 1;
    }
}

}  // namespace

void appendDeclaration(std::string& out, Category category, std::string_view name, std::string_view definition)
{
    switch (category) {
    case Category::Const: renderConstant(out, name, definition); break;
    case Category::Types: renderType(out, name, definition); break;
    case Category::Api: renderFunction(out, name, definition); break;
    }
}

std::string renderDeclaration(Category category, std::string_view name, std::string_view definition)
{
    std::string out;
    appendDeclaration(out, category, name, definition);
    return out;
}
