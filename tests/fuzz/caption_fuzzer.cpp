// Looks keys up in arbitrary language tables and compares with a plain reading of the rules:
// only CR-LF-terminated lines, the first line whose text before "=" is the key, the text up to
// the second "=".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "localisation/caption_lookup.h"

namespace {

bool referenceFind(std::string_view table, std::string_view key, std::string& text)
{
    std::string line;
    for (std::size_t i = 0; i + 1 < table.size() + 1; ++i) {
        if (i + 1 < table.size() && table[i] == '\r' && table[i + 1] == '\n') {
            const std::size_t equals = line.find('=');
            if (std::string_view(line).substr(0, equals) == key) {
                if (equals == std::string::npos) {
                    text.clear();
                } else {
                    const std::size_t second = line.find('=', equals + 1);
                    text = line.substr(equals + 1, second == std::string::npos ? std::string::npos : second - equals - 1);
                }
                return true;
            }
            line.clear();
            ++i;
        } else if (i < table.size()) {
            line += table[i];
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first line of the input is the key, the rest the table.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string_view key = input.substr(0, newline);
    const std::string_view table = input.substr(newline + 1);

    std::string found, expected;
    const bool hit = findCaption(table, key, found);
    if (hit != referenceFind(table, key, expected)) std::abort();
    if (hit && found != expected) std::abort();

    static const std::string builtIn = buildBuiltInTable();
    const std::string shown = lookupCaption(table, builtIn, "Deutsch", key);
    std::string builtInText;
    const std::string fallback = findCaption(builtIn, key, builtInText) ? builtInText : std::string(unknownCaption);
    if (shown != (hit ? found : fallback)) std::abort();

    const std::string_view stripped = stripBlanksAndTabs(key);
    if (!stripped.empty()) {
        const char first = stripped.front(), last = stripped.back();
        if (first == ' ' || first == '\t' || last == ' ' || last == '\t') std::abort();
    }
    return 0;
}
