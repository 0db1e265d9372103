// Writes Apis.txt, Types.txt and Constants.txt from the MinGW-w64 headers, each function checked
// against the decorated names of the import libraries (or, where those lack it, the export table of
// its header's DLL among the system DLLs).
//   catalogue_generator --include DIR --libraries DIR --resource-dir DIR --out DIR [--summary FILE]
//                       [--system-dlls DIR]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include "tools/catalogue_generator/api_functions.h"
#include "tools/catalogue_generator/dll_exports.h"
#include "tools/catalogue_generator/macro_constants.h"
#include "tools/catalogue_generator/macro_functions.h"
#include "tools/catalogue_generator/parse_unit.h"
#include "tools/catalogue_generator/struct_types.h"

namespace {

// Beside the data files: which header defines each constant and type, for the compiler check.
constexpr const char* originsFileName = "catalogue_origins.txt";

struct Options {
    std::string includeDir;
    std::string librariesDir;
    std::string resourceDir;
    std::string outDir;
    std::string summaryPath;
    std::string systemDllsDir;
};

// The declarations of one group of headers that parse together.
struct UnitJob {
    std::vector<std::string> headers;
    std::set<std::string> accepted;
    std::vector<MacroDefinition> macros;
    std::vector<FunctionMacro> functionMacros;
    std::map<std::string, FunctionCandidate> functions;
    std::map<std::string, TypeCandidate> types;
    std::map<std::string, MacroValue> values;
};

void runInParallel(std::size_t count, const std::function<void(std::size_t)>& task)
{
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::min<std::size_t>(threads, count); ++t) {
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) task(i);
        });
    }
    for (std::thread& worker : workers) worker.join();
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ExportIndex readExports(const std::string& librariesDir, int& libraryCount)
{
    std::vector<std::string> archives;
    for (const auto& entry : std::filesystem::directory_iterator(librariesDir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("lib", 0) == 0 && entry.path().extension() == ".a") archives.push_back(name);
    }
    ExportIndex index;
    libraryCount = 0;
    for (const std::string& archive : libraryPriorityOrder(archives)) {
        std::vector<ImportedFunction> functions = readImportLibrary(readFile(std::filesystem::path(librariesDir) / archive));
        functions.erase(std::remove_if(functions.begin(), functions.end(),
                                       [&](const ImportedFunction& f) { return !isSystemLibrary(archive, f.dllName); }),
                        functions.end());
        if (!functions.empty()) ++libraryCount;
        addExports(index, functions);
    }
    return index;
}

// The export tables of the DLLs in the folder, each read when first asked for.
struct SystemDlls {
    std::string folder;
    std::map<std::string, std::optional<std::set<std::string>>> namesOfLibrary;
};

const std::set<std::string>* exportNamesOf(SystemDlls& dlls, const std::string& library)
{
    auto [known, added] = dlls.namesOfLibrary.try_emplace(library);
    if (added) {
        const std::filesystem::path file = std::filesystem::path(dlls.folder) / dllFileNameOf(library);
        if (std::filesystem::is_regular_file(file)) {
            const std::vector<std::string> names = readDllExportNames(readFile(file));
            known->second.emplace(names.begin(), names.end());
        }
    }
    return known->second ? &*known->second : nullptr;
}

void evaluateJob(const ParseSettings& settings, UnitJob& job)
{
    ParsedUnit parsed = parseUnit(settings, job.headers, evaluationText(job.macros), false);
    if (parsed.unit) {
        collectFunctions(parsed, job.accepted, settings.includeDir, job.functions);
        collectTypes(parsed, withoutDriverKit(job.accepted), settings.includeDir, job.types);
        job.values = evaluateMacros(parsed);
    }
    disposeUnit(parsed);
}

// A planning parse: which of the headers parse cleanly together, and their macros (of a single
// header even when it has errors, for the case that it never parses cleanly).
UnitJob planUnit(const ParseSettings& settings, const std::vector<std::string>& headers, std::vector<std::string>& failed)
{
    UnitJob job;
    ParsedUnit parsed = parseUnit(settings, headers, "", true);
    for (const std::string& header : headers) {
        if (parsed.unit && !parsed.headersWithErrors.count(header)) {
            job.headers.push_back(header);
            job.accepted.insert(header);
        } else {
            failed.push_back(header);
        }
    }
    const std::set<std::string> all(headers.begin(), headers.end());
    if (parsed.unit) {
        const std::set<std::string>& macroHeaders = headers.size() == 1 ? all : job.accepted;
        job.macros = collectMacros(parsed, withoutDriverKit(macroHeaders), settings.includeDir);
        job.functionMacros = collectFunctionMacros(parsed, macroHeaders, settings.includeDir);
    }
    disposeUnit(parsed);
    return job;
}

