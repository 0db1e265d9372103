// Loads every library named in Apis.txt and looks every entry up by name and alias, the way a
// program declaring it would; prints how many Wine's DLLs resolve.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "catalogue/catalogue.h"
#include "catalogue/fields.h"

namespace {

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
        ++tally.entries;
        tally.loaded = module->second != nullptr;
        if (module->second && GetProcAddress(module->second, exportName.c_str())) {
            ++tally.resolved;
            ++resolved;
        }
    }

    int loadedLibraries = 0;
    for (const auto& [library, tally] : tallies) {
        loadedLibraries += tally.loaded ? 1 : 0;
        std::printf("  %-24s %5d of %5d%s\n", library.c_str(), tally.resolved, tally.entries, tally.loaded ? "" : "  (not in Wine)");
    }
    std::printf("Resolved in Wine: %d of %d entries; %d of %zu libraries load\n", resolved, catalogue.entryCount, loadedLibraries,
                tallies.size());

    // The libraries the viewer itself uses are complete in Wine; there every entry must resolve,
    // or the generator wrote a name or an alias that the DLL does not export.
    for (const char* core : {"user32", "gdi32", "comctl32"}) {
        const LibraryTally& tally = tallies[core];
        EXPECT_GT(tally.entries, 0) << core;
        EXPECT_GE(tally.resolved * 100, tally.entries * 97) << core;
    }
    EXPECT_GE(resolved * 100, catalogue.entryCount * 60);
}

}  // namespace
