#include "catalogue/catalogue.h"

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
    std::size_t runStart = 0;  // bytes [runStart, i) belong to the current field, not yet appended
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char c = block[i];
        if (reader.pendingCarriageReturn) {
            reader.pendingCarriageReturn = false;
            if (c == lineFeed) {
                endLine(catalogue, reader);
                runStart = i + 1;
                continue;
            }
            // A lone CR is an ordinary character of the line.
            appendToField(catalogue, reader.field, std::string_view(&carriageReturn, 1));
        }
        if (c == carriageReturn) {
            appendToField(catalogue, reader.field, block.substr(runStart, i - runStart));
            reader.pendingCarriageReturn = true;
            reader.lineOpen = true;
            runStart = i + 1;
        } else if (c == fieldSeparator) {
            appendToField(catalogue, reader.field, block.substr(runStart, i - runStart));
            if (reader.field == LineField::Name) reader.field = LineField::Definition;
            else reader.field = LineField::Ignored;
            reader.lineOpen = true;
            runStart = i + 1;
        } else {
            reader.lineOpen = true;
        }
    }
    appendToField(catalogue, reader.field, block.substr(runStart));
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
