#pragma once
// The loaded category: names and definitions of every entry as two parallel CR-LF texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Category : std::uint8_t { Const = 0, Types = 1, Api = 2 };

constexpr int categoryCount = 3;

// Every this many lines the catalogue notes where a line starts; an entry between two is found by
// reading on from the one before it.
constexpr std::int32_t lineStartStride = 32;

struct Catalogue {
    std::string names;        // every name followed by CR-LF, in file order
    std::string definitions;  // line i holds the definition of entry i
    std::int32_t entryCount = 0;
    // Where lines 0, lineStartStride, 2 * lineStartStride ... start in names and in definitions: a
    // small table rather than one entry a line, which would cost a quarter of the texts' memory.
    std::vector<std::uint32_t> nameStarts;
    std::vector<std::uint32_t> definitionStarts;
};

// Where a reading of one of the texts stopped: line `line` starts at `at` and the next one at
// `next`. Entries asked for in rising order (a search, a list of hits) are found from there, line
// by line; a cursor serves either the names or the definitions, not both.
struct LineCursor {
    std::int32_t line = -1;
    std::size_t at = 0;
    std::size_t next = 0;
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
// The same, read on from where the cursor stopped: the way to go through many entries in order.
std::string_view entryName(const Catalogue& catalogue, std::int32_t index, LineCursor& cursor);
std::string_view entryDefinition(const Catalogue& catalogue, std::int32_t index, LineCursor& cursor);
inline const std::string& namesText(const Catalogue& catalogue) { return catalogue.names; }
