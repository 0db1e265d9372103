/*
 * Reads Wine's headers as a second source beside MinGW-w64's: it adds functions that the first set
 * does not declare and compares the constants and structure sizes that both define.
 * secondHeaderFolders checks the folder, parseSecondHeaderSet parses its top-level headers, and
 * secondSetReport takes those units together with the first set's finished results, so the first
 * set has to be processed before it. Functions pass through secondSetFunctions to verifyFunctions,
 * while constants and types go to auditSecondSet, which only records differences. secondSetSummary
 * turns the report into text. declaredFunctionNames supplies the upper-cased names by which a
 * declaration of the first set is recognised.
 */
#include "data_pipeline/generator/more_functions/second_header_set.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/more_functions/sdk_functions.h"
#include "data_pipeline/generator/rules/entry_choice.h"

namespace {

constexpr const char* headersFolder = "windows";
constexpr const char* runtimeFolder = "msvcrt";

// Wine's user32 and gdi32 call into win32u through these; Windows' functions of these names are
// undocumented and take other parameters.
constexpr const char* internalSystemCallHeaderNames[] = {"ntuser.h", "ntgdi.h"};
constexpr const char* ownInterfacePrefixes[] = {"wine_", "__wine_"};

// A text shorter than head does not match, since compare then sees fewer characters than head has.
bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// A data file's constant as the bits or text it stands for: "&H10" and "16" are one value.
std::string comparableValue(const std::string& text)
{
    // Text in quotes is compared as it stands and numbers by value. A decimal is reduced to 32
    // unsigned bits, so "-1" becomes 4294967295 and equals "&HFFFFFFFF".
    constexpr int hexBase = 16;
    constexpr int decimalBase = 10;
    if (startsWith(text, "\"")) return text;
    if (startsWith(text, "&H")) return std::to_string(std::strtoull(text.c_str() + 2, nullptr, hexBase));
    return std::to_string(static_cast<std::uint32_t>(std::strtoll(text.c_str(), nullptr, decimalBase)));
}

// The origin is preferred, and the single header serves where no origin was recorded.
std::string typeHeaders(const TypeCandidate& type) { return type.origin.empty() ? type.header : type.origin; }

// The A forms listed under their plain names that the first set already gives: under their full names.
int keepAllUnderFullName(std::vector<DataLine>& lines, const std::set<std::string>& firstSetNames)
{
    // Counts the lines that changed; those whose plain name is free in the first set keep it.
    int renamed = 0;
    for (DataLine& line : lines) renamed += keepUnderFullName(line, firstSetNames) ? 1 : 0;
    return renamed;
}

void printDisagreements(std::ostream& out, const char* title, const std::vector<SetDisagreement>& list)
{
    // The title and count are printed for an empty list too, so the summary shows that the
    // comparison was made.
    out << "  " << title << " " << list.size() << "\n";
    for (const SetDisagreement& entry : list) {
        out << "    " << entry.name << ": MinGW-w64 " << entry.firstValue << " (" << entry.firstHeaders << "); Wine "
            << entry.secondValue << " (" << entry.secondHeaders << ")\n";
    }
}

}  // namespace

std::optional<SecondHeaderFolders> secondHeaderFolders(const std::string& dir)
{
    if (dir.empty()) return std::nullopt;
    const std::filesystem::path root(dir);
    // The base header is the test for a usable folder: a directory that exists without it is
    // refused like one that does not exist.
    if (!std::filesystem::is_regular_file(root / headersFolder / baseHeader)) return std::nullopt;
    SecondHeaderFolders folders;
    folders.headers = (root / headersFolder).string();
    // The C runtime headers are optional. Without the folder the result is still valid and runtime
    // stays unset.
    if (std::filesystem::is_directory(root / runtimeFolder)) folders.runtime = (root / runtimeFolder).string();
    return folders;
}

bool isInternalSystemCallHeader(const std::string& header)
{
    // The header is a std::string, so the comparison is by content and not by pointer. It is
    // exact, so a path or another letter case does not match.
    return std::find(std::begin(internalSystemCallHeaderNames), std::end(internalSystemCallHeaderNames), header) !=
           std::end(internalSystemCallHeaderNames);
}

