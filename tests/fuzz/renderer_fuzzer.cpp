// Renders arbitrary entries of every category and checks the shape of the declaration text:
// every line ends with CR-LF and the number of lines follows from the definition's commas.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalogue/declaration_renderer.h"
#include "common/fields.h"

namespace {

// Catalogue names and definitions never hold a CR-LF pair; lone CR and LF bytes are kept.
std::string withoutLineEnds(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        else out += text[i];
    }
    return out;
}

std::size_t countLineEnds(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++count;
    return count;
}

std::size_t expectedLines(Category category, std::string_view definition)
{
    const std::size_t commas = countOf(definition, ',');
    switch (category) {
    case Category::Const: return 1;
    case Category::Types: return commas + 3;
    case Category::Api: return fieldOf(definition, ',', 3).empty() ? 1 : commas;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const auto category = static_cast<Category>(data[0] % 3);
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t bar = input.find('|');
    const std::string name = withoutLineEnds(input.substr(0, bar));
    const std::string definition = bar == std::string_view::npos ? std::string() : withoutLineEnds(input.substr(bar + 1));

    const std::string text = renderDeclaration(category, name, definition);
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) std::abort();
    // Bytes of the name or definition can form CR-LF pairs of their own but never remove one of the
    // renderer's, so the expected count is a lower bound.
    const std::size_t lines = countLineEnds(text);
    if (lines < expectedLines(category, definition)) std::abort();
    std::string again;
    appendDeclaration(again, category, name, definition);
    if (again != text) std::abort();
    return 0;
}
