/*
 * Reads a file in one go through a binary stream, without translating line breaks.
 */
#include "data_pipeline/generator/ground/file_text.h"

#include <fstream>
#include <iterator>

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
