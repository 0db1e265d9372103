/*
 * Where an error's message yields neither a header nor a name, takes the identifier at or before
 * the error's position in its source file as the missing name.
 */
#include "data_pipeline/generator/units/error_identifier.h"

#include <cctype>

#include "data_pipeline/generator/ground/file_text.h"

namespace {

bool isIdentifierCharacter(char c)
{
    // The cast keeps a negative char out of isalnum, whose behaviour is undefined for it.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

std::string identifierAt(const std::string& text, unsigned line, unsigned column)
{
    if (line == 0 || column == 0) return {};
    std::size_t start = 0;
    for (unsigned l = 1; l < line; ++l) {
        start = text.find('\n', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    // On a last line without a newline, find gives npos and min picks the text's size.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::size_t at = start + column - 1;
    if (at >= end) at = end;
    // Back over what is no identifier to the last character of the nearest one.
    if (at == end || !isIdentifierCharacter(text[at])) {
        while (at > start && !isIdentifierCharacter(text[at - 1])) --at;
        if (at == start) return {};
        // For "foo )" and column 5, the loop stops at 3 and this lands on the last 'o', at 2.
        --at;
    }
    std::size_t first = at;
    while (first > start && isIdentifierCharacter(text[first - 1])) --first;
    std::size_t last = at;
    while (last + 1 < end && isIdentifierCharacter(text[last + 1])) ++last;
    // A number such as 10 gives an empty result; no earlier word is tried.
    if (std::isdigit(static_cast<unsigned char>(text[first]))) return {};
    return text.substr(first, last + 1 - first);
}

MissingDeclaration missingOfFirstError(const ParsedUnit& parsed)
{
    MissingDeclaration missing = missingDeclaration(parsed.firstErrorText);
    if (missing.header.empty() && missing.name.empty() && !parsed.firstErrorFile.empty()) {
        missing.name = identifierAt(fileText(parsed.firstErrorFile), parsed.firstErrorLine, parsed.firstErrorColumn);
    }
    return missing;
}
