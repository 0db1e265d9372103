#pragma once
// Reading a file of the Windows SDK metadata extract (external/windows-sdk-metadata), which keeps a
// large file gzip-compressed under the file's name with ".gz" added.

#include <optional>
#include <string>

// The text of FOLDER/NAME, else of FOLDER/NAME.gz decompressed; nothing when neither reads.
std::optional<std::string> readExtractFile(const std::string& folder, const std::string& name);