std::vector<std::string> secondSetHeaders(const std::string& includeDir)
{
    std::vector<std::string> headers = topLevelHeaders(includeDir);
    // remove_if moves the kept headers forward in their order, and erase cuts off the remainder.
    headers.erase(std::remove_if(headers.begin(), headers.end(), isInternalSystemCallHeader), headers.end());
    return headers;
}

std::vector<std::string> internalSystemCallHeaders(const std::string& includeDir)
{
    std::vector<std::string> present;
    for (const char* header : internalSystemCallHeaderNames) {
        // Reports just those present in the folder, so that the summary does not name a header as
        // skipped that was not there.
        if (std::filesystem::is_regular_file(std::filesystem::path(includeDir) / header)) present.push_back(header);
    }
    return present;
}

bool isOwnInterfaceName(const std::string& name)
{
    // Only the start of the name counts, and letter case matters.
    return std::any_of(std::begin(ownInterfacePrefixes), std::end(ownInterfacePrefixes),
                       [&](const char* prefix) { return startsWith(name, prefix); });
}

std::set<std::string> declaredFunctionNames(const std::map<std::string, FunctionCandidate>& functions,
                                            const std::vector<FunctionMacro>& functionMacros,
                                            const std::vector<MacroDefinition>& objectMacros)
{
    std::set<std::string> names;
    for (const auto& [name, candidate] : functions) {
        names.insert(caselessName(name));
        // Relies on names not being empty, since the last letter is cut off here and read below.
        const std::string stem = name.substr(0, name.size() - 1);
        // The plain name is added when both halves of a pair are declared: MessageBoxA and
        // MessageBoxW give MESSAGEBOX as well. A single FooA adds nothing beyond FOOA, because a
        // final A may simply be part of the name.
        if ((name.back() == 'A' && functions.count(stem + "W")) || (name.back() == 'W' && functions.count(stem + "A"))) {
            names.insert(caselessName(stem));
        }
    }
    for (const FunctionMacro& macro : functionMacros) names.insert(caselessName(macro.name));
    // "#define EnumProcesses K32EnumProcesses", "#define MessageBox __MINGW_NAME_AW(MessageBox)"
    for (const MacroDefinition& macro : objectMacros) {
        // An object macro counts as a function's name if its body mentions a declared function or
        // the macro's own name. A macro for a plain number has no such identifier and is passed
        // over. The function is looked up in its original letter case.
        const bool namesFunction = std::any_of(macro.body.begin(), macro.body.end(), [&](const MacroToken& token) {
            return token.isIdentifier && (token.spelling == macro.name || functions.count(token.spelling));
        });
        if (namesFunction) names.insert(caselessName(macro.name));
    }
    return names;
}

SecondSetFunctions secondSetFunctions(const std::vector<UnitJob>& jobs, const std::set<std::string>& firstSetNames,
                                      const ExportIndex& exports, const DllExportLookup& systemDlls)
{
    SecondSetFunctions result;
    std::map<std::string, FunctionCandidate> declared;
    for (const UnitJob& job : jobs) {
        for (const auto& [name, candidate] : job.functions) {
            // The test is on the header that holds the declaration, because a header that is read
            // may include an internal one. Skipping these first also keeps them from occupying the
            // name; after that the first unit to declare a name wins.
            if (!isInternalSystemCallHeader(candidate.declaredIn)) declared.emplace(name, candidate);
        }
    }
    std::map<std::string, FunctionCandidate> unknownToFirstSet;
    for (const auto& [name, candidate] : declared) {
        // Tested before the first set's names, so a name to which both apply is counted once, as
        // Wine's own interface.
        if (isOwnInterfaceName(name)) {
            ++result.ownInterfaces;
        } else if (firstSetNames.count(caselessName(name))) {
            ++result.declaredByFirstSet;
        } else {
            unknownToFirstSet.emplace(name, candidate);
        }
    }
    // Built from declared and not from unknownToFirstSet, so functions that the first set also has
    // still help to link a header with its library. A header whose functions are mostly known
    // already would otherwise offer little evidence.
    const HeaderLibraries headerLibraries = headerLibrariesOf(declared, exports);
    result.apis = verifyFunctions(unknownToFirstSet, exports, systemDlls, &headerLibraries);
    // A line listed as Foo with alias "A" would collide with a Foo of the first set, so it becomes
    // FooA. This has to follow verifyFunctions, which creates the lines.
    result.keptUnderFullName = keepAllUnderFullName(result.apis.lines, firstSetNames);
    return result;
}

