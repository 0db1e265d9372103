#pragma once
// The extract of the Windows SDK metadata (external/windows-sdk-metadata, written by
// tools/extract-sdk-metadata.py): its functions, each with the DLL, stack bytes and parameters the
// metadata gives them.

#include <cstdint>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/parameter_records.h"

// One 32-bit stack slot of a parameter: its name is the parameter's name followed by suffix.
struct SdkSlot {
    std::string suffix;  // "", "_lo", "_x"
    std::string code;    // "l", "SINGLE", "DOUBLE"
};

struct SdkParameter {
    std::string name;      // as the metadata names it; "param0"... where the SDK names none
    std::string typeText;  // "HWND", "OPENFILENAMEA*", "const WCHAR*"
    std::vector<SdkSlot> slots;
};

struct SdkFunction {
    std::string name;
    std::string library;  // the catalogue's name of the DLL the metadata imports it from
    std::string api;      // the metadata's namespace: "Networking.WinInet"
    std::int32_t byteCount = 0;
    std::vector<SdkParameter> parameters;
};

// The extract's file of functions (read with readExtractFile, plain or .gz).
extern const char* const sdkFunctionsFileName;

// The functions of one functions.txt text, in its order; a line that does not read is skipped and counted.
std::vector<SdkFunction> parseSdkFunctions(const std::string& text, int& unreadLines);

// The functions' parameter names and types as a source for the naming pass, by function name.
SourceDefinitions sdkSourceDefinitions(const std::vector<SdkFunction>& functions);
