#pragma once
// The names a 32-bit Windows DLL exports, read from its PE export table: a second witness for a
// function that a header declares and its import library lacks.

#include <string>
#include <string_view>
#include <vector>

// Every name of the export table, in table order (forwarded names included; ordinal-only exports
// have none). Anything that is not a 32-bit PE image gives nothing; a damaged table gives the names
// that lie wholly inside the file.
std::vector<std::string> readDllExportNames(std::string_view imageBytes);

// The file a library name stands for in a folder of DLLs: "comctl32" is comctl32.dll,
// "winspool.drv" keeps its extension.
std::string dllFileNameOf(const std::string& library);
