#include "copylist/copylist_text.h"

#include "catalogue/declaration_renderer.h"

namespace {

// The label tests look at the prefix without its blank, as the exported forms begin.
bool startsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

std::string_view withoutBlank(std::string_view prefix) { return prefix.substr(0, prefix.size() - 1); }

// The name after the prefix; a label that is the bare prefix word (no blank) has an empty name.
std::string_view nameAfter(std::string_view label, std::string_view prefix)
{
    return label.size() > prefix.size() ? label.substr(prefix.size()) : std::string_view{};
}

}  // namespace

std::string_view labelPrefix(Category category)
{
    switch (category) {
    case Category::Const: return constantPrefix;
    case Category::Types: return typePrefix;
    case Category::Api: return functionPrefix;
    }
    return {};
}

std::string copylistLabel(Category category, std::string_view name)
{
    std::string label(labelPrefix(category));
    label += name;
    return label;
}

void appendItemDeclaration(std::string& out, std::string_view label, std::string_view definition)
{
    if (startsWith(label, withoutBlank(constantPrefix))) {
        out += label;
        out += ' ';
        out += definition;
        out += "\r\n";
    } else if (startsWith(label, withoutBlank(typePrefix))) {
        appendDeclaration(out, Category::Types, nameAfter(label, typePrefix), definition);
    } else if (startsWith(label, withoutBlank(functionPrefix))) {
        appendDeclaration(out, Category::Api, nameAfter(label, functionPrefix), definition);
    }
}

std::string copylistText(const std::vector<CopylistItem>& items)
{
    std::string text;
    for (const CopylistItem& item : items) appendItemDeclaration(text, item.label, item.definition);
    return text;
}
