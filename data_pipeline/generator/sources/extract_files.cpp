/*
 * Loads a whole file into memory as bytes, trying the plain name first and the gzip copy only when
 * no regular file has that name.
 */
#include "data_pipeline/generator/sources/extract_files.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* compressedSuffix = ".gz";
constexpr int readChunk = 1 << 16;

std::optional<std::string> readPlain(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<std::string> readCompressed(const std::filesystem::path& path)
{
    gzFile file = gzopen(path.string().c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    char buffer[readChunk];
    int read = 0;
    while ((read = gzread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(read));
    // gzread gives 0 at the end of the data and a negative value on an error; text decompressed
    // before an error is discarded so that a partial file is not taken for a whole one.
    const bool failed = read < 0;
    gzclose(file);
    if (failed) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> readExtractFile(const std::string& folderName, const std::string& name)
{
    const std::filesystem::path folder(folderName);
    // A plain file that exists but cannot be opened gives nothing; the compressed copy is not
    // tried then.
    if (std::filesystem::is_regular_file(folder / name)) return readPlain(folder / name);
    if (std::filesystem::is_regular_file(folder / (name + compressedSuffix))) return readCompressed(folder / (name + compressedSuffix));
    return std::nullopt;
}
