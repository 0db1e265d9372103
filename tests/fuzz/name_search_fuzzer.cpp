// Searches arbitrary catalogues for arbitrary texts and compares with a plain reading of the rule:
// every entry whose name, a to z upper-cased, contains the upper-cased text, in catalogue order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "common/fields.h"
#include "copylist/name_search.h"

namespace {

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string_view searchText = input.substr(0, newline);
    Catalogue catalogue;
    parseCatalogueText(catalogue, input.substr(newline + 1));

    std::vector<std::int32_t> expected;
    const std::string pattern = upper(searchText);
    if (!pattern.empty()) {
        for (std::int32_t i = 0; i < catalogue.entryCount; ++i)
            if (upper(entryName(catalogue, i)).find(pattern) != std::string::npos) expected.push_back(i);
    }
    if (findEntries(catalogue, searchText) != expected) std::abort();
    return 0;
}
