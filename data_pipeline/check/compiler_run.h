#pragma once
// Running the cross compiler on one unit: its exit status and everything it printed.

#include <filesystem>
#include <string>
#include <vector>

struct CompilerRun {
    int exitCode = -1;  // -1: it could not be started or did not exit normally
    std::string output;  // standard output and error together
};

// Runs program with arguments in folder, with the C locale so that messages read the same
// everywhere; outputFile keeps what it printed.
CompilerRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder, const std::filesystem::path& outputFile);

std::string readWholeFile(const std::filesystem::path& path);
bool writeWholeFile(const std::filesystem::path& path, const std::string& text);