// The units the headers parse in, evaluated. Most headers parse together; the others are tried
// alone, and those that parse alone are packed into further units. Headers that fail even alone
// give what the parser recovered; parsedWithErrors counts them.
std::vector<UnitJob> parseInUnits(const ParseSettings& settings, const std::vector<std::string>& headers,
                                  std::size_t& parsedWithErrors)
{
    if (headers.empty()) return {};
    std::vector<std::string> troubled;
    std::vector<UnitJob> jobs;
    jobs.push_back(planUnit(settings, headers, troubled));
    // The unit of all headers stays whole, so that its evaluation sees the same declarations.
    jobs.front().headers = headers;

    std::vector<UnitJob> singles(troubled.size());
    std::vector<std::vector<std::string>> singleFailures(troubled.size());
    runInParallel(troubled.size() + 1, [&](std::size_t i) {
        if (i == troubled.size()) {
            evaluateJob(settings, jobs.front());
        } else {
            singles[i] = planUnit(settings, {troubled[i]}, singleFailures[i]);
        }
    });

    std::vector<std::string> pending;
    std::vector<UnitJob> failing;
    for (std::size_t i = 0; i < troubled.size(); ++i) {
        if (singleFailures[i].empty()) {
            pending.push_back(troubled[i]);
            continue;
        }
        UnitJob job = std::move(singles[i]);
        job.headers = {troubled[i]};
        job.accepted = {troubled[i]};
        failing.push_back(std::move(job));
    }
    const std::size_t firstPacked = jobs.size();
    while (!pending.empty()) {
        std::vector<std::string> clashing;
        UnitJob job = planUnit(settings, pending, clashing);
        if (job.headers.empty()) break;
        jobs.push_back(std::move(job));
        pending = std::move(clashing);
    }
    for (const std::string& header : pending) {
        UnitJob job = std::move(singles[static_cast<std::size_t>(std::find(troubled.begin(), troubled.end(), header) - troubled.begin())]);
        jobs.push_back(std::move(job));
    }
    parsedWithErrors += failing.size();
    for (UnitJob& job : failing) jobs.push_back(std::move(job));
    runInParallel(jobs.size() - firstPacked, [&](std::size_t i) { evaluateJob(settings, jobs[firstPacked + i]); });
    return jobs;
}

