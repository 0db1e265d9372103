// Feeds arbitrary bytes to the data-file loader in arbitrary block sizes and compares the result
// with a byte-at-a-time reading of the same rules.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

namespace {

struct Entry {
    std::string name;
    std::string definition;
};

// The line and field rules, one byte at a time: slow, but plainly right.
std::vector<Entry> referenceEntries(std::string_view text)
{
    // Gathers what the loader should produce. Each CR-LF ends an entry, even an empty line, so
    // "\r\n\r\n" gives two entries with empty names.
    std::vector<Entry> entries;
    std::string line;
    // True once a byte has followed the last CR-LF. It decides whether the tail counts: "A|1\r\n"
    // gives one entry, "A|1\r\nB" gives two.
    bool lineOpen = false;
    const auto endLine = [&] {
        Entry entry;
        const std::size_t bar = line.find('|');
        entry.name = line.substr(0, bar);
        if (bar != std::string::npos) {
            const std::size_t second = line.find('|', bar + 1);
            // The definition stops at a second bar and the rest is dropped: in "A|b|c" the bars
            // are at 1 and 3, so 3 - 1 - 1 = 1 character, "b".
            entry.definition = line.substr(bar + 1, second == std::string::npos ? std::string::npos : second - bar - 1);
        }
        entries.push_back(entry);
        line.clear();
        lineOpen = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            endLine();
            ++i;
        } else {
            line += text[i];
            lineOpen = true;
        }
    }
    if (lineOpen) endLine();
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // Blocks of 1 to 17 bytes, chosen by the first input byte, so that a CR-LF pair can fall
    // across two calls.
    const std::size_t blockSize = 1 + data[0] % 17;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    Catalogue catalogue;
    clearCatalogue(catalogue);
    CatalogueReader reader;
    for (std::size_t at = 0; at < text.size(); at += blockSize)
        appendCatalogueBytes(catalogue, reader, text.substr(at, blockSize));
    // Must follow the last block: only now is it known that an unterminated last line is complete.
    finishCatalogue(catalogue, reader);

    const std::vector<Entry> expected = referenceEntries(text);
    if (catalogue.entryCount != static_cast<std::int32_t>(expected.size())) std::abort();
    std::string names, definitions;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (entryName(catalogue, index) != expected[i].name) std::abort();
        if (entryDefinition(catalogue, index) != expected[i].definition) std::abort();
        names += expected[i].name + "\r\n";
        definitions += expected[i].definition + "\r\n";
    }
    // Both buffers must hold one CR-LF after each field, even when the input's last line had none.
    if (catalogue.names != names || catalogue.definitions != definitions) std::abort();
    // An index one past the last entry must give an empty name.
    if (!entryName(catalogue, catalogue.entryCount).empty()) std::abort();
    return 0;
}
