#include "catalogue/catalogue.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(VIEWER_WORD_SCAN)
#include <emmintrin.h>
#endif

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the byte scan of the data-file reader expects little-endian words"
#endif

namespace {

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';
constexpr char fieldSeparator = '|';
constexpr std::string_view lineEnd = "\r\n";

// Lines are read in one pass that stops at both a "|" and a CR, several bytes at a time, rather
// than one search for the CR and more for the bars over the same bytes. VIEWER_WORD_SCAN picks the
// word-at-a-time scan of the 32-bit build where SSE2 is there too, so that it can be fuzzed.
#if defined(__SSE2__) && !defined(VIEWER_WORD_SCAN)
// The first "|" or CR in [from, end), or end.
const char* findBarOrCarriageReturn(const char* from, const char* end)
{
    const __m128i carriageReturns = _mm_set1_epi8(carriageReturn);
    const __m128i separators = _mm_set1_epi8(fieldSeparator);
    while (static_cast<std::size_t>(end - from) >= sizeof(__m128i)) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int marks = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, carriageReturns), _mm_cmpeq_epi8(bytes, separators)));
        if (marks != 0) return from + __builtin_ctz(static_cast<unsigned>(marks));
        from += sizeof(__m128i);
    }
    while (from < end && *from != carriageReturn && *from != fieldSeparator) ++from;
    return from;
}
#else
// A machine word: eight bytes at a time on 64-bit targets, four on 32-bit ones (and in the fuzzer
// of this scan, which stands in for the 32-bit build).
#if defined(VIEWER_WORD_SCAN)
using Word = std::uint32_t;
#else
using Word = std::uintptr_t;
#endif
constexpr Word everyByteLow = ~Word{0} / 0xFF;
constexpr Word everyByteHigh = everyByteLow << 7;

// The high bit of each byte of word that equals the byte repeated in pattern. A borrow can also
// mark a byte above a true match, so only the lowest mark is certain.
constexpr Word bytesEqual(Word word, Word pattern)
{
    const Word difference = word ^ pattern;
    return (difference - everyByteLow) & ~difference & everyByteHigh;
}

// Bytes are loaded little-endian: the lowest mark is the first match.
std::size_t firstMarkedByte(Word marks)
{
    if constexpr (sizeof(Word) == sizeof(unsigned long long)) {
        return static_cast<std::size_t>(__builtin_ctzll(marks)) / 8;
    } else {
        return static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(marks))) / 8;
    }
}

// The first "|" or CR in [from, end), or end; without SSE2, a machine word at a time.
const char* findBarOrCarriageReturn(const char* from, const char* end)
{
    constexpr Word carriageReturns = everyByteLow * static_cast<unsigned char>(carriageReturn);
    constexpr Word separators = everyByteLow * static_cast<unsigned char>(fieldSeparator);
    while (static_cast<std::size_t>(end - from) >= sizeof(Word)) {
        Word word;
        std::memcpy(&word, from, sizeof word);
        const Word marks = bytesEqual(word, carriageReturns) | bytesEqual(word, separators);
        if (marks != 0) return from + firstMarkedByte(marks);
        from += sizeof word;
    }
    while (from < end && *from != carriageReturn && *from != fieldSeparator) ++from;
    return from;
}
#endif

void appendToField(Catalogue& catalogue, LineField field, std::string_view bytes)
{
    if (bytes.empty()) return;
    if (field == LineField::Name) catalogue.names.append(bytes);
    else if (field == LineField::Definition) catalogue.definitions.append(bytes);
}

void countLine(Catalogue& catalogue, CatalogueReader& reader)
{
    ++catalogue.entryCount;
    catalogue.nameStarts.push_back(static_cast<std::uint32_t>(catalogue.names.size()));
    catalogue.definitionStarts.push_back(static_cast<std::uint32_t>(catalogue.definitions.size()));
    reader.field = LineField::Name;
    reader.lineOpen = false;
}

void endLine(Catalogue& catalogue, CatalogueReader& reader)
{
    catalogue.names.append(lineEnd);
    catalogue.definitions.append(lineEnd);
    countLine(catalogue, reader);
}

// The line's last field ends at a CR-LF in the same block: it is copied together with its CR-LF.
void endLineWith(Catalogue& catalogue, CatalogueReader& reader, std::string_view lastFieldAndLineEnd)
{
    switch (reader.field) {
    case LineField::Name:
        catalogue.names.append(lastFieldAndLineEnd);
        catalogue.definitions.append(lineEnd);
        break;
    case LineField::Definition:
        catalogue.names.append(lineEnd);
        catalogue.definitions.append(lastFieldAndLineEnd);
        break;
    case LineField::Ignored:
        catalogue.names.append(lineEnd);
        catalogue.definitions.append(lineEnd);
        break;
    }
    countLine(catalogue, reader);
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
    const char* scan = block.data();
    const char* const end = scan + block.size();
    if (scan == end) return;
    if (reader.pendingCarriageReturn) {
        reader.pendingCarriageReturn = false;
        if (*scan == lineFeed) {
            endLine(catalogue, reader);
            ++scan;
        } else {
            // A lone CR is an ordinary character of the line.
            appendToField(catalogue, reader.field, std::string_view(&carriageReturn, 1));
        }
    }
    // One pass: each stop is at a bar or a CR, and the bytes between two stops are copied once.
    const char* fieldStart = scan;
    for (;;) {
        const char* const stop = findBarOrCarriageReturn(scan, end);
        if (stop == end) break;
        reader.lineOpen = true;
        if (*stop == fieldSeparator) {
            if (reader.field != LineField::Ignored) {
                appendToField(catalogue, reader.field, std::string_view(fieldStart, static_cast<std::size_t>(stop - fieldStart)));
                reader.field = reader.field == LineField::Name ? LineField::Definition : LineField::Ignored;
                fieldStart = stop + 1;
            }
            scan = stop + 1;
            continue;
        }
        if (stop + 1 < end && stop[1] != lineFeed) {
            scan = stop + 1;  // a lone CR stays in the field's text
            continue;
        }
        if (stop + 1 == end) {
            appendToField(catalogue, reader.field, std::string_view(fieldStart, static_cast<std::size_t>(stop - fieldStart)));
            reader.pendingCarriageReturn = true;
            return;
        }
        scan = stop + lineEnd.size();
        endLineWith(catalogue, reader, std::string_view(fieldStart, static_cast<std::size_t>(scan - fieldStart)));
        fieldStart = scan;
    }
    if (fieldStart < end) {
        appendToField(catalogue, reader.field, std::string_view(fieldStart, static_cast<std::size_t>(end - fieldStart)));
        reader.lineOpen = true;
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
