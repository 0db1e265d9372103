// Writes Apis.txt, Types.txt and Constants.txt, the origins of their constants and types for the
// compiler check, and a summary, in the order of the pipeline's stages:
//   the sources:  the import libraries (and the system DLLs' export tables), the SDK metadata's
//                 extract (--sdk-metadata), a reviewed list (--reviewed-values) and Wine's source
//                 (--wine-source), whose definitions name parameters;
//   the units:    every MinGW-w64 header (--include) in a unit of its own, and Wine's headers
//                 (--second-include) beside them;
//   the rules:    the first set's entries chosen among its units, its functions proven by the
//                 import libraries (--libraries; where those lack one, by the export table of its
//                 header's DLL among --system-dlls);
//   more functions: the C++ units, Wine's headers and the metadata add those no header declares,
//                 Wine's export lists those of the metadata no import library has, Wine's
//                 definitions the exports of the import libraries that nothing declares;
//   the rules over all: where the two sets give a constant or structure differently the metadata
//                 and the reviewed list decide; Wine's headers add the constants and structures
//                 MinGW-w64's lack; the GUIDs of every source (each set's units read once more with
//                 INITGUID); every parameter named; one name per letter case;
//   the output.
//   catalogue_generator --include DIR --libraries DIR --resource-dir DIR --out DIR [--summary FILE]
//                       [--system-dlls DIR] [--second-include DIR] [--wine-source DIR]
//                       [--sdk-metadata DIR] [--reviewed-values FILE] [--old-catalogue FILE]
//                       [--cplusplus-include DIR[:DIR...]]
//   --cplusplus-include: the C++ standard library's folders (the cross compiler's libstdc++) that
//   the C++ units search first, as g++ does.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include <unistd.h>

// Inputs: the readers of the sources.
#include "data_pipeline/generator/sources/dll_exports.h"
#include "data_pipeline/generator/ground/file_text.h"
#include "data_pipeline/generator/ground/process_resources.h"
#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/more_functions/cplusplus_only_headers.h"
#include "data_pipeline/generator/more_functions/cplusplus_units.h"
#include "data_pipeline/generator/more_functions/export_list_functions.h"
#include "data_pipeline/generator/more_functions/sdk_functions.h"
#include "data_pipeline/generator/more_functions/second_header_set.h"
#include "data_pipeline/generator/more_functions/wine_defined_exports.h"
#include "data_pipeline/generator/output/catalogue_summary.h"
#include "data_pipeline/generator/output/data_file_writer.h"
#include "data_pipeline/generator/rules/case_collisions.h"
#include "data_pipeline/generator/rules/definition_choice.h"
#include "data_pipeline/generator/rules/entry_choice.h"
#include "data_pipeline/generator/rules/function_proof.h"
#include "data_pipeline/generator/rules/guid_choice.h"
#include "data_pipeline/generator/rules/macro_exports.h"
#include "data_pipeline/generator/rules/metadata_constants.h"
#include "data_pipeline/generator/rules/old_catalogue.h"
#include "data_pipeline/generator/rules/parameter_names.h"
#include "data_pipeline/generator/rules/plain_type_names.h"
#include "data_pipeline/generator/rules/wine_entries.h"
#include "data_pipeline/generator/rules/witness_choice.h"
#include "data_pipeline/generator/sources/extract_files.h"
#include "data_pipeline/generator/sources/import_library.h"
#include "data_pipeline/generator/sources/metadata_forms.h"
#include "data_pipeline/generator/sources/metadata_guids.h"
#include "data_pipeline/generator/sources/metadata_values.h"
#include "data_pipeline/generator/sources/sdk_metadata.h"
#include "data_pipeline/generator/sources/wine_definitions.h"
#include "data_pipeline/generator/sources/wine_export_lists.h"
#include "data_pipeline/generator/units/guid_units.h"
#include "data_pipeline/generator/units/header_units.h"
#include "data_pipeline/generator/units/unit_definitions.h"
#include "data_pipeline/generator/units/unread_headers.h"
// Every header in a unit of its own, and what the units give.
// The choices.
// Further sources of functions.
// What it writes.

