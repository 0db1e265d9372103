// Holds the generated Constants.txt and Types.txt against the cross compiler that builds the
// program. Prints every difference and a summary; exits with 1 on any difference.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <chrono>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data_pipeline/check/catalogue_check.h"
#include "data_pipeline/check/compiler_run.h"

namespace {

// These are the statuses besides 0. Status 1 means the check ran and found a difference; status 2
// means it did not run, because an option was wrong or lacked its value, a required folder was not
// named, or an input file was not there.
constexpr int exitDifferent = 1;
constexpr int exitUsage = 2;
constexpr const char* defaultCompiler = VIEWER_CROSS_C_COMPILER;
constexpr const char* defaultCplusplusCompiler = VIEWER_CROSS_CXX_COMPILER;
constexpr const char* originsFileName = "catalogue_origins.txt";

// The two compiler macros are joined to their neighbours by literal concatenation, so the build
// has to define each as a quoted string.
const char* const usage =
    "usage: catalogue_check --data FOLDER --work FOLDER [--origins FILE] [--compiler CC] [--cplusplus-compiler CXX]\n"
    "                       [--mingw-include FOLDER] [--cplusplus-include FOLDER[:FOLDER...]] [--wine-include FOLDER]\n"
    "                       [--include FOLDER]... [--jobs N]\n"
    "                       [--no-precompiled-header]\n"
    "                       [--report FILE] [--unreached FILE]\n"
    "  --data     the folder with Constants.txt, Types.txt and catalogue_origins.txt\n"
    "  --work     where the units, the compiler's listings and messages are kept\n"
    "  --compiler the C compiler of the 32-bit Windows build (default " VIEWER_CROSS_C_COMPILER ")\n"
    "  --cplusplus-compiler its C++ compiler, for the C++ layouts (default " VIEWER_CROSS_CXX_COMPILER ")\n"
    "  --mingw-include the MinGW-w64 headers the catalogue describes, searched in place of the compiler's own\n"
    "  --cplusplus-include the C++ standard library's folders, searched first in the C++ units in place of the\n"
    "             C++ compiler's own\n"
    "  --wine-include Wine's include folder (windows/, msvcrt/), for the entries taken from Wine's headers\n"
    "  --include  a folder searched before the compiler's own headers\n"
    "  --jobs     compilers run at once (default: the number of processors)\n"
    "  --report   also write the differences and the summary to this file\n"
    "  --unreached write every entry the check could not reach, with the reason, to this file\n";

// The folders of a search path ("a:b"), empty parts left out.
std::vector<std::string> searchPathFolders(const std::string& path)
{
    std::vector<std::string> folders;
    std::istringstream parts(path);
    // getline hands back an empty part for a leading or doubled colon: "a::b" is read as "a", ""
    // and "b", and the middle one is dropped, leaving two folders in the order given.
    for (std::string folder; std::getline(parts, folder, ':');) {
        if (!folder.empty()) folders.push_back(folder);
    }
    return folders;
}

}  // namespace

// Options are read first, then the inputs are tested for existence, read, and handed with the
// settings to checkCatalogue; the report it returns is turned into text at the end. Nothing is
// created on disk until the options and the inputs have been accepted.
int main(int argc, char** argv)
{
    std::filesystem::path dataFolder;
    std::filesystem::path originsFile;
    std::filesystem::path reportFile;
    std::filesystem::path unreachedFile;
    CheckSettings settings;
    settings.compiler = defaultCompiler;
    settings.cplusplusCompiler = defaultCplusplusCompiler;
    // hardware_concurrency may return 0 when the number is not known, hence the lower bound of one
    // job.
    settings.jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // An option that needs a value but stands last matches none of the branches below and ends
        // in the usage text, so argv[++i] stays inside the argument list.
        const bool hasValue = i + 1 < argc;
        // This is the one option without a value, so it is matched before hasValue matters. For
        // --jobs, atoi gives 0 for text that is no number, and the maximum turns that and negative
        // numbers into 1.
        if (option == "--no-precompiled-header") settings.precompiledHeader = false;
        else if (option == "--data" && hasValue) dataFolder = argv[++i];
        else if (option == "--work" && hasValue) settings.workFolder = argv[++i];
        else if (option == "--origins" && hasValue) originsFile = argv[++i];
        else if (option == "--compiler" && hasValue) settings.compiler = argv[++i];
        else if (option == "--cplusplus-compiler" && hasValue) settings.cplusplusCompiler = argv[++i];
        else if (option == "--mingw-include" && hasValue) settings.mingwIncludeDir = argv[++i];
        else if (option == "--cplusplus-include" && hasValue) settings.cplusplusIncludeDirs = searchPathFolders(argv[++i]);
        else if (option == "--wine-include" && hasValue) settings.wineIncludeDir = argv[++i];
        else if (option == "--include" && hasValue) settings.includeFolders.emplace_back(argv[++i]);
        else if (option == "--jobs" && hasValue) settings.jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else if (option == "--report" && hasValue) reportFile = argv[++i];
        else if (option == "--unreached" && hasValue) unreachedFile = argv[++i];
        else {
            std::cerr << usage;
            return exitUsage;
        }
    }
    if (dataFolder.empty() || settings.workFolder.empty()) {
        std::cerr << usage;
        return exitUsage;
    }
    // The default is filled in after the loop because it depends on --data, which may come after
    // other options on the command line.
    if (originsFile.empty()) originsFile = dataFolder / originsFileName;
    // A missing input is reported by its path here, before the work folder is made and before any
    // compiler is started.
    for (const std::filesystem::path& input : {dataFolder / "Constants.txt", dataFolder / "Types.txt", originsFile}) {
        if (!std::filesystem::is_regular_file(input)) {
            std::cerr << "catalogue_check: " << input.string() << " not found\n";
            return exitUsage;
        }
    }
    const CatalogueInputs inputs = readCatalogueInputs(readWholeFile(dataFolder / "Constants.txt"),
                                                       readWholeFile(dataFolder / "Types.txt"), readWholeFile(originsFile));
    std::filesystem::create_directories(settings.workFolder);
    const auto started = std::chrono::steady_clock::now();
    const CheckReport report = checkCatalogue(inputs, settings);
    // The cast cuts off the fraction, so a check of 59.9 seconds is shown as 59. Reading the
    // inputs is not part of the time.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();

    // The text is built once so that the console and the --report file get the same lines: one for
    // each difference, then the summary, then the jobs and the time.
    std::string text;
    for (const CatalogueDifference& difference : report.differences) text += differenceLine(difference) + "\n";
    text += summaryText(report);
    text += "compiler jobs: " + std::to_string(settings.jobs) + ", " + std::to_string(seconds) + " s\n";
    std::cout << text;
    if (!reportFile.empty()) writeWholeFile(reportFile, text);
    if (!unreachedFile.empty()) {
        std::string lines;
        for (const UnreachedEntry& entry : report.unreachedEntries) lines += unreachedLine(entry) + "\n";
        writeWholeFile(unreachedFile, lines);
    }
    // Entries that could not be reached do not change the status by themselves; it depends on the
    // list of differences alone.
    return report.differences.empty() ? 0 : exitDifferent;
}
