/*
 * Tests loading a catalogue from real files on disk. A test writes or removes a data file in a
 * scratch folder, loads a category from there and checks the entries. The folder is named after
 * the process, so the tests of one run share it, and nothing removes it afterwards; each test
 * therefore sets up the file it needs.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "catalogue/catalogue_file.h"

namespace {

// A fresh folder under the system's temporary folder, with a trailing backslash.
std::string makeScratchFolder()
{
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    std::string folder = std::string(base) + "catalogue_file_test_" + std::to_string(GetCurrentProcessId()) + "\\";
    // The result is ignored because the folder already exists from the second call in a process
    // on.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // Share mode 0 keeps others out while the handle is open, so it must be closed before the
    // load.
    CloseHandle(file);
}

bool fileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(CatalogueFile, LoadsTheCategoryFile)
{
    const std::string folder = makeScratchFolder();
    writeFile(folder + "Types.txt", "POINTAPI|x.l,y.l\r\nRECT|Left.l,Top.l,Right.l,Bottom.l");
    Catalogue catalogue;
    loadCatalogue(catalogue, folder, Category::Types);
    EXPECT_EQ(catalogue.entryCount, 2);
    EXPECT_EQ(entryName(catalogue, 1), "RECT");
    EXPECT_EQ(entryDefinition(catalogue, 0), "x.l,y.l");
    EXPECT_EQ(dataFilePath(folder, Category::Types), folder + "Types.txt");
}

TEST(CatalogueFile, LinesLongerThanOneReadBlock)
{
    const std::string folder = makeScratchFolder();
    // 3 * 1,048,576 + 17 = 3,145,745 bytes in one name, with short lines on both sides to show
    // that they are still split correctly.
    const std::string longName(3 * 1024 * 1024 + 17, 'N');
    writeFile(folder + "Constants.txt", "A|1\r\n" + longName + "|v\r\nB|2\r\n");
    Catalogue catalogue;
    loadCatalogue(catalogue, folder, Category::Const);
    ASSERT_EQ(catalogue.entryCount, 3);
    EXPECT_EQ(entryName(catalogue, 1), longName);
    EXPECT_EQ(entryDefinition(catalogue, 2), "2");
}

TEST(CatalogueFile, MissingFileIsCreatedEmpty)
{
    const std::string folder = makeScratchFolder();
    const std::string path = folder + "Apis.txt";
    DeleteFileA(path.c_str());
    Catalogue catalogue;
    // The old entry shows that the load empties the catalogue even when there is no data to read.
    parseCatalogueText(catalogue, "old|entry");
    loadCatalogue(catalogue, folder, Category::Api);
    EXPECT_EQ(catalogue.entryCount, 0);
    EXPECT_EQ(namesText(catalogue), "");
    EXPECT_TRUE(fileExists(path));
}

TEST(CatalogueFile, FileHeldWithoutReadSharingGivesNoEntries)
{
    const std::string folder = makeScratchFolder();
    const std::string path = folder + "Constants.txt";
    writeFile(path, "A|1\r\n");
    HANDLE exclusive = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    Catalogue catalogue;
    parseCatalogueText(catalogue, "old|entry");
    loadCatalogue(catalogue, folder, Category::Const);
    // Closed before the second load, which then finds the file readable and gets its one entry.
    CloseHandle(exclusive);
    EXPECT_EQ(catalogue.entryCount, 0);

    loadCatalogue(catalogue, folder, Category::Const);
    EXPECT_EQ(catalogue.entryCount, 1);
}

}  // namespace