namespace {

// Beside the data files: which header defines each constant and type, for the compiler check.
constexpr const char* originsFileName = "catalogue_origins.txt";
constexpr const char* unparsedHeaderReason = "only in headers that do not parse after windows.h";
constexpr const char* caseReason = "name differs from a kept one in letter case only";
constexpr const char* keywordTypeReason = "named like a keyword of the dialect (another name of its structure stays)";

struct Options {
    std::string includeDir;
    std::string librariesDir;
    std::string resourceDir;
    std::string outDir;
    std::string summaryPath;
    std::string systemDllsDir;
    std::string secondIncludeDir;
    std::string wineSourceDir;
    std::string sdkMetadataDir;
    std::string reviewedValuesFile;
    std::string oldCatalogueFile;  // the previous header sets' names lost and corrections (old_catalogue.txt)
    std::vector<std::string> cplusplusIncludeDirs;
};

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
        std::vector<ImportedFunction> functions = readImportLibrary(fileText(std::filesystem::path(librariesDir) / archive));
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
            const std::vector<std::string> names = readDllExportNames(fileText(file));
            known->second.emplace(names.begin(), names.end());
        }
    }
    return known->second ? &*known->second : nullptr;
}

// Each name left out (for its letter case, or as a keyword) counts, and each type left out for naming one.
void countDrops(const CaseCollisions& collisions, const char* dropReason, LeftOutCounts& leftOut)
{
    for (std::size_t i = 0; i < collisions.choices.size(); ++i) countLeftOut(leftOut, dropReason);
    for (const auto& [name, reason] : collisions.typesLeftOut) countLeftOut(leftOut, reason);
}

// The functions another source adds, after those of the first header set.
void appendApis(ApiResult& apis, const ApiResult& added)
{
    apis.lines.insert(apis.lines.end(), added.lines.begin(), added.lines.end());
    apis.lineFunctions.insert(apis.lineFunctions.end(), added.lineFunctions.begin(), added.lineFunctions.end());
    for (const auto& [library, count] : added.functionsPerLibrary) apis.functionsPerLibrary[library] += count;
}

// The members of the listed types renamed for a keyword name, with their type.
std::vector<KeywordRename> keywordMembersOf(const std::vector<DataLine>& typeLines, const std::map<std::string, TypeCandidate>& types)
{
    std::vector<KeywordRename> renames;
    for (const DataLine& line : typeLines) {
        const auto candidate = types.find(line.name);
        if (candidate == types.end()) continue;
        for (KeywordRename rename : candidate->second.keywordMembers) {
            rename.entry = line.name;
            renames.push_back(std::move(rename));
        }
    }
    return renames;
}

// The types left out for a keyword name, with the name their members now use.
std::vector<KeywordRename> keywordTypeRenames(const CaseCollisions& keywordTypes)
{
    std::vector<KeywordRename> renames;
    for (const CaseChoice& choice : keywordTypes.choices) {
        const std::string other = choice.alsoListedAs.substr(0, choice.alsoListedAs.find(','));
        renames.push_back({choice.dropped, choice.dropped, other.empty() ? "(its fields written in place)" : other});
    }
    return renames;
}

// A file for a precompiled windows.h, one for each process.
std::string temporaryPath(const std::string& stem)
{
    return (std::filesystem::temp_directory_path() / (stem + std::to_string(getpid()) + ".pch")).string();
}

// What the first header set's units give, gathered over all of them.
struct FirstSet {
    std::vector<std::string> headers;
    std::vector<UnitJob> jobs;
    std::set<std::string> topLevel;  // the headers that parse in units of their own
    std::map<std::string, FunctionCandidate> functions;
    std::vector<MacroDefinition> objectMacros;
    std::vector<FunctionMacro> functionMacros;
    std::map<std::string, std::vector<std::string>> headersWithErrors;  // by the kind of their first error
    // Names that only headers that do not parse define.
    std::set<std::string> unreachedMacros;
    std::set<std::string> unreachedEnumerators;
    std::set<std::string> unreachedTypes;
};