void printCounts(std::ostream& out, const char* title, const LeftOutCounts& counts)
{
    out << title << "\n";
    for (const auto& [reason, count] : counts) out << "  " << count << "  " << reason << "\n";
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--include") options.includeDir = value;
        else if (key == "--libraries") options.librariesDir = value;
        else if (key == "--resource-dir") options.resourceDir = value;
        else if (key == "--out") options.outDir = value;
        else if (key == "--summary") options.summaryPath = value;
        else if (key == "--system-dlls") options.systemDllsDir = value;
        else return false;
    }
    return !options.includeDir.empty() && !options.librariesDir.empty() && !options.resourceDir.empty() && !options.outDir.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << "usage: catalogue_generator --include DIR --libraries DIR --resource-dir DIR --out DIR [--summary FILE]"
                     " [--system-dlls DIR]\n";
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const ParseSettings settings{options.includeDir, options.resourceDir};

    int libraryCount = 0;
    const ExportIndex exports = readExports(options.librariesDir, libraryCount);

    // The driver kit's headers redefine macros of the others: in units of their own they cannot
    // change what a constant of the others evaluates to.
    std::vector<std::string> headers = topLevelHeaders(options.includeDir);
    std::vector<std::string> driverKit;
    std::copy_if(headers.begin(), headers.end(), std::back_inserter(driverKit), isDriverKitHeader);
    headers.erase(std::remove_if(headers.begin(), headers.end(), isDriverKitHeader), headers.end());
    std::size_t parsedWithErrors = 0;
    std::vector<UnitJob> jobs = parseInUnits(settings, headers, parsedWithErrors);
    for (UnitJob& job : parseInUnits(settings, driverKit, parsedWithErrors)) jobs.push_back(std::move(job));

    std::map<std::string, FunctionCandidate> functions;
    std::map<std::string, TypeCandidate> types;
    std::vector<std::vector<MacroDefinition>> macrosPerUnit;
    std::vector<std::map<std::string, MacroValue>> valuesPerUnit;
    std::vector<MacroDefinition> objectMacros;
    std::vector<FunctionMacro> functionMacros;
    for (UnitJob& job : jobs) {
        for (auto& [name, candidate] : job.functions) functions.emplace(name, std::move(candidate));
        for (auto& [name, candidate] : job.types) types.emplace(name, std::move(candidate));
        objectMacros.insert(objectMacros.end(), job.macros.begin(), job.macros.end());
        functionMacros.insert(functionMacros.end(), job.functionMacros.begin(), job.functionMacros.end());
        macrosPerUnit.push_back(std::move(job.macros));
        valuesPerUnit.push_back(std::move(job.values));
    }
    addMacroFunctions(functionMacros, objectMacros, exports, functions);

    SystemDlls systemDlls{options.systemDllsDir, {}};
    const bool haveSystemDlls = !options.systemDllsDir.empty() && std::filesystem::is_directory(options.systemDllsDir);
    DllExportLookup dllLookup;
    if (haveSystemDlls) dllLookup = [&](const std::string& library) { return exportNamesOf(systemDlls, library); };
    ApiResult apis = verifyFunctions(functions, exports, dllLookup);
    TypesResult typeResult = checkTypes(types);
    ConstantsResult constants = constantLines(macrosPerUnit, valuesPerUnit);
    const int apiRepeats = sortAndKeepFirst(apis.lines);
    const int typeRepeats = sortAndKeepFirst(typeResult.lines);
    const int constantRepeats = sortAndKeepFirst(constants.lines);
    if (apiRepeats) countLeftOut(apis.leftOut, "repeated name");
    if (typeRepeats) countLeftOut(typeResult.leftOut, "repeated name");
    if (constantRepeats) countLeftOut(constants.leftOut, "repeated name");

    std::filesystem::create_directories(options.outDir);
    const std::filesystem::path out(options.outDir);
    if (!writeDataFile((out / "Apis.txt").string(), apis.lines) || !writeDataFile((out / "Types.txt").string(), typeResult.lines) ||
        !writeDataFile((out / "Constants.txt").string(), constants.lines) ||
        !writeOriginsFile((out / originsFileName).string(), constants.lines, typeResult.lines)) {
        std::cerr << "catalogue_generator: cannot write the data files into " << options.outDir << "\n";
        return 1;
    }

    std::ostringstream summary;
    summary << "Catalogue: " << apis.lines.size() << " functions from " << apis.functionsPerLibrary.size() << " libraries, "
            << typeResult.lines.size() << " types, " << constants.lines.size() << " constants\n";
    summary << "Headers: " << headers.size() + driverKit.size() << " top-level, in " << jobs.size() << " units ("
            << parsedWithErrors << " headers parsed alone with errors); " << libraryCount
            << " system import libraries read\n";
    summary << "Functions per library:\n";
    for (const auto& [library, count] : apis.functionsPerLibrary) summary << "  " << count << "  " << library << "\n";
    printCounts(summary, "Functions beyond plain stdcall prototypes:", apis.added);
    summary << "Library of a function: " << libraryChoiceText() << "\n";
    if (haveSystemDlls) {
        int confirmed = 0;
        for (const auto& [library, count] : apis.confirmedByDllPerLibrary) confirmed += count;
        const auto tablesRead = std::count_if(systemDlls.namesOfLibrary.begin(), systemDlls.namesOfLibrary.end(),
                                              [](const auto& library) { return library.second.has_value(); });
        summary << "System DLLs (" << options.systemDllsDir << ", " << tablesRead << " export tables read): a stdcall prototype "
                << "that no import library names is kept when its header's DLL exports it; " << headerLibraryText() << "\n";
        summary << "  " << confirmed << " confirmed by the DLL's export table, not by an import library";
        const char* separator = ": ";
        for (const auto& [library, count] : apis.confirmedByDllPerLibrary) {
            summary << separator << library << " " << count;
            separator = ", ";
        }
        summary << "\n";
    } else {
        summary << "System DLLs: " << (options.systemDllsDir.empty() ? std::string("none given") : options.systemDllsDir + " not found")
                << "; only the import libraries prove functions\n";
    }
    printCounts(summary, "Functions left out:", apis.leftOut);
    printCounts(summary, "Types left out:", typeResult.leftOut);
    printCounts(summary, "Constants left out:", constants.leftOut);
    summary << "Time: "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s\n";
    std::cout << summary.str();
    if (!options.summaryPath.empty()) std::ofstream(options.summaryPath, std::ios::binary) << summary.str();
    return 0;
}
