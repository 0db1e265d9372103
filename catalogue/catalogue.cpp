#include "catalogue/catalogue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/byte_scan.h"

namespace {

constexpr char carriageReturn = '\r';
constexpr char lineFeed = '\n';
constexpr char fieldSeparator = '|';
constexpr std::string_view lineEnd = "\r\n";

// The stops of a block (bars and CRs) are found a batch at a time, many bytes per step, and then
// walked without a call per stop.
constexpr std::size_t stopBatch = 2048;
// Fields are copied in pieces of shortField bytes, which may reach past the field's end: the source
// is read only where the block has the bytes, and every text is written through a staging buffer
// with room to spare. A field of up to shortField bytes, most of them, is copied as one piece
// whatever its length, so that the copy takes no branch that a change of length mispredicts, and a
// longer one, a long definition, in a few pieces; eight machine words, as the 32-bit build, which
// may not count on SSE2 here, moves four bytes at a time.
constexpr std::size_t shortField = 8 * sizeof(void*);
constexpr std::size_t stagingSize = 8 * 1024;

// A line has ended: the next entry starts where both texts end now, which is noted for every
// lineStartStride-th entry.
void countEntry(Catalogue& catalogue, std::size_t namesSize, std::size_t definitionsSize)
{
    if (++catalogue.entryCount % lineStartStride != 0) return;
    catalogue.nameStarts.push_back(static_cast<std::uint32_t>(namesSize));
    catalogue.definitionStarts.push_back(static_cast<std::uint32_t>(definitionsSize));
}

// Where a text's bytes are gathered before they are appended in large pieces: a std::string can
// only be written through its append, and an append per field would cost a call per field.
struct StagedText {
    std::string& text;
    char* staging;
    std::size_t used = 0;

    std::size_t size() const { return text.size() + used; }
    void flush()
    {
        text.append(staging, used);
        used = 0;
    }
    // The bytes [from, from + length); the block holds every byte up to readableEnd.
    void put(const char* from, std::size_t length, const char* readableEnd)
    {
        if (used + length + shortField > stagingSize) {
            flush();
            if (length + shortField > stagingSize) {
                text.append(from, length);
                return;
            }
        }
        char* to = staging + used;
        const auto readable = static_cast<std::size_t>(readableEnd - from);
        if (length <= shortField && readable >= shortField) {
            std::memcpy(to, from, shortField);
        } else if (readable >= length + shortField) {
            for (std::size_t done = 0; done < length; done += shortField) std::memcpy(to + done, from + done, shortField);
        } else {
            std::memcpy(to, from, length);
        }
        used += length;
    }
    void putLineEnd()
    {
        if (used + lineEnd.size() > stagingSize) flush();
        std::memcpy(staging + used, lineEnd.data(), lineEnd.size());
        used += lineEnd.size();
    }
};

// The reader's field is kept here while a block is read, apart from the bytes written, which a
// compiler must otherwise assume may change it.
struct BlockOutput {
    Catalogue& catalogue;
    StagedText names;
    StagedText definitions;
    LineField field;

    // The bytes of the current field, or nothing past the second bar.
    void putField(const char* from, const char* to, const char* readableEnd)
    {
        if (field == LineField::Name) names.put(from, static_cast<std::size_t>(to - from), readableEnd);
        else if (field == LineField::Definition) definitions.put(from, static_cast<std::size_t>(to - from), readableEnd);
    }
    // The line's last field ends at a CR-LF that the block holds: the field and its CR-LF in one.
    void endLine(const char* fieldStart, const char* lineEndAt, const char* readableEnd)
    {
        const auto withLineEnd = static_cast<std::size_t>(lineEndAt - fieldStart) + lineEnd.size();
        switch (field) {
        case LineField::Name:
            names.put(fieldStart, withLineEnd, readableEnd);
            definitions.putLineEnd();
            break;
        case LineField::Definition:
            names.putLineEnd();
            definitions.put(fieldStart, withLineEnd, readableEnd);
            break;
        case LineField::Ignored:
            names.putLineEnd();
            definitions.putLineEnd();
            break;
        }
        countLine();
    }
    // A CR-LF split between two blocks: the field ended with the block before.
    void endSplitLine()
    {
        names.putLineEnd();
        definitions.putLineEnd();
        countLine();
    }
    void countLine()
    {
        countEntry(catalogue, names.size(), definitions.size());
        field = LineField::Name;
    }
    void flush()
    {
        names.flush();
        definitions.flush();
    }
};

// Room for the line starts of a block: every line it ends takes two bytes of it, or one where the
// block before ended with the CR.
void reserveLineStarts(std::vector<std::uint32_t>& starts, std::size_t blockSize)
{
    const std::size_t needed = starts.size() + blockSize / lineEnd.size() / lineStartStride + 1;
    if (needed > starts.capacity()) starts.reserve(std::max(needed, 2 * starts.capacity()));
}

// Just past the first CR-LF at or after offset at; a text of lines always has one. The text is
// scanned a short window at a time, so that finding one line's end does not read the lines after.
std::size_t pastLineEnd(std::string_view text, std::size_t at)
{
    constexpr std::size_t window = 32;
    std::uint32_t carriageReturns[window];
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin + at; p < end;) {
        const char* const windowEnd = static_cast<std::size_t>(end - p) > window ? p + window : end;
        const ByteStops found = collectByteStops(p, windowEnd, carriageReturn, carriageReturn, carriageReturns, window);
        for (std::size_t i = 0; i < found.count; ++i) {
            const char* const cr = p + carriageReturns[i];
            if (cr + 1 < end && cr[1] == lineFeed) return static_cast<std::size_t>(cr - begin) + lineEnd.size();
        }
        p = found.scannedTo;
    }
    return text.size();
}