FirstSet readFirstSet(const ParseSettings& settings)
{
    FirstSet set;
    set.headers = topLevelHeaders(settings.includeDir);
    set.jobs = runUnits(settings, set.headers, temporaryPath("catalogue_windows_"));
    giveUnreadReasons(set.jobs);
    set.topLevel = parsingHeaders(set.jobs);
    for (UnitJob& job : set.jobs) {
        for (auto& [name, candidate] : job.functions) set.functions.emplace(name, std::move(candidate));
        set.objectMacros.insert(set.objectMacros.end(), job.macros.begin(), job.macros.end());
        set.functionMacros.insert(set.functionMacros.end(), job.functionMacros.begin(), job.functionMacros.end());
        if (job.clean) continue;
        if (job.readThrough.empty()) set.headersWithErrors[job.error].push_back(unreadHeaderText(job));
        for (const MacroDefinition& macro : job.macros) {
            if (!macro.body.empty()) set.unreachedMacros.insert(macro.name);
        }
        for (const EnumeratorDefinition& enumerator : job.enumerators) set.unreachedEnumerators.insert(enumerator.name);
        for (const auto& [name, candidate] : job.types) set.unreachedTypes.insert(name);
    }
    return set;
}

// A name that only headers that do not parse define is counted as left out for that reason.
void countUnreached(const FirstSet& set, const std::vector<UnitConstants>& constantUnits,
                    const std::map<std::string, TypeCandidate>& types, ConstantsResult& constants, TypesResult& typeResult)
{
    std::set<std::string> reachedMacros;
    for (const UnitConstants& unit : constantUnits) {
        for (const MacroDefinition& macro : unit.macros) reachedMacros.insert(macro.name);
    }
    for (const std::string& name : set.unreachedMacros) {
        if (!reachedMacros.count(name)) countLeftOut(constants.leftOut, unparsedHeaderReason);
    }
    std::set<std::string> listedConstants;
    for (const DataLine& line : constants.lines) listedConstants.insert(line.name);
    for (const std::string& name : set.unreachedEnumerators) {
        if (!listedConstants.count(name)) countLeftOut(constants.enumeratorsLeftOut, unparsedHeaderReason);
    }
    for (const std::string& name : set.unreachedTypes) {
        if (!types.count(name)) countLeftOut(typeResult.leftOut, unparsedHeaderReason);
    }
}

