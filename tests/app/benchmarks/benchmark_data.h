#pragma once
// The data files the start-up and category switch benchmarks give the viewer: the build's
// application folder's, or those of a folder named on the command line (--data DIR, a Unix or a
// Windows path), so that one benchmark build measures older and newer data files side by side.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/driver/driver.h"

constexpr char dataFolderOption[] = "--data";

// The folder as a Windows path with a trailing backslash; nullopt (with the usage printed) when
// the arguments are not "--data DIR" or none.
std::optional<std::string> dataFolderOfArguments(int argc, char** argv);

// Copies the three data files of dataFolder into the app folder; false, with the file named,
// when one cannot be copied.
bool copyDataFilesIn(const AppFolder& app, const std::string& dataFolder);

struct DataFileSize {
    std::int32_t entries = 0;  // as the viewer's loader counts them
    std::size_t bytes = 0;
};

DataFileSize dataFileSizeIn(const AppFolder& app, const char* name);
// "Constants.txt 83185 entries, 2575689 bytes; Types.txt ..." for the three data files.
std::string dataFilesDescription(const AppFolder& app);
