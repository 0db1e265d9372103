#include "tests/app/benchmarks/benchmark_data.h"

#include <cstdio>
#include <cstring>

#include "catalogue/catalogue.h"

std::optional<std::string> dataFolderOfArguments(int argc, char** argv)
{
    if (argc == 1) return builtAppFolder();
    if (argc == 3 && std::strcmp(argv[1], dataFolderOption) == 0) {
        std::string folder = windowsPathOf(argv[2]);
        if (folder.back() != '\\') folder += '\\';
        return folder;
    }
    std::printf("usage: %s [%s DIR]  (DIR holds the data files; default: the build's application folder)\n",
                argv[0], dataFolderOption);
    return std::nullopt;
}

bool copyDataFilesIn(const AppFolder& app, const std::string& dataFolder)
{
    for (int category = 0; category < categoryCount; ++category) {
        const char* name = dataFileName(static_cast<Category>(category));
        const std::string source = dataFolder + name;
        if (!CopyFileA(source.c_str(), pathIn(app, name).c_str(), FALSE)) {
            std::printf("no data file %s\n", source.c_str());
            return false;
        }
    }
    return true;
}

DataFileSize dataFileSizeIn(const AppFolder& app, const char* name)
{
    DataFileSize size;
    const std::optional<std::string> text = readFileIn(app, name);
    if (!text) return size;
    Catalogue catalogue;
    parseCatalogueText(catalogue, *text);
    size.entries = catalogue.entryCount;
    size.bytes = text->size();
    return size;
}

std::string dataFilesDescription(const AppFolder& app)
{
    std::string description;
    for (int category = 0; category < categoryCount; ++category) {
        const char* name = dataFileName(static_cast<Category>(category));
        const DataFileSize size = dataFileSizeIn(app, name);
        if (!description.empty()) description += "; ";
        description += std::string(name) + " " + std::to_string(size.entries) + " entries, " +
                       std::to_string(size.bytes) + " bytes";
    }
    return description;
}
