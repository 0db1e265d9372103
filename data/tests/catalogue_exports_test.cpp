// Loads every library named in Apis.txt and looks every entry up by name and alias, the way a
// program declaring it would; prints how many Wine's DLLs resolve.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "catalogue/catalogue.h"
#include "common/fields.h"

namespace {

constexpr int minimumPercentComplete = 97;
constexpr int minimumPercentUser32 = 88;
// Of the entries of the libraries that Wine has: the catalogue describes a newer Windows than the
// Wine the tests run on, and a library Wine lacks altogether (chakra, msajapi, webservices) says
// nothing of the names and aliases.
constexpr int minimumPercentOfWinesLibraries = 85;

// Exports of a library complete in Wine that Wine gives by ordinal alone (DPA_LoadStream and its
// kin, -noname in Wine's export list of comctl32) or not at all, and newer import libraries by name.
constexpr const char* notByNameInWine[] = {"DPA_LoadStream", "DPA_SaveStream", "DPA_Merge", "DSA_Sort", "ImageList_ReadEx"};

struct LibraryTally {
    int entries = 0;
    int resolved = 0;
    bool loaded = false;
};

TEST(CatalogueExports, EveryEntryResolvesByNameAndAlias)
{
    std::ifstream in("Apis.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Catalogue catalogue;
    parseCatalogueText(catalogue, text.str());
    ASSERT_GT(catalogue.entryCount, 0);

    std::map<std::string, LibraryTally> tallies;
    std::map<std::string, HMODULE> modules;
    std::set<std::string> resolvedNames;
    int resolved = 0;
    for (std::int32_t i = 0; i < catalogue.entryCount; ++i) {
        const std::string_view definition = entryDefinition(catalogue, i);
        const std::string library(fieldOf(definition, ',', 1));
        const std::string exportName = std::string(entryName(catalogue, i)) + std::string(fieldOf(definition, ',', 2));
        auto module = modules.find(library);
        if (module == modules.end()) {
            // A name without an extension is a DLL; the loader adds ".dll" itself.
            module = modules.emplace(library, LoadLibraryA(library.c_str())).first;
        }
        LibraryTally& tally = tallies[library];
        tally.loaded = module->second != nullptr;
        const bool byNameInWine = std::find(std::begin(notByNameInWine), std::end(notByNameInWine), exportName) == std::end(notByNameInWine);
        if (byNameInWine) ++tally.entries;
        if (module->second && GetProcAddress(module->second, exportName.c_str())) {
            if (byNameInWine) ++tally.resolved;
            ++resolved;
            resolvedNames.emplace(entryName(catalogue, i));
        }
    }

    int loadedLibraries = 0;
    int entriesOfWinesLibraries = 0;
    for (const auto& [library, tally] : tallies) {
        loadedLibraries += tally.loaded ? 1 : 0;
        entriesOfWinesLibraries += tally.loaded ? tally.entries : 0;
        std::printf("  %-24s %5d of %5d%s\n", library.c_str(), tally.resolved, tally.entries, tally.loaded ? "" : "  (not in Wine)");
    }
    std::printf("Resolved in Wine: %d of %d entries (%d of the libraries that load); %d of %zu libraries load\n", resolved,
                catalogue.entryCount, entriesOfWinesLibraries, loadedLibraries, tallies.size());

    // Wine lacks many newer and driver-side exports, but these libraries are complete in it: a
    // name or an alias the DLL does not export shows up there first.
    for (const char* complete : {"oleaut32", "winmm", "comctl32"}) {
        const LibraryTally& tally = tallies[complete];
        EXPECT_GT(tally.entries, 0) << complete;
        EXPECT_GE(tally.resolved * 100, tally.entries * minimumPercentComplete) << complete;
    }
    EXPECT_GE(tallies["user32"].resolved * 100, tallies["user32"].entries * minimumPercentUser32);
    EXPECT_GE(resolved * 100, entriesOfWinesLibraries * minimumPercentOfWinesLibraries);
    for (const char* name : {"MessageBox", "CreateWindowEx", "GetWindowText", "Sleep", "GetTickCount", "BitBlt", "RegOpenKeyEx",
                             "ShellExecute", "PlaySound", "GetOpenFileName", "OpenPrinter", "K32GetModuleBaseName", "RtlMoveMemory",
                             "InterlockedIncrement", "EnumProcesses", "IsThemeActive", "SendMessageW", "OpenThreadToken", "glBegin",
                             // proven by the DLL's export table, not by an import library
                             "InitializeFlatSB", "UninitializeFlatSB", "FlatSB_EnableScrollBar", "FlatSB_SetScrollInfo",
                             "GdipCreateEffect", "GdipDrawImageFX",
                             // declared by Wine's headers only
                             "NtReadVirtualMemory", "NtSuspendThread", "LdrGetProcedureAddress", "ImageList_GetImageRect",
                             "mciExecute", "DrawCaptionTemp", "DrawCaptionTempW", "D3DKMTOpenAdapterFromHdc",
                             "AllocateAndGetTcpTableFromStack", "SymFromInlineContext"}) {
        EXPECT_TRUE(resolvedNames.count(name)) << name;
    }
}

}  // namespace
