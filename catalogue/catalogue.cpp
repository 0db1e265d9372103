#include "catalogue/catalogue.h"

#include <cstring>

namespace {

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';
constexpr char fieldSeparator = '|';
constexpr std::string_view lineEnd = "\r\n";

void appendToField(Catalogue& catalogue, LineField field, std::string_view bytes)
{
    if (bytes.empty()) return;
    if (field == LineField::Name) catalogue.names.append(bytes);
    else if (field == LineField::Definition) catalogue.definitions.append(bytes);
}

void endLine(Catalogue& catalogue, CatalogueReader& reader)
{
    catalogue.names.append(lineEnd);
    catalogue.definitions.append(lineEnd);
    ++catalogue.entryCount;
    catalogue.nameStarts.push_back(static_cast<std::uint32_t>(catalogue.names.size()));
    catalogue.definitionStarts.push_back(static_cast<std::uint32_t>(catalogue.definitions.size()));
    reader.field = LineField::Name;
    reader.lineOpen = false;
}

std::string_view lineOf(const std::string& text, const std::vector<std::uint32_t>& starts,
                        std::int32_t entryCount, std::int32_t index)
{
    if (index < 0 || index >= entryCount) return {};
    const std::uint32_t begin = starts[static_cast<std::size_t>(index)];
    const std::uint32_t next = starts[static_cast<std::size_t>(index) + 1];
    return std::string_view(text).substr(begin, next - begin - lineEnd.size());
}

}  // namespace

const char* dataFileName(Category category)
{
    switch (category) {
    case Category::Const: return "Constants.txt";
    case Category::Types: return "Types.txt";
    case Category::Api: return "Apis.txt";
    }
    return "";
}

void clearCatalogue(Catalogue& catalogue)
{
    catalogue.names.clear();
    catalogue.definitions.clear();
    catalogue.entryCount = 0;
    catalogue.nameStarts.assign(1, 0);
    catalogue.definitionStarts.assign(1, 0);
}

void appendCatalogueBytes(Catalogue& catalogue, CatalogueReader& reader, std::string_view block)
{
    if (catalogue.nameStarts.empty()) clearCatalogue(catalogue);
    const char* const data = block.data();
    const std::size_t size = block.size();
    std::size_t at = 0;
    while (at < size) {
        if (reader.pendingCarriageReturn) {
            reader.pendingCarriageReturn = false;
            if (data[at] == lineFeed) {
                endLine(catalogue, reader);
                ++at;
                continue;
            }
            // A lone CR is an ordinary character of the line.
            appendToField(catalogue, reader.field, std::string_view(&carriageReturn, 1));
        }
        // Up to the next CR the line holds only field text and bars: memchr finds both fast.
        const void* carriage = std::memchr(data + at, carriageReturn, size - at);
        const std::size_t segmentEnd = carriage ? static_cast<std::size_t>(static_cast<const char*>(carriage) - data) : size;
        if (segmentEnd > at) reader.lineOpen = true;
        while (reader.field != LineField::Ignored) {
            const void* bar = std::memchr(data + at, fieldSeparator, segmentEnd - at);
            if (!bar) break;
            const std::size_t barAt = static_cast<std::size_t>(static_cast<const char*>(bar) - data);
            appendToField(catalogue, reader.field, block.substr(at, barAt - at));
            reader.field = reader.field == LineField::Name ? LineField::Definition : LineField::Ignored;
            at = barAt + 1;
        }
        appendToField(catalogue, reader.field, block.substr(at, segmentEnd - at));
        if (segmentEnd == size) break;
        reader.pendingCarriageReturn = true;
        reader.lineOpen = true;
        at = segmentEnd + 1;
    }
}

void finishCatalogue(Catalogue& catalogue, CatalogueReader& reader)
{
    if (catalogue.nameStarts.empty()) clearCatalogue(catalogue);
    if (reader.pendingCarriageReturn) {
        appendToField(catalogue, reader.field, std::string_view(&carriageReturn, 1));
        reader.pendingCarriageReturn = false;
    }
    if (reader.lineOpen) endLine(catalogue, reader);
    reader = CatalogueReader{};
}

void parseCatalogueText(Catalogue& catalogue, std::string_view fileText)
{
    clearCatalogue(catalogue);
    CatalogueReader reader;
    appendCatalogueBytes(catalogue, reader, fileText);
    finishCatalogue(catalogue, reader);
}

std::string_view entryName(const Catalogue& catalogue, std::int32_t index)
{
    return lineOf(catalogue.names, catalogue.nameStarts, catalogue.entryCount, index);
}

std::string_view entryDefinition(const Catalogue& catalogue, std::int32_t index)
{
    return lineOf(catalogue.definitions, catalogue.definitionStarts, catalogue.entryCount, index);
}