// The constants of the first set's units, with those only C++ reads and the count of those only
// headers that do not parse define.
ConstantsResult firstSetConstants(FirstSet& first, const std::map<std::string, TypeCandidate>& types,
                                  CplusplusOnlyEntries& cplusplusOnly, TypesResult& typeResult)
{
    const std::vector<UnitConstants> constantUnits = constantsOfUnits(first.jobs);
    ConstantsResult constants = constantLines(constantUnits, first.topLevel);
    addCplusplusOnlyConstants(first.jobs, first.topLevel, constants, cplusplusOnly);
    countUnreached(first, constantUnits, types, constants, typeResult);
    return constants;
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
        else if (key == "--second-include") options.secondIncludeDir = value;
        else if (key == "--wine-source") options.wineSourceDir = value;
        else if (key == "--sdk-metadata") options.sdkMetadataDir = value;
        else if (key == "--reviewed-values") options.reviewedValuesFile = value;
        else if (key == "--old-catalogue") options.oldCatalogueFile = value;
        else if (key == "--cplusplus-include") {
            for (const std::string& folder : splitFields(value, ':')) {
                if (!folder.empty()) options.cplusplusIncludeDirs.push_back(folder);
            }
        }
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
                     " [--system-dlls DIR] [--second-include DIR] [--wine-source DIR] [--sdk-metadata DIR]"
                     " [--reviewed-values FILE] [--old-catalogue FILE] [--cplusplus-include DIR[:DIR...]]\n";
        return 2;
    }
    StageTimes stageTimes;

    // The sources. Wine's definitions are read on a core of their own while the headers are parsed.
    WineDefinitionsReport wineReport;
    std::future<SourceDefinitions> wineReading =
        std::async(std::launch::async, readWineDefinitions, options.wineSourceDir, std::ref(wineReport));
    ParseSettings settings{options.includeDir, options.resourceDir, ""};
    settings.cplusplusIncludeDirs = options.cplusplusIncludeDirs;
    const WindowsVersion windowsVersion = newestWindowsVersion(settings);
    settings.definitions = unitDefinitions(windowsVersion);
    std::vector<DataLine> definitionLines;
    for (const UnitDefinition& definition : settings.definitions) definitionLines.push_back({definition.name, definition.value, ""});
    const std::optional<MetadataValues> metadata = readMetadataValues(options.sdkMetadataDir);
    WitnessAudit witnessAudit;
    std::vector<ReviewedValue> reviewedValues;
    if (!options.reviewedValuesFile.empty()) {
        reviewedValues = parseReviewedValues(fileText(options.reviewedValuesFile), witnessAudit.reviewedErrors);
    }
    int libraryCount = 0;
    const ExportIndex exports = readExports(options.librariesDir, libraryCount);
    SystemDlls systemDlls{options.systemDllsDir, {}};
    const bool haveSystemDlls = !options.systemDllsDir.empty() && std::filesystem::is_directory(options.systemDllsDir);
    DllExportLookup dllLookup;
    if (haveSystemDlls) dllLookup = [&](const std::string& library) { return exportNamesOf(systemDlls, library); };
    endStage(stageTimes, "the sources");

    // The units: Wine's headers are parsed beside MinGW-w64's, since nothing of their units
    // depends on the first set.
    const std::optional<SecondHeaderFolders> secondFolders = secondHeaderFolders(options.secondIncludeDir);
    std::future<SecondSetUnits> secondUnits;
    if (secondFolders) {
        secondUnits = std::async(std::launch::async, parseSecondHeaderSet, *secondFolders, options.resourceDir,
                                 temporaryPath("catalogue_second_windows_"));
    }
    FirstSet first = readFirstSet(settings);
    endStage(stageTimes, "MinGW-w64's units (Wine's beside them)");

    // The first set's entries, chosen among its units; its functions proven by the import libraries.
    addMacroFunctions(first.functionMacros, first.objectMacros, exports, first.functions);
    std::vector<SeveralDefinitions> severalTypes;
    std::map<std::string, TypeCandidate> types = chosenTypes(first.jobs, first.topLevel, severalTypes);
    const PlainNames plainNames = addPlainNameTypes(first.jobs, first.topLevel, types);
    CplusplusOnlyEntries cplusplusOnly;
    addCplusplusOnlyTypes(first.jobs, first.topLevel, types, cplusplusOnly);
    TypesResult typeResult = checkTypes(types);
    markCplusplusOnlyTypes(typeResult.lines, cplusplusOnly);
    // What the units gave is not needed after the names they define and the constants, before
    // the units read again.
    const std::set<std::string> firstSetNames = namesDefinedByUnits(first.jobs);
    releaseUnitEntries(first.jobs, true);
    ConstantsResult constants = firstSetConstants(first, types, cplusplusOnly, typeResult);
    releaseUnitEntries(first.jobs);
    const SetGuids mingwGuids = readGuidUnits(settings, first.jobs, temporaryPath("catalogue_guids_"));
    endStage(stageTimes, "MinGW-w64's entries and units with INITGUID");
    // The C++ units add functions, and lay out again the structures whose metadata size their C
    // layout lacks.
    const std::map<std::string, std::set<std::string>> cplusplusTypesWanted =
        metadata ? typesToLayOutAsCplusplus(typeResult.lines, types, *metadata) : std::map<std::string, std::set<std::string>>();
    const CplusplusDeclarations cplusplusDeclarations = readCplusplusUnits(
        settings, first.jobs, first.functions, temporaryPath("catalogue_windows_cplusplus_"), cplusplusTypesWanted);
    const CplusplusFunctions cplusplusFunctions = addCplusplusFunctions(cplusplusDeclarations, exports, first.functions);
    endStage(stageTimes, "MinGW-w64's C++ units");
    ApiResult apis = verifyFunctions(first.functions, exports, dllLookup);
    // The functions the previous sets' import libraries proved that a header still declares.
    std::vector<OldCatalogueEntry> oldEntries;
    std::vector<std::string> oldCatalogueErrors;
    std::vector<std::string> notKept;
    if (!options.oldCatalogueFile.empty()) {
        oldEntries = parseOldCatalogue(fileText(options.oldCatalogueFile), oldCatalogueErrors);
        appendApis(apis, keptFunctions(oldEntries, first.functions, notKept));
    }

    // Further sources of functions: Wine's headers, then the SDK metadata.
    std::optional<SecondSetReport> second;
    HeaderSetDeclarations secondDeclarations;
    SetGuids wineGuids;
    std::set<std::string> wineTopLevel;
    std::set<std::string> secondSetNames;  // every name Wine's units define, for the constants of the metadata alone
    if (secondUnits.valid()) {
        const FirstSetResults firstResults{declaredFunctionNames(first.functions, first.functionMacros, first.objectMacros),
                                           &exports, dllLookup, &constants.lines, &typeResult.lines, &types};
        SecondSetUnits units = secondUnits.get();
        second = secondSetReport(options.secondIncludeDir, units, firstResults);
        appendApis(apis, second->functions.apis);
        secondDeclarations = declarationsOfUnits(units.jobs);
        wineTopLevel = parsingHeaders(units.jobs);
        secondSetNames = namesDefinedByUnits(units.jobs);
        releaseUnitEntries(units.jobs);
        wineGuids = readGuidUnits(secondSetParseSettings(*secondFolders, options.resourceDir), units.jobs,
                                  temporaryPath("catalogue_second_guids_"));
    }
    endStage(stageTimes, "MinGW-w64's functions proven, Wine's entries and units with INITGUID");
    // The declarations of both sets are not needed after the names they declare.
    const HeaderFunctionNames headerNames = [&] {
        const HeaderSetDeclarations firstDeclarations{std::move(first.functions), std::move(first.functionMacros),
                                                      std::move(first.objectMacros)};
        return headerFunctionNames({&firstDeclarations, &secondDeclarations}, apis.lines);
    }();
    secondDeclarations = {};
    std::optional<SdkOnlyFunctions> sdkOnly;
    std::vector<SdkFunction> sdkFunctions;
    SourceDefinitions sdkDefinitions;  // the metadata's parameter names, for the functions whose prototypes name none
    bool haveSdkDefinitions = false;
    std::string whyNoSdkFunctions = "no extract folder given";
    if (!options.sdkMetadataDir.empty()) {
        whyNoSdkFunctions = options.sdkMetadataDir + " has no " + sdkFunctionsFileName + " nor " + sdkFunctionsFileName + ".gz";
        if (const std::optional<std::string> sdkText = readExtractFile(options.sdkMetadataDir, sdkFunctionsFileName)) {
            int unreadLines = 0;
            sdkFunctions = parseSdkFunctions(*sdkText, unreadLines);
            sdkOnly = sdkOnlyFunctions(sdkFunctions, unreadLines, headerNames, exports);
            sdkDefinitions = sdkSourceDefinitions(sdkFunctions);
            haveSdkDefinitions = true;
            appendApis(apis, sdkOnly->apis);
        }
    }
    // Then Wine's export lists prove functions of the metadata, and Wine's definitions the exports
    // of the import libraries that nothing declares.
    const SourceDefinitions wineDefinitions = wineReading.get();
    std::optional<ExportListFunctions> exportListed;
    std::optional<WineDefinedExports> wineDefined;
    const std::string whyNoWine = options.wineSourceDir.empty() ? "no Wine source folder given" : options.wineSourceDir + " has no dlls/";
    const WineExportLists wineExportLists = readWineExportLists(options.wineSourceDir);
    if (wineReport.read && sdkOnly) {
        exportListed = exportListFunctions(sdkFunctions, headerNames, apis.lines, exports, wineExportLists);
        appendApis(apis, exportListed->apis);
    }
    if (wineReport.read) {
        wineDefined = wineDefinedExports(exports, headerNames, metadataFunctionNames(sdkFunctions), apis.lines, wineDefinitions,
                                         wineExportLists);
        appendApis(apis, wineDefined->apis);
    }

    // The rules over all of them: two witnesses, the parameters' names, letter case.
    if (metadata) {
        static const std::vector<DataLine> noLines;
        static const std::map<std::string, TypeCandidate> noTypes;
        decideConstants(constants.lines, second ? second->constants : noLines, *metadata, reviewedValues, constants.several,
                        witnessAudit);
        decideTypes(typeResult.lines, types, second ? second->types : noTypes, cplusplusDeclarations.types, *metadata, reviewedValues,
                    severalTypes, witnessAudit);
        reportUnusedReviews(reviewedValues, witnessAudit);
    }
    // Constants and structures only Wine's headers define, then the GUIDs of every source.
    std::optional<WineEntries> wineEntries;
    if (second) {
        wineEntries = addWineEntries(constants.lines, typeResult.lines, types, second->constants, second->types,
                                     firstSetNames, metadata ? &*metadata : nullptr);
    }
    GuidSources guidSources{{&mingwGuids, &first.topLevel}, {second ? &wineGuids : nullptr, &wineTopLevel}, {}, {}, false};
    if (metadata) guidSources.metadataConstants = metadataGuidConstants(*metadata);
    int interfaceLinesUnread = 0;
    if (const std::optional<std::string> text = readExtractFile(options.sdkMetadataDir, metadataGuidsFileName)) {
        guidSources.interfaces = parseInterfaceGuids(*text, interfaceLinesUnread);
    }
    GuidChoice guids = chooseGuids(guidSources, constants.lines);
    guids.interfaceLinesUnread = interfaceLinesUnread;
    constants.lines.insert(constants.lines.end(), guids.lines.begin(), guids.lines.end());
    // Then the other constants only the metadata defines, in the catalogue's forms; the letter case rule below takes them in.
    std::optional<MetadataConstantsAudit> metadataConstants;
    const std::optional<MetadataForms> metadataForms = readMetadataForms(options.sdkMetadataDir);
    if (metadata && metadataForms) {
        MetadataConstants added = metadataOnlyConstants(
            {&constants.lines, second ? &second->constants : nullptr, &firstSetNames, &secondSetNames}, *metadata, *metadataForms);
        constants.lines.insert(constants.lines.end(), added.lines.begin(), added.lines.end());
        metadataConstants = std::move(added.audit);
    }
    ParameterNameSources nameSources;
    if (wineReport.read) nameSources.wineDefinitions = &wineDefinitions;
    if (haveSdkDefinitions) nameSources.sdkMetadata = &sdkDefinitions;
    const ParameterNaming parameterNaming = nameApiParameters(apis.lines, apis.lineFunctions, nameSources);
    const CaseCollisions apiCase = keepOnePerCaselessName(apis.lines);
    const CaseCollisions typeCase = keepOneTypePerCaselessName(typeResult.lines);
    const CaseCollisions keywordTypes = leaveOutTypesNamedAsKeywords(typeResult.lines, isDialectKeyword);
    countDrops(keywordTypes, keywordTypeReason, typeResult.leftOut);
    const CaseCollisions constantCase = keepOnePerCaselessName(constants.lines);
    countDrops(apiCase, caseReason, apis.leftOut);
    countDrops(typeCase, caseReason, typeResult.leftOut);
    countDrops(constantCase, caseReason, constants.leftOut);

    // The output: the data files, the origins and the summary.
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
        !writeOriginsFile((out / originsFileName).string(), definitionLines, constants.lines, typeResult.lines)) {
        std::cerr << "catalogue_generator: cannot write the data files into " << options.outDir << "\n";
        return 1;
    }

    OldCatalogueReport oldCatalogue;
    if (!options.oldCatalogueFile.empty()) {
        oldCatalogue = auditOldCatalogue(oldEntries, {&apis.lines, &constants.lines, &typeResult.lines, &types, &witnessAudit});
        oldCatalogue.errors = std::move(oldCatalogueErrors);
        oldCatalogue.notKept = std::move(notKept);
    }

    SummaryInputs summaryInputs;
    summaryInputs.functionCount = apis.lines.size();
    summaryInputs.functionLibraryCount = apis.functionsPerLibrary.size();
    summaryInputs.types = &typeResult;
    summaryInputs.constantLines = &constants.lines;
    summaryInputs.constantsLeftOut = &constants.leftOut;
    summaryInputs.enumeratorsLeftOut = &constants.enumeratorsLeftOut;
    summaryInputs.headerCount = first.headers.size();
    summaryInputs.headersWithErrors = &first.headersWithErrors;
    summaryInputs.headersNotRead = headersNotRead(options.includeDir);
    summaryInputs.otherUnitsSection = otherUnitsSummary(first.jobs) + cplusplusOnlySummary(cplusplusOnly) + unreadHeadersSummary(first.jobs);
    summaryInputs.libraryCount = libraryCount;
    summaryInputs.windowsVersion = windowsVersionText(windowsVersion, settings.definitions);
    summaryInputs.definitions = &settings.definitions;
    const long systemDllTablesRead = std::count_if(systemDlls.namesOfLibrary.begin(), systemDlls.namesOfLibrary.end(),
                                                   [](const auto& library) { return library.second.has_value(); });
    summaryInputs.functionsSection = functionsSummary(apis, options.systemDllsDir, haveSystemDlls, systemDllTablesRead);
    summaryInputs.functionsLeftOutSection = leftOutCountsText("Functions left out:", apis.leftOut);
    summaryInputs.cplusplusSection = cplusplusSummary(cplusplusDeclarations, cplusplusFunctions);
    summaryInputs.secondSetSection = secondSetSummary(second, options.secondIncludeDir);
    summaryInputs.wineDefinitionsSection = wineDefinitionsSummary(wineReport, options.wineSourceDir);
    summaryInputs.witnessSection = witnessSummary(witnessAudit, options.sdkMetadataDir, metadata.has_value());
    summaryInputs.wineEntriesSection = wineEntriesSummary(wineEntries);
    summaryInputs.guidSection = guidSummary(guids);
    summaryInputs.oldCatalogueSection = oldCatalogueSummary(oldCatalogue);
    summaryInputs.metadataConstantsSection = metadataConstantsSummary(
        metadataConstants, options.sdkMetadataDir.empty() ? "no extract folder given" : "the extract lacks constants.txt, constant_forms.txt or enum_members.txt");
    summaryInputs.sdkOnlySection = sdkOnlySummary(sdkOnly, whyNoSdkFunctions);
    summaryInputs.exportListSection = exportListSummary(exportListed, wineReport.read ? "no SDK metadata extract" : whyNoWine);
    summaryInputs.wineDefinedSection = wineDefinedSummary(wineDefined, whyNoWine);
    summaryInputs.parameterNamesSection =
        parameterNamesSummary(parameterNaming, keywordMembersOf(typeResult.lines, types), keywordTypeRenames(keywordTypes));
    summaryInputs.severalSection = severalDefinitionsSummary(constants.several, severalTypes);
    summaryInputs.plainNamesSection = plainNamesSummary(plainNames, types, typeResult.lines, typeResult.leftOutReasonOf, typeCase);
    summaryInputs.caseSection = caseCollisionsSummary(apiCase, constantCase, typeCase);
    endStage(stageTimes, "the other sources, the rules and the output");
    std::ostringstream summary;
    summary << catalogueSummaryText(summaryInputs);
    summary << stageTimes.text << "Time: "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - stageTimes.started).count() << " s\n";
    std::cout << summary.str();
    if (!options.summaryPath.empty()) std::ofstream(options.summaryPath, std::ios::binary) << summary.str();
    return 0;
}