SecondSetAudit auditSecondSet(const std::vector<DataLine>& firstConstants, const std::vector<DataLine>& secondConstants,
                              const std::vector<DataLine>& firstTypes, const std::map<std::string, TypeCandidate>& typeCandidates,
                              const std::map<std::string, TypeCandidate>& secondTypes)
{
    SecondSetAudit audit;
    std::map<std::string, const DataLine*> secondByName;
    // The map points into secondConstants, which must not change while it is in use. Of several
    // lines with one name the first counts.
    for (const DataLine& line : secondConstants) secondByName.emplace(line.name, &line);
    for (const DataLine& line : firstConstants) {
        const auto second = secondByName.find(line.name);
        if (second == secondByName.end()) continue;
        ++audit.constantsCompared;
        // Compared by value, so "&H10" against "16" is no disagreement. The entry recorded below
        // keeps both definitions as they were written, for the reader of the report.
        if (comparableValue(line.definition) != comparableValue(second->second->definition)) {
            audit.constants.push_back({line.name, line.definition, line.origin, second->second->definition, second->second->origin});
        }
    }
    for (const DataLine& line : firstTypes) {
        const auto first = typeCandidates.find(line.name);
        const auto second = secondTypes.find(line.name);
        // The first set's lines decide which structures are looked at, but the sizes come from the
        // candidates. A type that either side lacks, or whose second size is not positive, is not
        // counted as compared.
        if (first == typeCandidates.end() || second == secondTypes.end() || second->second.size <= 0) continue;
        ++audit.structuresCompared;
        if (first->second.size != second->second.size) {
            audit.structures.push_back({line.name, std::to_string(first->second.size), typeHeaders(first->second),
                                        std::to_string(second->second.size), typeHeaders(second->second)});
        }
    }
    return audit;
}

ParseSettings secondSetParseSettings(const SecondHeaderFolders& folders, const std::string& resourceDir)
{
    ParseSettings settings{folders.headers, resourceDir, ""};
    // Set apart from the main include folder, as the runtime headers live in a folder beside it.
    settings.runtimeIncludeDir = folders.runtime;
    return settings;
}

SecondSetUnits parseSecondHeaderSet(const SecondHeaderFolders& folders, const std::string& resourceDir,
                                    const std::string& precompiledPath)
{
    SecondSetUnits units;
    units.headers = secondSetHeaders(folders.headers);
    // Kept for the report alone: these headers are left out of units.headers and so are not parsed
    // on their own.
    units.headersNotRead = internalSystemCallHeaders(folders.headers);
    units.jobs = runUnits(secondSetParseSettings(folders, resourceDir), units.headers, precompiledPath, false);
    return units;
}

SecondSetReport secondSetReport(const std::string& folder, SecondSetUnits& units, const FirstSetResults& first)
{
    SecondSetReport report;
    report.folder = folder;
    report.headersRead = units.headers.size();
    report.headersNotRead = units.headersNotRead;
    for (const UnitJob& job : units.jobs) {
        // Headers are grouped by their error, so that one cause shared by many shows as one entry.
        // Their units are not dropped: the calls below receive the whole list of jobs.
        if (!job.clean) report.headersWithErrors[job.error].push_back(job.header);
    }
    // The pointers in first are dereferenced here and for the audit without a check, so the caller
    // must have set exports, constants, types and typeCandidates.
    report.functions = secondSetFunctions(units.jobs, first.functionNames, *first.exports, first.systemDlls);

    const std::set<std::string> topLevel(units.headers.begin(), units.headers.end());
    std::vector<SeveralDefinitions> several;
    report.types = chosenTypes(units.jobs, topLevel, several);
    report.constants = constantLines(constantsOfUnits(units.jobs), topLevel).lines;
    // Needs the types and constants of the second set, so both are stored in the report first.
    report.audit = auditSecondSet(*first.constants, report.constants, *first.types, *first.typeCandidates, report.types);
    return report;
}

