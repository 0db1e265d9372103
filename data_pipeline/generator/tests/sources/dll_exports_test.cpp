/*
 * Checks the reading of DLL export names, mostly on a small PE image built byte by byte in memory.
 * imageExporting lays out the headers and one section through put16 and put32, and namesOf passes
 * the bytes to the reader. The damage tests start from that good image, cut it or overwrite one
 * field, and compare what is still read with flatScrollBar. The last test reads an installed DLL
 * and is skipped where there is none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "data_pipeline/generator/sources/dll_exports.h"

namespace {

// A minimal 32-bit PE image: DOS header, PE headers, one section that holds the export directory,
// its table of name addresses and the names.
constexpr std::uint32_t peHeaderAt = 0x40;
// The 4-byte signature and the 20-byte file header come first, so this is 0x40 + 24 = 0x58.
constexpr std::uint32_t optionalHeaderAt = peHeaderAt + 4 + 20;
constexpr std::uint32_t optionalHeaderSize = 96 + 16 * 8;
constexpr std::uint32_t sectionHeaderAt = optionalHeaderAt + optionalHeaderSize;
// The one section header ends at 0x138 + 40 = 0x160, so data placed here overlaps no header.
constexpr std::uint32_t sectionDataAt = 0x200;
// Differs from sectionDataAt, so a reader that took an address for a file offset would miss the
// data: address 0x1034 lies at offset 0x234.
constexpr std::uint32_t sectionAddress = 0x1000;
constexpr std::uint32_t exportDirectorySize = 40;
constexpr std::uint32_t nameTableAt = sectionDataAt + exportDirectorySize;

void put16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// Little-endian, low half first: 0x1034 is stored as 34 10 00 00. The string must already reach at
// + 4, as nothing here makes it longer.
void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::string imageExporting(const std::vector<std::string>& names)
{
    // Offsets in data count from the start of the section. For three names the directory and the
    // table take 40 + 12 bytes, so the first name starts at 52.
    std::string data(exportDirectorySize + 4 * names.size(), '\0');
    put32(data, 24, static_cast<std::uint32_t>(names.size()));
    put32(data, 32, sectionAddress + exportDirectorySize);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Has to run before the name is appended, while data.size() is still the offset at which
        // the name will start. The three entries for flatScrollBar become 0x1034, 0x104B and
        // 0x1060.
        put32(data, exportDirectorySize + 4 * i, sectionAddress + static_cast<std::uint32_t>(data.size()));
        data += names[i] + '\0';
    }

    std::string image(sectionDataAt, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    put32(image, 0x3C, peHeaderAt);
    // The explicit length keeps the two NULs. Without it the string would end after "PE", and
    // replacing four bytes by two would shift the rest of the image.
    image.replace(peHeaderAt, 4, std::string("PE\0\0", 4));
    put16(image, peHeaderAt + 4, 0x14c);
    put16(image, peHeaderAt + 4 + 2, 1);
    put16(image, peHeaderAt + 4 + 16, optionalHeaderSize);
    put16(image, optionalHeaderAt, 0x10b);
    put32(image, optionalHeaderAt + 92, 16);
    put32(image, optionalHeaderAt + 96, sectionAddress);
    put32(image, optionalHeaderAt + 100, static_cast<std::uint32_t>(data.size()));
    image.replace(sectionHeaderAt, 6, ".edata");
    // The virtual size and the raw size further down are equal, so the whole section is backed by
    // the file until a test changes one of them.
    put32(image, sectionHeaderAt + 8, static_cast<std::uint32_t>(data.size()));
    put32(image, sectionHeaderAt + 12, sectionAddress);
    put32(image, sectionHeaderAt + 16, static_cast<std::uint32_t>(data.size()));
    put32(image, sectionHeaderAt + 20, sectionDataAt);
    return image + data;
}

// Read from a buffer of exactly the image's size, so that the sanitizer sees any read past it.
std::vector<std::string> namesOf(const std::string& image)
{
    const std::vector<char> exact(image.begin(), image.end());
    return readDllExportNames(std::string_view(exact.data(), exact.size()));
}

const std::vector<std::string> flatScrollBar = {"FlatSB_EnableScrollBar", "FlatSB_GetScrollInfo", "InitializeFlatSB"};

TEST(DllExports, ReadsTheNamesOfTheExportTable)
{
    EXPECT_EQ(namesOf(imageExporting(flatScrollBar)), flatScrollBar);
    EXPECT_TRUE(namesOf(imageExporting({})).empty());
}

TEST(DllExports, ATruncatedImageGivesTheNamesWhollyInsideIt)
{
    const std::string image = imageExporting(flatScrollBar);
    for (std::size_t length = 0; length <= image.size(); ++length) {
        const std::vector<std::string> names = namesOf(image.substr(0, length));
        // The names follow their table, so a cut gives the first few names, the last one whole.
        ASSERT_LE(names.size(), flatScrollBar.size()) << length;
        for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], flatScrollBar[i]) << length;
    }
    // The loop above would also pass for a reader that finds nothing. This pins the count: losing
    // one byte, the last NUL, costs one name and leaves two.
    EXPECT_EQ(namesOf(image.substr(0, image.size() - 1)).size(), flatScrollBar.size() - 1);
}

TEST(DllExports, DamagedHeadersAndTablesAreReadSafely)
{
    // One field of the good image is overwritten: width bytes at offset at get value, and
    // namesRead is the number of names that must survive.
    struct Case {
        const char* what;
        std::size_t at;
        std::size_t width;
        std::uint32_t value;
        std::size_t namesRead;
    };
    const std::uint32_t dataSize = static_cast<std::uint32_t>(imageExporting(flatScrollBar).size() - sectionDataAt);
    // With 113 bytes of data the last name fills offsets 96 to 112, so a virtual size of 108 cuts
    // it and leaves two. A bad address costs its own name and not the later ones: damage to the
    // second entry still gives the first and the third. A count of 0xFFFFFFFF runs on into the
    // text of the names, whose bytes make no address inside the section. A table at 0xFFFFFFFE
    // would wrap past zero in 32-bit sums.
    const Case cases[] = {
        {"not an MZ image", 0, 2, 0x5A4E, 0},
        {"PE header past the end", 0x3C, 4, 0xFFFFFFF0, 0},
        {"another machine", peHeaderAt + 4, 2, 0x8664, 0},
        {"PE32+ optional header", optionalHeaderAt, 2, 0x20b, 0},
        {"optional header too small for its directories", peHeaderAt + 4 + 16, 2, 8, 0},
        {"no data directories", optionalHeaderAt + 92, 4, 0, 0},
        {"export directory outside every section", optionalHeaderAt + 96, 4, 0x9000, 0},
        {"section data past the end", sectionHeaderAt + 20, 4, 0xFFFFFF00, 0},
        {"virtual size ends inside the last name", sectionHeaderAt + 8, 4, dataSize - 5, 2},
        {"section count beyond the headers", peHeaderAt + 4 + 2, 2, 0xFFFF, 3},
        {"more names than the table holds", sectionDataAt + 24, 4, 0xFFFFFFFF, 3},
        {"table of names at the top of the address space", sectionDataAt + 32, 4, 0xFFFFFFFE, 0},
        {"a name's address outside the file", nameTableAt + 4, 4, 0x7FFFFFFF, 2},
        {"a name's address past its section", nameTableAt, 4, sectionAddress + 0x10000, 2},
    };
    for (const Case& c : cases) {
        std::string image = imageExporting(flatScrollBar);
        if (c.width == 2) {
            put16(image, c.at, static_cast<std::uint16_t>(c.value));
        } else {
            put32(image, c.at, c.value);
        }
        EXPECT_EQ(namesOf(image).size(), c.namesRead) << c.what;
    }
}

TEST(DllExports, ANameRunningToTheEndOfTheFileIsLeftOut)
{
    std::string image = imageExporting(flatScrollBar);
    image.pop_back();  // the last name's NUL
    const std::vector<std::string> names = namesOf(image);
    EXPECT_EQ(names, std::vector<std::string>(flatScrollBar.begin(), flatScrollBar.end() - 1));
}

TEST(DllExports, FileNamesOfLibraries)
{
    // ".dll" is added where the name has no extension; one that is there stays.
    EXPECT_EQ(dllFileNameOf("comctl32"), "comctl32.dll");
    EXPECT_EQ(dllFileNameOf("winspool.drv"), "winspool.drv");
    EXPECT_EQ(dllFileNameOf("hhctrl.ocx"), "hhctrl.ocx");
}

// The system DLLs the generator reads, where the build machine has them.
TEST(DllExports, ReadsARealDll)
{
    const std::filesystem::path comctl32 = std::filesystem::path(VIEWER_SYSTEM_DLLS) / "comctl32.dll";
    if (!std::filesystem::is_regular_file(comctl32)) GTEST_SKIP() << comctl32 << " is not installed";
    std::ifstream in(comctl32, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::vector<std::string> names = namesOf(bytes.str());
    // Looks for a few names instead of comparing the whole list, which differs between builds of
    // the DLL.
    for (const char* name : {"InitCommonControlsEx", "FlatSB_EnableScrollBar", "InitializeFlatSB", "ImageList_Create"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

}  // namespace
