#include "catalogue/catalogue_file.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "common/file_handle.h"

namespace {

constexpr DWORD readBlockSize = 1 << 16;
constexpr std::size_t lineEndSize = 2;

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

    DWORD blockSize = readBlockSize;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.handle, &size) && size.QuadPart > 0 && size.QuadPart < 0x7fffffff) {
        // Neither text can outgrow the file by more than the CR-LF of a last line that has none, nor
        // can there be more lines than CR-LF pairs and one, so nothing is regrown and copied while
        // reading; pages never written cost no memory.
        const auto most = static_cast<std::size_t>(size.QuadPart) + lineEndSize;
        catalogue.names.reserve(most);
        catalogue.definitions.reserve(most);
        const std::size_t mostStarts = most / lineEndSize / lineStartStride + 1;
        catalogue.nameStarts.reserve(mostStarts);
        catalogue.definitionStarts.reserve(mostStarts);
        // A small file needs no large buffer; one byte more lets the read that finds the end be short.
        blockSize = static_cast<DWORD>(std::min<LONGLONG>(readBlockSize, size.QuadPart + 1));
    }

    // Left unfilled: every byte of it that is read has been written by ReadFile first.
    const std::unique_ptr<char[]> block(new char[blockSize]);
    CatalogueReader reader;
    DWORD bytesRead = 0;
    while (ReadFile(file.handle, block.get(), blockSize, &bytesRead, nullptr) && bytesRead > 0) {
        appendCatalogueBytes(catalogue, reader, std::string_view(block.get(), bytesRead));
    }
    finishCatalogue(catalogue, reader);
}