std::string secondSetSummary(const std::optional<SecondSetReport>& report, const std::string& folderGiven)
{
    std::ostringstream out;
    if (!report) {
        // Without a report, the folder given tells the two causes apart: empty means that none was
        // asked for, otherwise the folder failed the check for its base header.
        out << "Second header set: " << (folderGiven.empty() ? std::string("none given") : std::string("its folder has no windows/windows.h"))
            << "; the functions are MinGW-w64's alone\n";
        return out.str();
    }
    const SecondSetFunctions& functions = report->functions;
    const ApiResult& apis = functions.apis;
    int byExportTable = 0;
    // The functions proven by an export table are a part of those added, so the import library's
    // share is the difference: of 40 added with 3 by export table, 37 are proven by an import
    // library.
    for (const auto& [library, count] : apis.confirmedByDllPerLibrary) byExportTable += count;
    const int added = static_cast<int>(apis.lines.size());
    std::size_t unitsWithErrors = 0;
    // Sums the headers over the kinds of error, whereas the size of the map would give the number
    // of different errors.
    for (const auto& [kind, failing] : report->headersWithErrors) unitsWithErrors += failing.size();
    out << "Second header set (Wine's headers), functions only: " << report->headersRead
        << " top-level headers, each in a unit of its own after windows.h, " << unitsWithErrors
        << " do not parse; not read (Wine's internal system calls):";
    for (const std::string& header : report->headersNotRead) out << " " << header;
    out << "\n";
    out << "  Headers that do not parse after windows.h, by their first error (their functions are still checked):\n";
    for (const auto& [kind, failing] : report->headersWithErrors) {
        out << "    " << failing.size() << "  " << kind << ":";
        for (const std::string& header : failing) out << " " << header;
        out << "\n";
    }
    out << "  A stdcall prototype whose name no MinGW-w64 header declares in any form (also as another calling convention, "
           "variadic, a macro, or the plain name of an A/W pair) is added when an import library proves it, else when its "
           "header's DLL exports it; Wine's own interfaces (wine_..., __wine_...) and what only Wine's own build sees "
           "(__WINESRC__) never\n";
    out << "  " << added << " functions added: " << added - byExportTable << " proven by an import library, " << byExportTable
        << " by the export table of their header's DLL\n";
    out << "  Added per library (import library / export table):\n";
    for (const auto& [library, count] : apis.functionsPerLibrary) {
        const auto confirmed = apis.confirmedByDllPerLibrary.find(library);
        // A library without an entry had no function proven by export table alone. With 12
        // functions of which 2 came that way, the line reads "(10 / 2)".
        const int dll = confirmed == apis.confirmedByDllPerLibrary.end() ? 0 : confirmed->second;
        out << "    " << count << "  " << library << " (" << count - dll << " / " << dll << ")\n";
    }
    out << "  Proven by an export table alone:";
    for (const std::string& name : apis.confirmedByDll) out << " " << name;
    out << "\n";
    out << "  Declarations of Wine's headers not added:\n";
    out << "    " << functions.declaredByFirstSet << "  declared by MinGW-w64 (its declaration stands)\n";
    out << "    " << functions.ownInterfaces << "  Wine's own interfaces (wine_..., __wine_...)\n";
    // The reasons come from verifyFunctions. Names dropped before it ran are not among them, which
    // is why they have the two lines above.
    for (const auto& [reason, count] : apis.leftOut) out << "    " << count << "  " << reason << "\n";
    if (functions.keptUnderFullName) {
        out << "  " << functions.keptUnderFullName << " A forms under their full names: MinGW-w64 declares the plain name\n";
    }
    out << "  Stack size differs from the import library (left out): " << apis.byteCountDisagreements.size() << "\n";
    for (const ByteCountDisagreement& entry : apis.byteCountDisagreements) {
        out << "    " << entry.name << " (" << entry.declaredIn << "): " << entry.declaredBytes << " bytes, the import library";
        for (const std::int32_t bytes : entry.importedBytes) out << " " << bytes;
        out << "\n";
    }
    const SecondSetAudit& audit = report->audit;
    // Each pair of numbers gives the differing entries out of those compared, so names that one
    // set alone defines do not enter the total.
    out << "Audit of the two header sets (the catalogue keeps MinGW-w64's but where two witnesses decide, as the next section says): " << audit.constants.size() << " of "
        << audit.constantsCompared << " constants that both define have another value in Wine's headers, "
        << audit.structures.size() << " of " << audit.structuresCompared << " structures another size\n";
    printDisagreements(out, "Constants of another value:", audit.constants);
    printDisagreements(out, "Structures of another size (bytes):", audit.structures);
    return out.str();
}
