/*
 * Sorts catalogue entries, drops repeated names and writes them as the data file and as the
 * origins file. The writers output lines in the order given and do not sort, so sortAndKeepFirst
 * has to run beforehand where the order matters. Both build their whole text in memory and then
 * write it in one go, replacing what the file held.
 */
#include "data_pipeline/generator/output/data_file_writer.h"

#include <algorithm>
#include <fstream>

#include "common/ascii_upper.h"

namespace {

// The viewer compares names by upper-casing a to z only; the files sort the same way.
bool caselessLess(const std::string& a, const std::string& b)
{
    // Upper-casing both sides decides where characters such as the underscore sort: it lies after
    // the capitals but before the small letters, so lower-casing would give another order.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return asciiUpper(x) < asciiUpper(y); });
}

}  // namespace

const char* sourceFieldText(EntrySource source)
{
    switch (source) {
    case EntrySource::MinGW: return "";
    case EntrySource::Wine: return "wine";
    case EntrySource::MinGWCplusplus: return "c++";
    case EntrySource::Metadata: return "metadata";
    }
    // A value that none of the cases names also gets the empty text, and so no source field.
    return "";
}

int sortAndKeepFirst(std::vector<DataLine>& lines)
{
    // Stable: of several lines with one name the first one produced stays first.
    std::stable_sort(lines.begin(), lines.end(), [](const DataLine& a, const DataLine& b) {
        // Exact order decides between spellings, so equal names end up side by side, as
        // std::unique needs. From Rect, RECT, Rect come RECT, Rect, Rect; one Rect is dropped, the
        // result is 1, and both spellings remain.
        if (caselessLess(a.name, b.name)) return true;
        if (caselessLess(b.name, a.name)) return false;
        return a.name < b.name;
    });
    const auto end = std::unique(lines.begin(), lines.end(), [](const DataLine& a, const DataLine& b) { return a.name == b.name; });
    // Taken before the erase, which invalidates the iterator.
    const int dropped = static_cast<int>(lines.end() - end);
    lines.erase(end, lines.end());
    return dropped;
}

std::string dataFileText(const std::vector<DataLine>& lines)
{
    std::string text;
    for (const DataLine& line : lines) text += line.name + "|" + line.definition + "\r\n";
    return text;
}

bool writeDataFile(const std::string& path, const std::vector<DataLine>& lines)
{
    // Binary mode keeps the CR-LF pairs as they are; in text mode Windows would turn each LF into
    // another CR-LF.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string text = dataFileText(lines);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

bool writeOriginsFile(const std::string& path, const std::vector<DataLine>& definitions, const std::vector<DataLine>& constants,
                      const std::vector<DataLine>& types)
{
    std::string text;
    // These lines come first because they describe what is defined ahead of the entries that
    // follow. They end in a bare LF, unlike those of the data file.
    for (const DataLine& line : definitions) text += "define|" + line.name + "|" + line.definition + "\n";
    for (const DataLine& line : constants) {
        const std::string source = sourceFieldText(line.source);
        // The GUID flag is tested before the enumerator flag, so it wins where both are set. An
        // empty source adds neither a field nor its separator.
        text += (line.isGuid ? "guid|" : line.isEnumerator ? "enum|" : "const|") + line.name + "|" + line.origin + (source.empty() ? "" : "|" + source) + "\n";
    }
    for (const DataLine& line : types) {
        const std::string source = sourceFieldText(line.source);
        text += "type|" + line.name + "|" + line.origin + "|" + line.designators;
        // The array field is written even when empty if a source follows, so that the source stays
        // the sixth field: type|NAME|HEADERS|DESIGNATORS||wine.
        if (!line.unspecifiedArray.empty() || !source.empty()) text += "|" + line.unspecifiedArray;
        text += (source.empty() ? "" : "|" + source) + "\n";
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}
