#pragma once
// Wine's export lists: one file in each DLL's folder under dlls/, named for the DLL, one line an export,
// "ORDINAL CONVENTION [FLAGS] NAME(ARGUMENTS) [IMPLEMENTATION]": "@ stdcall AmsiInitialize(wstr ptr)",
// "@ stdcall -private DllGetVersion(ptr)", "@ stdcall MD5Init(ptr) ntdll.MD5Init".

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One export of a function (a line with an argument list); the stubs and the exported variables are none.
struct ExportListEntry {
    std::string convention;              // "stdcall", "cdecl", "varargs", "thiscall"...
    std::string name;                    // as the line writes it
    std::vector<std::string> arguments;  // "long", "ptr", "str", "wstr", "int64", "double"...
    std::string implementation;          // the word after the arguments: "RunSetupCommandA", "ntdll.MD5Init"; empty where none
    bool isPrivate = false;              // -private: for GetProcAddress alone, in no import library
    bool byOrdinalOnly = false;          // -noname
    bool forOtherMachines = false;       // an -arch= that leaves 32-bit x86 out (-arch=win64, -arch=!i386)
};

extern const char* const stdcallConvention;

// The exports of functions in the text of one export list, in order.
std::vector<ExportListEntry> parseExportList(std::string_view exportList);

// The stack bytes that an export's arguments take on 32-bit x86 (long, ptr, str, wstr and float 4,
// int64 and double 8); -1 where one of them is another type (int128, the 16-bit segptr and segstr).
int argumentBytes(const std::vector<std::string>& arguments);

struct WineExportLists {
    bool read = false;  // the folder has a dlls/ folder
    int listsRead = 0;
    // By library, as the catalogue names libraries: the folder's name ("amsi", "winspool.drv").
    std::map<std::string, std::vector<ExportListEntry>> byLibrary;
};

// Whether a file of a DLL's folder is its export list (by the extension Wine gives those files).
bool isExportListFile(const std::filesystem::path& file);
// The file name of a DLL's export list in its folder: "amsi" gives Wine's name of amsi's list.
std::string exportListFileName(const std::string& library);

// The export lists of sourceDir/dlls/*/ (every export list of a DLL's folder, its library that folder).
WineExportLists readWineExportLists(const std::string& sourceDir);
