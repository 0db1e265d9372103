// Writes Apis.txt, Types.txt and Constants.txt from the MinGW-w64 headers, each function checked
// against the decorated names of the import libraries (or, where those lack it, the export table of
// its header's DLL among the system DLLs). Wine's headers (--second-include) add the functions
// that no MinGW-w64 header declares.
//   catalogue_generator --include DIR --libraries DIR --resource-dir DIR --out DIR [--summary FILE]
//                       [--system-dlls DIR] [--second-include DIR]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "tools/catalogue_generator/case_collisions.h"
#include "tools/catalogue_generator/cplusplus_units.h"
#include "tools/catalogue_generator/dll_exports.h"
#include "tools/catalogue_generator/header_units.h"
#include "tools/catalogue_generator/second_header_set.h"
#include "tools/catalogue_generator/unit_definitions.h"

namespace {

// Beside the data files: which header defines each constant and type, for the compiler check.
constexpr const char* originsFileName = "catalogue_origins.txt";
// Reason text for names met in units that failed to parse and found in no usable one. main passes
// the same text for macros, enumerators and types, so the three lists of the summary word it
// alike.
constexpr const char* unparsedHeaderReason = "only in headers that do not parse after windows.h";
constexpr const char* caseReason = "name differs from a kept one in letter case only";

// An empty string means the option was not given. parseOptions insists on the first four; the last
// three are optional, and main tests them for emptiness or passes them on as they are.
struct Options {
    std::string includeDir;
    std::string librariesDir;
    std::string resourceDir;
    std::string outDir;
    std::string summaryPath;
    std::string systemDllsDir;
    std::string secondIncludeDir;
};

// Opened in binary mode so that archives and DLLs arrive byte for byte. A file that cannot be
// opened gives an empty string, the same result as an empty file, so a caller that must tell the
// two apart has to check beforehand, as exportNamesOf does.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Builds the index in two passes: the archive names are collected first, then read in the order
// libraryPriorityOrder gives. libraryCount is an output and is reset here, so its earlier value
// does not matter.
ExportIndex readExports(const std::string& librariesDir, int& libraryCount)
{
    std::vector<std::string> archives;
    for (const auto& entry : std::filesystem::directory_iterator(librariesDir)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 is a prefix test: "libuser32.a" passes and "user32.a" does not.
        // extension() looks at the last dot alone, so "libfoo.dll.a" passes too.
        if (entry.is_regular_file() && name.rfind("lib", 0) == 0 && entry.path().extension() == ".a") archives.push_back(name);
    }
    ExportIndex index;
    libraryCount = 0;
    // directory_iterator yields names in no defined order. Going through libraryPriorityOrder
    // keeps the order in which functions reach addExports independent of the file system.
    for (const std::string& archive : libraryPriorityOrder(archives)) {
        std::vector<ImportedFunction> functions = readImportLibrary(readFile(std::filesystem::path(librariesDir) / archive));
        // The filter works on single functions, by the DLL each one names, so an archive can keep
        // some of its functions and lose others. remove_if merely moves the kept ones to the
        // front; erase then cuts off the tail.
        functions.erase(std::remove_if(functions.begin(), functions.end(),
                                       [&](const ImportedFunction& f) { return !isSystemLibrary(archive, f.dllName); }),
                        functions.end());
        // Counted after the filter: an archive left with no function of a system library does not
        // add to the "system import libraries read" figure of the summary.
        if (!functions.empty()) ++libraryCount;
        addExports(index, functions);
    }
    return index;
}

// The export tables of the DLLs in the folder, each read when first asked for.
struct SystemDlls {
    std::string folder;
    // Three states per library: no key means it has not been asked for, a key with an empty
    // optional means it was asked for and has no file in the folder, and a key with a set holds
    // the names read, possibly none.
    std::map<std::string, std::optional<std::set<std::string>>> namesOfLibrary;
};

// Returns null when the library's DLL is not in the folder. Otherwise the pointer leads into the
// map's own node, which std::map leaves in place when other libraries are added, so it stays valid
// as long as dlls does and the entry is neither erased nor reassigned.
const std::set<std::string>* exportNamesOf(SystemDlls& dlls, const std::string& library)
{
    // try_emplace stores an empty optional for a new key and reports added as true. On a second
    // request added is false, so the file system is not asked again, even for a DLL that was not
    // found the first time.
    auto [known, added] = dlls.namesOfLibrary.try_emplace(library);
    if (added) {
        const std::filesystem::path file = std::filesystem::path(dlls.folder) / dllFileNameOf(library);
        if (std::filesystem::is_regular_file(file)) {
            const std::vector<std::string> names = readDllExportNames(readFile(file));
            // Builds the set in place, which drops duplicates. A DLL with no names still gets a
            // set here, so the caller receives a pointer to an empty set and not null.
            known->second.emplace(names.begin(), names.end());
        }
    }
    return known->second ? &*known->second : nullptr;
}

void printCounts(std::ostream& out, const char* title, const LeftOutCounts& counts)
{
    out << title << "\n";
    for (const auto& [reason, count] : counts) out << "  " << count << "  " << reason << "\n";
}

// Writes one line per name with its definitions in stored order, the chosen one first. A constant
// X that is 1 in a.h and an enumerator of 2 in b.h prints as "  X: a.h 1; b.h 2 (enumerator);".
void printSeveral(std::ostream& out, const char* title, const std::vector<SeveralDefinitions>& several)
{
    out << title << " " << several.size() << "\n";
    for (const SeveralDefinitions& entry : several) {
        out << "  " << entry.name << ":";
        for (const Definition& definition : entry.definitions) {
            out << " " << definition.header << " " << definition.value << (definition.isEnumerator ? " (enumerator)" : "") << ";";
        }
        out << "\n";
    }
}

void printCaseChoices(std::ostream& out, const char* title, const CaseCollisions& collisions)
{
    out << title << " " << collisions.choices.size() << "\n";
    for (const CaseChoice& choice : collisions.choices) {
        out << "  " << choice.kept << ": " << choice.dropped;
        if (!choice.alsoListedAs.empty()) out << " (also listed as " << choice.alsoListedAs << ")";
        out << "\n";
    }
}

// The types listed under a macro that renames them, those that are not (why) and the macros that
// their header #undefs.
void printRenames(std::ostream& out, const PlainNames& plainNames, const std::set<std::string>& listed,
                  const std::map<std::string, std::string>& whyNotListed)
{
    std::vector<std::string> added;
    std::vector<std::string> notAdded;
    for (const auto& [name, type] : plainNames.renamed) {
        // listed holds the types that made it into the final lines, so a rename dropped later for
        // its letter case falls into the second list. There whyNotListed supplies the reason, with
        // "left out" standing in when it has none for the name.
        if (listed.count(name)) {
            added.push_back(name);
        } else {
            const auto why = whyNotListed.find(name);
            notAdded.push_back(name + " (" + type + "): " + (why == whyNotListed.end() ? "left out" : why->second));
        }
    }
    out << "Types under a macro that renames them (one name defined as another, directly or through such macros; the "
           "layout of the type it names in the ANSI view): "
        << added.size() << " added:";
    for (const std::string& name : added) out << " " << name;
    out << "\n" << notAdded.size() << " not listed:\n";
    for (const std::string& line : notAdded) out << "  " << line << "\n";
    out << "Macros of one name that their header #undefs as well (set anew for each declaration, no rename): "
        << plainNames.workingMacros.size() << ":";
    for (const std::string& name : plainNames.workingMacros) out << " " << name;
    out << "\n";
}

// Each name left out for its letter case counts, and each type left out for naming one.
void countCaseDrops(const CaseCollisions& collisions, LeftOutCounts& leftOut)
{
    // The choices share one reason, so the loop needs just their number. The types of the second
    // loop carry reasons of their own, which is why those are passed through.
    for (std::size_t i = 0; i < collisions.choices.size(); ++i) countLeftOut(leftOut, caseReason);
    for (const auto& [name, reason] : collisions.typesLeftOut) countLeftOut(leftOut, reason);
}

// Reads the arguments as pairs of key and value. An unknown key returns false at once, a repeated
// key overwrites the earlier value, and the return value also tells whether the four required
// folders were given; whether they exist is not checked here.
bool parseOptions(int argc, char** argv, Options& options)
{
    // i + 1 < argc guarantees that argv[i + 1] is a value. With "--include DIR --out", argc is 4:
    // i = 1 reads the first pair, then i = 3 fails the test because 4 < 4 is false, and outDir
    // stays empty, which the final check rejects.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--include") options.includeDir = value;
        else if (key == "--libraries") options.librariesDir = value;
        else if (key == "--resource-dir") options.resourceDir = value;
        else if (key == "--out") options.outDir = value;
        else if (key == "--summary") options.summaryPath = value;
        else if (key == "--system-dlls") options.systemDllsDir = value;
        else if (key == "--second-include") options.secondIncludeDir = value;
        else return false;
    }
    return !options.includeDir.empty() && !options.librariesDir.empty() && !options.resourceDir.empty() && !options.outDir.empty();
}

}  // namespace