std::string_view lineOf(const std::string& text, const std::vector<std::uint32_t>& starts,
                        std::int32_t entryCount, std::int32_t index, LineCursor& cursor)
{
    if (index < 0 || index >= entryCount) return {};
    const std::int32_t noted = index / lineStartStride * lineStartStride;
    if (index < cursor.line || cursor.line < noted) {
        cursor.line = noted;
        cursor.at = starts[static_cast<std::size_t>(index / lineStartStride)];
        cursor.next = pastLineEnd(text, cursor.at);
    }
    while (cursor.line < index) {
        cursor.at = cursor.next;
        cursor.next = pastLineEnd(text, cursor.at);
        ++cursor.line;
    }
    return std::string_view(text).substr(cursor.at, cursor.next - cursor.at - lineEnd.size());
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
    reserveLineStarts(catalogue.nameStarts, block.size());
    reserveLineStarts(catalogue.definitionStarts, block.size());
    char nameStaging[stagingSize];
    char definitionStaging[stagingSize];
    BlockOutput out{catalogue, {catalogue.names, nameStaging}, {catalogue.definitions, definitionStaging}, reader.field};
    // Where the line that the block ends in began: it is open when the block does not end with its CR-LF.
    const char* lineBegin = scan;

    if (reader.pendingCarriageReturn) {
        reader.pendingCarriageReturn = false;
        if (*scan == lineFeed) {
            out.endSplitLine();
            lineBegin = ++scan;
        } else {
            // A lone CR is an ordinary character of the line.
            out.putField(&carriageReturn, &carriageReturn + 1, &carriageReturn + 1);
        }
    }
    // Each stop is a bar or a CR; the bytes between two stops are copied once.
    const char* fieldStart = scan;
    std::uint32_t stops[stopBatch];
    while (scan < end) {
        const ByteStops batch = collectByteStops(scan, end, fieldSeparator, carriageReturn, stops, stopBatch);
        for (std::size_t i = 0; i < batch.count; ++i) {
            const char* const stop = scan + stops[i];
            if (*stop == fieldSeparator) {
                if (out.field != LineField::Ignored) {
                    out.putField(fieldStart, stop, end);
                    out.field = out.field == LineField::Name ? LineField::Definition : LineField::Ignored;
                    fieldStart = stop + 1;
                }
                continue;
            }
            if (stop + 1 == end) {
                out.putField(fieldStart, stop, end);
                reader.pendingCarriageReturn = true;
                fieldStart = end;
                break;
            }
            if (stop[1] != lineFeed) continue;  // a lone CR stays in the field's text
            out.endLine(fieldStart, stop, end);
            fieldStart = lineBegin = stop + lineEnd.size();
        }
        scan = batch.scannedTo;
    }
    if (fieldStart < end) out.putField(fieldStart, end, end);
    out.flush();
    reader.field = out.field;
    reader.lineOpen = lineBegin < end;
}

void finishCatalogue(Catalogue& catalogue, CatalogueReader& reader)
{
    if (catalogue.nameStarts.empty()) clearCatalogue(catalogue);
    if (reader.pendingCarriageReturn) {
        if (reader.field == LineField::Name) catalogue.names.push_back(carriageReturn);
        else if (reader.field == LineField::Definition) catalogue.definitions.push_back(carriageReturn);
        reader.pendingCarriageReturn = false;
    }
    if (reader.lineOpen) {
        catalogue.names.append(lineEnd);
        catalogue.definitions.append(lineEnd);
        countEntry(catalogue, catalogue.names.size(), catalogue.definitions.size());
    }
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
    LineCursor cursor;
    return entryName(catalogue, index, cursor);
}

std::string_view entryDefinition(const Catalogue& catalogue, std::int32_t index)
{
    LineCursor cursor;
    return entryDefinition(catalogue, index, cursor);
}

std::string_view entryName(const Catalogue& catalogue, std::int32_t index, LineCursor& cursor)
{
    return lineOf(catalogue.names, catalogue.nameStarts, catalogue.entryCount, index, cursor);
}

std::string_view entryDefinition(const Catalogue& catalogue, std::int32_t index, LineCursor& cursor)
{
    return lineOf(catalogue.definitions, catalogue.definitionStarts, catalogue.entryCount, index, cursor);
}
