/*
 * Walks a PE image held in memory from the DOS header through the COFF and optional headers, then
 * loads the section table and follows the export directory to its name strings. Header positions
 * are file offsets, but the export directory, the name table and the strings are given as relative
 * virtual addresses, which bytesAt translates through the sections; the section list must
 * therefore be filled before the first export lookup. Numeric reads past the end yield 0, so a
 * truncated file leads to an empty or shorter list.
 */
#include "data_pipeline/generator/sources/dll_exports.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::string_view dosSignature = "MZ";
constexpr std::size_t peOffsetField = 0x3C;
constexpr std::string_view peSignature{"PE\0\0", 4};
constexpr std::uint16_t machineI386 = 0x14c;
constexpr std::size_t coffHeaderSize = 20;
constexpr std::size_t sectionCountField = 2;
constexpr std::size_t optionalHeaderSizeField = 16;
constexpr std::uint16_t pe32Magic = 0x10b;
// Offsets within the PE32 optional header; the 64-bit form places these fields elsewhere, so the
// magic must be checked before they are used.
constexpr std::size_t directoryCountField = 92;
constexpr std::size_t directoriesField = 96;
constexpr std::size_t directoryEntrySize = 8;
constexpr std::uint32_t exportDirectoryIndex = 0;

constexpr std::size_t sectionHeaderSize = 40;
constexpr std::size_t sectionVirtualSizeField = 8;
constexpr std::size_t sectionAddressField = 12;
constexpr std::size_t sectionRawSizeField = 16;
constexpr std::size_t sectionRawPointerField = 20;

constexpr std::size_t exportNameCountField = 24;
constexpr std::size_t exportNamesField = 32;
constexpr std::size_t exportDirectorySize = 40;
constexpr std::size_t nameEntrySize = 4;

// Reads past the end give nothing: every caller checks fits() first or accepts a 0.
bool fits(std::string_view bytes, std::uint64_t at, std::uint64_t size) { return at <= bytes.size() && size <= bytes.size() - at; }

std::uint32_t readLittleEndian(std::string_view bytes, std::uint64_t at, std::size_t size)
{
    if (!fits(bytes, at, size)) return 0;
    std::uint32_t value = 0;
    // Starts at the highest byte and shifts left, so the bytes 4C 01 give 0x014C. The cast to
    // unsigned char keeps bytes from 0x80 up from sign-extending over the higher bits.
    for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(at) + i]);
    return value;
}

std::uint16_t read16(std::string_view bytes, std::uint64_t at) { return static_cast<std::uint16_t>(readLittleEndian(bytes, at, 2)); }
std::uint32_t read32(std::string_view bytes, std::uint64_t at) { return readLittleEndian(bytes, at, 4); }

struct Section {
    std::uint32_t address = 0;
    std::uint32_t mappedSize = 0;  // the part of the section that the file holds
    std::uint32_t rawPointer = 0;
};

// The file bytes at a relative virtual address, up to the end of its section's data in the file;
// empty when no section's file data holds it.
std::string_view bytesAt(std::string_view image, const std::vector<Section>& sections, std::uint32_t rva)
{
    for (const Section& section : sections) {
        // The subtraction runs only once rva is known not to lie below the section, so it cannot
        // wrap. With address 0x2000, mappedSize 0x300 and rawPointer 0x800, rva 0x2010 maps to
        // file offset 0x810 and the view ends at 0xB00.
        if (rva < section.address || rva - section.address >= section.mappedSize) continue;
        const std::uint64_t at = static_cast<std::uint64_t>(section.rawPointer) + (rva - section.address);
        const std::uint64_t end = static_cast<std::uint64_t>(section.rawPointer) + section.mappedSize;
        if (at >= image.size()) return {};
        return image.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(std::min<std::uint64_t>(end, image.size()) - at));
    }
    return {};
}

}  // namespace

std::vector<std::string> readDllExportNames(std::string_view image)
{
    std::vector<std::string> names;
    if (image.substr(0, dosSignature.size()) != dosSignature) return names;
    // A file too short for this field reads as offset 0, where the next check finds MZ and not the
    // PE signature.
    const std::uint64_t pe = read32(image, peOffsetField);
    if (!fits(image, pe, peSignature.size() + coffHeaderSize) || image.substr(static_cast<std::size_t>(pe), peSignature.size()) != peSignature) {
        return names;
    }
    const std::uint64_t coff = pe + peSignature.size();
    if (read16(image, coff) != machineI386) return names;
    const std::uint16_t sectionCount = read16(image, coff + sectionCountField);
    const std::uint16_t optionalSize = read16(image, coff + optionalHeaderSizeField);
    const std::uint64_t optional = coff + coffHeaderSize;
    if (optionalSize < directoriesField || !fits(image, optional, optionalSize) || read16(image, optional) != pe32Magic) return names;
    const std::uint32_t directoryCount = read32(image, optional + directoryCountField);
    const std::uint64_t exportEntry = optional + directoriesField + exportDirectoryIndex * directoryEntrySize;
    // Both the directory count and the declared header size must cover the export entry, otherwise
    // the bytes there belong to the section table.
    if (directoryCount <= exportDirectoryIndex || exportEntry + directoryEntrySize > optional + optionalSize) return names;
    const std::uint32_t exportRva = read32(image, exportEntry);

    std::vector<Section> sections;
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        // The section table follows the optional header at its declared size, not at a fixed
        // distance.
        const std::uint64_t header = optional + optionalSize + static_cast<std::uint64_t>(i) * sectionHeaderSize;
        if (!fits(image, header, sectionHeaderSize)) break;
        Section section;
        section.address = read32(image, header + sectionAddressField);
        const std::uint32_t virtualSize = read32(image, header + sectionVirtualSizeField);
        const std::uint32_t rawSize = read32(image, header + sectionRawSizeField);
        // Past its virtual size a section's file data is padding, not part of the image.
        section.mappedSize = virtualSize != 0 && virtualSize < rawSize ? virtualSize : rawSize;
        section.rawPointer = read32(image, header + sectionRawPointerField);
        sections.push_back(section);
    }

    const std::string_view directory = bytesAt(image, sections, exportRva);
    // A DLL without exports has address 0 here, which normally lies below its sections and so
    // gives an empty view.
    if (directory.size() < exportDirectorySize) return names;
    const std::uint32_t nameCount = read32(directory, exportNameCountField);
    const std::uint32_t namesRva = read32(directory, exportNamesField);
    for (std::uint32_t i = 0; i < nameCount; ++i) {
        // Computed in 64 bits so that a damaged table address shows up as too large instead of
        // wrapping to a low one.
        const std::uint64_t entryRva = namesRva + static_cast<std::uint64_t>(i) * nameEntrySize;
        if (entryRva > UINT32_MAX) break;
        const std::string_view entry = bytesAt(image, sections, static_cast<std::uint32_t>(entryRva));
        // The table itself runs out of the file: no later entry can be read either.
        if (entry.size() < nameEntrySize) break;
        const std::string_view text = bytesAt(image, sections, read32(entry, 0));
        const std::size_t end = text.find('\0');
        // A name with no NUL before its section's data ends is dropped, as is an empty one; the
        // loop goes on because later entries can still be whole.
        if (end == std::string_view::npos || end == 0) continue;
        names.emplace_back(text.substr(0, end));
    }
    return names;
}

std::string dllFileNameOf(const std::string& library)
{
    return library.find('.') == std::string::npos ? library + ".dll" : library;
}