// Runs in stages that depend on their order: parse the headers, merge what the units declare,
// verify functions and check types and constants, add the second header set, drop names that
// collide, write the data files, then report. Returns 2 for wrong arguments, 1 when a data file
// cannot be written and 0 otherwise.
int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << "usage: catalogue_generator --include DIR --libraries DIR --resource-dir DIR --out DIR [--summary FILE]"
                     " [--system-dlls DIR] [--second-include DIR]\n";
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    ParseSettings settings{options.includeDir, options.resourceDir, ""};
    // The version is determined through settings that hold no definitions yet, and the definitions
    // are then derived from that version. Both must be done before runUnits, which parses with
    // these settings.
    const WindowsVersion windowsVersion = newestWindowsVersion(settings);
    settings.definitions = unitDefinitions(windowsVersion);
    std::vector<DataLine> definitionLines;
    // These lines go to writeOriginsFile alone, as its "define|NAME|VALUE" lines. They have no
    // origin because no header supplies them.
    for (const UnitDefinition& definition : settings.definitions) definitionLines.push_back({definition.name, definition.value, ""});

    int libraryCount = 0;
    const ExportIndex exports = readExports(options.librariesDir, libraryCount);

    // Wine's headers are parsed beside MinGW-w64's: nothing of their units depends on the first set.
    const std::optional<SecondHeaderFolders> secondFolders = secondHeaderFolders(options.secondIncludeDir);
    // A default-constructed future is not valid(), and that is how the later stage knows that no
    // second header set was started.
    std::future<SecondSetUnits> secondUnits;
    if (secondFolders) {
        const std::string secondPrecompiledPath =
            (std::filesystem::temp_directory_path() / ("catalogue_second_windows_" + std::to_string(getpid()) + ".pch")).string();
        // launch::async makes the parse run on a thread of its own while this one handles the
        // first set. std::async copies its arguments, so the thread holds no reference to options
        // or the folders. The process id in the file name keeps simultaneous runs apart, and the
        // differing prefixes keep the precompiled files of one run apart.
        secondUnits = std::async(std::launch::async, parseSecondHeaderSet, *secondFolders, options.resourceDir, secondPrecompiledPath);
    }

    const std::vector<std::string> headers = topLevelHeaders(options.includeDir);
    const std::string precompiledPath =
        (std::filesystem::temp_directory_path() / ("catalogue_windows_" + std::to_string(getpid()) + ".pch")).string();
    std::vector<UnitJob> jobs = runUnits(settings, headers, precompiledPath);
    const std::set<std::string> topLevel = parsingHeaders(jobs);

    std::map<std::string, FunctionCandidate> functions;
    std::vector<MacroDefinition> objectMacros;
    std::vector<FunctionMacro> functionMacros;
    std::map<std::string, std::vector<std::string>> headersWithErrors;  // by the kind of their first error
    std::set<std::string> unreachedMacros;
    std::set<std::string> unreachedEnumerators;
    std::set<std::string> unreachedTypes;
    for (UnitJob& job : jobs) {
        // Functions are taken from failing units as well. emplace keeps the entry already present,
        // so for a name declared in several units the earliest job wins. The candidates in
        // job.functions are to be treated as moved from after this loop, even where the name was
        // already known.
        for (auto& [name, candidate] : job.functions) functions.emplace(name, std::move(candidate));
        // Macros are copied, not moved, because jobs is handed on to later steps such as
        // constantsOfUnits.
        objectMacros.insert(objectMacros.end(), job.macros.begin(), job.macros.end());
        functionMacros.insert(functionMacros.end(), job.functionMacros.begin(), job.functionMacros.end());
        // From here on the loop deals with failing units alone: it notes the header under its
        // error and collects names that may turn out to be defined nowhere else. Macros with an
        // empty body are passed over, having no value that could be listed.
        if (job.clean) continue;
        headersWithErrors[job.error].push_back(job.header);
        for (const MacroDefinition& macro : job.macros) {
            if (!macro.body.empty()) unreachedMacros.insert(macro.name);
        }
        for (const EnumeratorDefinition& enumerator : job.enumerators) unreachedEnumerators.insert(enumerator.name);
        for (const auto& [name, candidate] : job.types) unreachedTypes.insert(name);
    }
    // The functions map passes through this step, readCplusplusUnits and addCplusplusFunctions
    // before verifyFunctions sees it. This step needs the macros of all units, so it has to wait
    // until the loop above is finished.
    addMacroFunctions(functionMacros, objectMacros, exports, functions);
    const std::string cplusplusPrecompiledPath =
        (std::filesystem::temp_directory_path() / ("catalogue_windows_cplusplus_" + std::to_string(getpid()) + ".pch")).string();
    const CplusplusDeclarations cplusplusDeclarations = readCplusplusUnits(settings, jobs, functions, cplusplusPrecompiledPath);
    const CplusplusFunctions cplusplusFunctions = addCplusplusFunctions(cplusplusDeclarations, exports, functions);
    std::vector<SeveralDefinitions> severalTypes;
    std::map<std::string, TypeCandidate> types = chosenTypes(jobs, topLevel, severalTypes);
    // Works on the types chosen just above and must run before checkTypes, so that the plain names
    // are checked along with the rest.
    const PlainNames plainNames = addPlainNameTypes(jobs, topLevel, types);
    const std::vector<UnitConstants> constantUnits = constantsOfUnits(jobs);

    SystemDlls systemDlls{options.systemDllsDir, {}};
    const bool haveSystemDlls = !options.systemDllsDir.empty() && std::filesystem::is_directory(options.systemDllsDir);
    DllExportLookup dllLookup;
    // The lambda holds systemDlls by reference, so that object must outlive dllLookup. Both header
    // sets share its cache, which has no lock: the background parse is not given this lookup, and
    // the second set's report receives it on this thread.
    if (haveSystemDlls) dllLookup = [&](const std::string& library) { return exportNamesOf(systemDlls, library); };
    ApiResult apis = verifyFunctions(functions, exports, dllLookup);
    TypesResult typeResult = checkTypes(types);
    ConstantsResult constants = constantLines(constantUnits, topLevel);
    std::set<std::string> reachedMacros;
    for (const UnitConstants& unit : constantUnits) {
        for (const MacroDefinition& macro : unit.macros) reachedMacros.insert(macro.name);
    }
    // A macro is counted when no unit in constantUnits has it: one found in a failing a.h and also
    // in such a unit for b.h is skipped. Because unreachedMacros is a set, a macro found in five
    // failing headers counts once.
    for (const std::string& name : unreachedMacros) {
        if (!reachedMacros.count(name)) countLeftOut(constants.leftOut, unparsedHeaderReason);
    }
    // Taken before the letter case step shortens constants.lines. An enumerator dropped there is
    // still in this set, so it is not counted here as belonging to an unparsed header as well.
    std::set<std::string> listedConstants;
    for (const DataLine& line : constants.lines) listedConstants.insert(line.name);
    for (const std::string& name : unreachedEnumerators) {
        if (!listedConstants.count(name)) countLeftOut(constants.enumeratorsLeftOut, unparsedHeaderReason);
    }
    for (const std::string& name : unreachedTypes) {
        if (!types.count(name)) countLeftOut(typeResult.leftOut, unparsedHeaderReason);
    }
    std::optional<SecondSetReport> second;
    if (secondUnits.valid()) {
        // Hands over pointers to the first set's results, not copies, so these objects must stay
        // in place while the report is made. It is built before any function is added or any name
        // dropped, so the second set is compared with the full lists.
        const FirstSetResults first{declaredFunctionNames(functions, functionMacros, objectMacros), &exports, dllLookup,
                                    &constants.lines, &typeResult.lines, &types};
        // get() waits for the background parse, rethrows an exception that escaped it, and may be
        // called once; the future is not valid() afterwards.
        SecondSetUnits units = secondUnits.get();
        second = secondSetReport(options.secondIncludeDir, units, first);
        const ApiResult& added = second->functions.apis;
        apis.lines.insert(apis.lines.end(), added.lines.begin(), added.lines.end());
        // operator[] creates a missing library with a count of 0, so one that has functions from
        // the second set alone is added to the tally, and a shared one gets the sum.
        for (const auto& [library, count] : added.functionsPerLibrary) apis.functionsPerLibrary[library] += count;
    }
    // Runs after the second set's functions were appended, so that collisions between the two sets
    // are found too. Types have a function of their own because a member of a kept type may name a
    // dropped one and has to be mended, or its type left out.
    const CaseCollisions apiCase = keepOnePerCaselessName(apis.lines);
    const CaseCollisions typeCase = keepOneTypePerCaselessName(typeResult.lines);
    const CaseCollisions constantCase = keepOnePerCaselessName(constants.lines);
    countCaseDrops(apiCase, apis.leftOut);
    countCaseDrops(typeCase, typeResult.leftOut);
    countCaseDrops(constantCase, constants.leftOut);
    const int apiRepeats = sortAndKeepFirst(apis.lines);
    const int typeRepeats = sortAndKeepFirst(typeResult.lines);
    const int constantRepeats = sortAndKeepFirst(constants.lines);
    if (apiRepeats) countLeftOut(apis.leftOut, "repeated name");
    if (typeRepeats) countLeftOut(typeResult.leftOut, "repeated name");
    if (constantRepeats) countLeftOut(constants.leftOut, "repeated name");

    std::filesystem::create_directories(options.outDir);
    const std::filesystem::path out(options.outDir);
    // The || chain stops at the first failure, so files written before it stay in the folder while
    // the later ones are not attempted.
    if (!writeDataFile((out / "Apis.txt").string(), apis.lines) || !writeDataFile((out / "Types.txt").string(), typeResult.lines) ||
        !writeDataFile((out / "Constants.txt").string(), constants.lines) ||
        !writeOriginsFile((out / originsFileName).string(), definitionLines, constants.lines, typeResult.lines)) {
        std::cerr << "catalogue_generator: cannot write the data files into " << options.outDir << "\n";
        return 1;
    }

    // Counted on the final lines, so that the number fits the constants total printed beside it.
    const auto enumeratorCount =
        std::count_if(constants.lines.begin(), constants.lines.end(), [](const DataLine& line) { return line.isEnumerator; });
    std::ostringstream summary;
    summary << "Catalogue: " << apis.lines.size() << " functions from " << apis.functionsPerLibrary.size() << " libraries, "
            << typeResult.lines.size() << " types, " << constants.lines.size() << " constants (" << enumeratorCount
            << " of them enumerators)\n";
    std::size_t unitsWithErrors = 0;
    for (const auto& [kind, failing] : headersWithErrors) unitsWithErrors += failing.size();
    summary << "Headers: " << headers.size() << " top-level, each in a unit of its own after windows.h; " << unitsWithErrors
            << " do not parse and give functions only; " << libraryCount << " system import libraries read\n";
    summary << "Windows version the catalogue describes (defined in every unit): " << windowsVersionText(windowsVersion, settings.definitions)
            << "\n";
    summary << "Defined in every unit before windows.h, as a program defines them to include a header:";
    for (const UnitDefinition& definition : settings.definitions) {
        if (!isVersionDefinition(definition)) summary << " " << definition.name << (definition.value.empty() ? "" : "=" + definition.value);
    }
    summary << "\n";
    summary << "Headers not read (not 32-bit Windows):";
    for (const std::string& header : headersNotRead(options.includeDir)) summary << " " << header;
    summary << "\n";
    summary << "Headers that do not parse after windows.h, by their first error:\n";
    for (const auto& [kind, failing] : headersWithErrors) {
        summary << "  " << failing.size() << "  " << kind << ":";
        for (const std::string& header : failing) summary << " " << header;
        summary << "\n";
    }
    summary << "Functions per library:\n";
    for (const auto& [library, count] : apis.functionsPerLibrary) summary << "  " << count << "  " << library << "\n";
    printCounts(summary, "Functions beyond plain stdcall prototypes:", apis.added);
    summary << "Library of a function: " << libraryChoiceText() << "\n";
    if (haveSystemDlls) {
        int confirmed = 0;
        for (const auto& [library, count] : apis.confirmedByDllPerLibrary) confirmed += count;
        // An entry without a value was asked for but had no file, so it is not a table read: ten
        // libraries asked for and eight DLLs found give 8.
        const auto tablesRead = std::count_if(systemDlls.namesOfLibrary.begin(), systemDlls.namesOfLibrary.end(),
                                              [](const auto& library) { return library.second.has_value(); });
        summary << "System DLLs (" << options.systemDllsDir << ", " << tablesRead << " export tables read): a stdcall prototype "
                << "that no import library names is kept when its header's DLL exports it; " << headerLibraryText() << "\n";
        summary << "  " << confirmed << " confirmed by the DLL's export table, not by an import library";
        // The first library is preceded by a colon and the later ones by a comma, as in ": user32
        // 5, gdi32 7". When no function was confirmed this way, the sentence ends without a
        // dangling colon.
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
    summary << cplusplusSummary(cplusplusDeclarations, cplusplusFunctions);
    printCounts(summary, "Functions left out:", apis.leftOut);
    std::vector<std::string> withUnspecifiedArray;
    for (const DataLine& line : typeResult.lines) {
        if (!line.unspecifiedArray.empty()) withUnspecifiedArray.push_back(line.name);
    }
    summary << "Types whose array of unspecified size (T name[], or T name[0] ending the structure) is one element, as the "
               "Windows SDK declares it, their size C's or where that element ends: " << withUnspecifiedArray.size() << ":";
    for (const std::string& name : withUnspecifiedArray) summary << " " << name;
    summary << "\n";
    printCounts(summary, "Types left out:", typeResult.leftOut);
    printCounts(summary, "Constants left out (macros):", constants.leftOut);
    printCounts(summary, "Enumerators left out:", constants.enumeratorsLeftOut);
    summary << "Several definitions of a name: " << definitionRuleText() << ".\n";
    printSeveral(summary, "Constants defined differently by several headers (chosen first):", constants.several);
    printSeveral(summary, "Types defined differently by several headers (chosen first):", severalTypes);
    summary << secondSetSummary(second, options.secondIncludeDir);
    // Built from the lines left after the case step, so it says what Types.txt really contains.
    // The types map would not do, as it still has names that were left out.
    std::set<std::string> listedTypes;
    for (const DataLine& line : typeResult.lines) listedTypes.insert(line.name);
    std::map<std::string, std::string> whyNotListed = typeResult.leftOutReasonOf;
    // emplace does not replace an existing reason, so the order sets the precedence: the reason
    // from checkTypes first, then the letter case, then the reason of a type left out for what its
    // member named.
    for (const CaseChoice& choice : typeCase.choices) whyNotListed.emplace(choice.dropped, "left out for its letter case, " + choice.kept + " kept");
    for (const auto& [name, reason] : typeCase.typesLeftOut) whyNotListed.emplace(name, reason);
    const std::vector<AnsiWidePair> pairs = ansiWidePairs(plainNames, types, listedTypes, whyNotListed);
    std::vector<std::string> addedPlain;
    for (const auto& [plain, ansi] : plainNames.ansiFormOf) {
        if (listedTypes.count(plain)) addedPlain.push_back(plain);
    }
    summary << "Types under the plain name of their A and W forms where the header makes it a macro (the A form's "
               "layout, as the ANSI view resolves it): "
            << addedPlain.size() << " added:";
    for (const std::string& plain : addedPlain) summary << " " << plain;
    summary << "\n";
    // An empty missingReason marks a pair that is listed. count_if returns a signed number, hence
    // the cast before it is taken from the unsigned size: 40 pairs with 3 reasons print as 37
    // listed and 3 not.
    const auto withoutEntry = std::count_if(pairs.begin(), pairs.end(), [](const AnsiWidePair& p) { return !p.missingReason.empty(); });
    summary << "A and W pairs of structures whose header defines the plain name: " << pairs.size() << ", "
            << pairs.size() - static_cast<std::size_t>(withoutEntry) << " listed under it, " << withoutEntry << " not:\n";
    for (const AnsiWidePair& pair : pairs) {
        if (!pair.missingReason.empty()) summary << "  " << pair.plain << " (" << pair.ansi << ", " << pair.wide << "): " << pair.missingReason << "\n";
    }
    printSeveral(summary, "Plain names and renames that headers resolve to different types (chosen first):", plainNames.several);
    printRenames(summary, plainNames, listedTypes, whyNotListed);
    summary << "Letter case: " << caseRuleText() << ".\n";
    printCaseChoices(summary, "Functions left out for their letter case (kept: left out):", apiCase);
    printCaseChoices(summary, "Constants left out for their letter case (kept: left out):", constantCase);
    printCaseChoices(summary, "Types left out for their letter case (kept: left out):", typeCase);
    summary << "Types whose member named a type left out for its letter case: " << typeCase.typesMended.size() << " mended ("
            << typeCase.membersRenamed << " members as another name of the same structure, " << typeCase.membersInPlace
            << " written out in place), " << typeCase.typesLeftOut.size() << " left out";
    const char* separator = ": ";
    for (const std::string& name : typeCase.typesMended) {
        summary << separator << name;
        separator = " ";
    }
    summary << "\n";
    for (const auto& [name, reason] : typeCase.typesLeftOut) summary << "  " << name << ": " << reason << "\n";
    summary << "Time: "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s\n";
    std::cout << summary.str();
    // The temporary stream is closed at the end of the statement, which flushes the text to disk.
    // Binary mode keeps the line ends as they are in the string.
    if (!options.summaryPath.empty()) std::ofstream(options.summaryPath, std::ios::binary) << summary.str();
    return 0;
}
