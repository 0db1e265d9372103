#pragma once
// The loaded category: names and definitions of every entry as two parallel CR-LF texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Category : std::uint8_t { Const = 0, Types = 1, Api = 2 };

constexpr int categoryCount = 3;

struct Catalogue {
    std::string names;        // every name followed by CR-LF, in file order
    std::string definitions;  // line i holds the definition of entry i
    std::int32_t entryCount = 0;
    // Where line i starts in names and in definitions; one growing array each, no per-entry objects.
    std::vector<std::uint32_t> nameStarts;
    std::vector<std::uint32_t> definitionStarts;
};

// Which part of the current line the next byte belongs to.
enum class LineField : std::uint8_t { Name, Definition, Ignored };

// State carried from one block of a data file to the next: a line, and a CR-LF, may span blocks.
struct CatalogueReader {
    LineField field = LineField::Name;
    bool pendingCarriageReturn = false;  // the last byte was a CR that may start a CR-LF
    bool lineOpen = false;               // bytes of an unterminated line have been read
};

const char* dataFileName(Category category);

void clearCatalogue(Catalogue& catalogue);
// Appends one block of file bytes; lines of any length and blocks of any size are accepted.
void appendCatalogueBytes(Catalogue& catalogue, CatalogueReader& reader, std::string_view block);
// Ends the file: a last line without CR-LF still becomes an entry.
void finishCatalogue(Catalogue& catalogue, CatalogueReader& reader);
// The whole of a data file's text at once.
void parseCatalogueText(Catalogue& catalogue, std::string_view fileText);

// Entry text by 0-based index; an index outside 0 .. entryCount-1 gives the empty text.
std::string_view entryName(const Catalogue& catalogue, std::int32_t index);
std::string_view entryDefinition(const Catalogue& catalogue, std::int32_t index);
inline const std::string& namesText(const Catalogue& catalogue) { return catalogue.names; }
