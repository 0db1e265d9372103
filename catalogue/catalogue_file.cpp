#include "catalogue/catalogue_file.h"

#include <windows.h>

#include <vector>

#include "common/file_handle.h"

namespace {

constexpr DWORD readBlockSize = 1 << 20;

}  // namespace

std::string dataFilePath(const std::string& programFolder, Category category)
{
    return programFolder + dataFileName(category);
}

void loadCatalogue(Catalogue& catalogue, const std::string& programFolder, Category category)
{
    clearCatalogue(catalogue);
    const std::string path = dataFilePath(programFolder, category);
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.handle == INVALID_HANDLE_VALUE) return;

    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.handle, &size) && size.QuadPart > 0 && size.QuadPart < 0x7fffffff) {
        // Roughly what the two texts will take; avoids regrowing them while reading.
        catalogue.names.reserve(static_cast<std::size_t>(size.QuadPart / 2));
        catalogue.definitions.reserve(static_cast<std::size_t>(size.QuadPart));
    }

    std::vector<char> block(readBlockSize);
    CatalogueReader reader;
    DWORD bytesRead = 0;
    while (ReadFile(file.handle, block.data(), readBlockSize, &bytesRead, nullptr) && bytesRead > 0) {
        appendCatalogueBytes(catalogue, reader, std::string_view(block.data(), bytesRead));
    }
    finishCatalogue(catalogue, reader);
}
