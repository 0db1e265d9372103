#pragma once
// The functions an import library lets a program call: read from the archive's COFF members.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ImportedFunction {
    std::string symbol;      // the decorated linker name, e.g. "_Sleep@4"
    std::string exportName;  // the name the DLL exports it under; empty when imported by ordinal only
    std::string dllName;     // as the import names it, e.g. "KERNEL32.dll"
};

// Every function (not data) imported through the archive, in member order. A DATA import whose
// name carries a stdcall byte count counts as a function: the import library only marks it DATA
// (InterlockedIncrement) so that it does not clash with the compiler's intrinsic of that name. Members that are not
// import descriptions (ordinary code objects) contribute nothing; a damaged archive gives what
// could be read before the damage.
std::vector<ImportedFunction> readImportLibrary(std::string_view archiveBytes);

// The byte count of a stdcall name ("_Sleep@4" gives 4); -1 when the name carries none.
std::int32_t stdcallByteCount(std::string_view symbol);
// The C name inside a decorated symbol: "_Sleep@4" and "_printf" give "Sleep" and "printf".
std::string_view undecoratedName(std::string_view symbol);

// The library name users write for a DLL: lower case, ".dll" dropped, other extensions kept.
std::string libraryNameOf(const std::string& dllName);
// Whether the import library serves user-mode programs: no C runtime, API-set stub or driver.
bool isSystemLibrary(const std::string& archiveName, const std::string& dllName);
