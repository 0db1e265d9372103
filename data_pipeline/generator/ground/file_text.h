#pragma once
// A file's bytes as one text.

#include <filesystem>
#include <string>

// The whole file, byte for byte; empty when it cannot be read.
std::string fileText(const std::filesystem::path& path);
