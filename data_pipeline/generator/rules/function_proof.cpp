/*
 * Decides which declared functions enter the catalogue and under which library, by matching
 * prototypes with the symbols of import libraries. The libraries are first put in priority order,
 * and addExports then fills an index in which the first library to claim a symbol keeps it.
 * verifyFunctions looks up the decorated name of each candidate, derives from the matches which
 * DLL a header belongs to, and lets that DLL's export table confirm prototypes that no import
 * library names. Last, it settles A and W names and writes the lines. What is left out or added by
 * a special rule is counted by reason for the summary.
 */
#include "data_pipeline/generator/rules/function_proof.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "data_pipeline/generator/sources/parse_unit.h"

namespace {

// What the summary counts the entries owed to each rule by.
constexpr const char* addedWideForm = "W form under its full name, beside the A form";
constexpr const char* addedAnsiFullName = "A form under its full name (its plain name is a function of its own)";
constexpr const char* addedFromOriginalLibrary = "kept from the original library, not its later re-export";
constexpr const char* addedSubfolderHeader = "declared in GL/gl.h, GL/glu.h";
constexpr const char* addedDriverKitHeader = "declared in the driver kit's headers (ddk/), functions only";
constexpr const char* addedFromDllExports = "confirmed by the DLL's export table, not by an import library";

// Why a function that no import library names is left out.
constexpr const char* notImported = "not exported by a system DLL's import library";
constexpr const char* notImportedNorInHeaderDll = "not exported by a system DLL's import library nor by its header's DLL";
constexpr const char* notImportedHeaderWithoutDll =
    "not exported by a system DLL's import library; its header declares no import-proven function";
constexpr const char* notImportedHeaderDllMissing =
    "not exported by a system DLL's import library; its header's DLL is not among the system DLLs";
constexpr const char* importedWithoutByteCount = "the import library's name has no byte count";

// Searched first, in this order, when several import libraries export one symbol.
constexpr const char* preferredLibraries[] = {
    "kernel32", "user32", "gdi32", "advapi32", "shell32", "comctl32", "comdlg32", "winmm", "ws2_32",
    "version", "winspool", "ole32", "oleaut32", "shlwapi", "imm32", "winhttp", "wininet", "crypt32",
    "setupapi", "dwmapi", "uxtheme", "psapi", "iphlpapi", "netapi32", "dbghelp", "secur32", "userenv",
    "wtsapi32", "rpcrt4",
};

// A library that took over functions of an older one in a later Windows version and exports them
// too: the older library, which has exported them longest, keeps them.
struct LaterReExport {
    // Both names are written without prefix or extension; archiveOf builds the archive name from
    // them, and keptFromOriginal compares the original with the part of a library name before its
    // dot.
    const char* laterLibrary;
    const char* originalLibrary;
};
constexpr LaterReExport laterReExports[] = {
    {"kernel32", "advapi32"},        // OpenThreadToken, CreateProcessAsUser...: in kernel32 since Windows 7
    {"kernel32", "normaliz"},        // IdnToAscii, NormalizeString...: in kernel32 since Windows 7
    {"gdi32", "usp10"},              // the Uniscribe Script... functions: in gdi32 since Windows 10
    {"ole32", "oleaut32"},           // CreateErrorInfo, GetErrorInfo, SetErrorInfo
    {"bluetoothapis", "bthprops"},   // the Bluetooth... functions: bthprops.cpl since XP SP2
};

std::string archiveOf(const std::string& library) { return "lib" + library + ".a"; }

// Whether the kept library is the original one of a later re-export that also exports the symbol.
bool keptFromOriginal(const ExportIndex& exports, const std::string& symbol, const std::string& library)
{
    const auto others = exports.alsoExportedBy.find(symbol);
    if (others == exports.alsoExportedBy.end()) return false;
    for (const LaterReExport& pair : laterReExports) {
        // find gives npos for a name without a dot, and substr then takes the whole name, so
        // "advapi32" and "advapi32.dll" both match.
        if (library.substr(0, library.find('.')) == pair.originalLibrary && others->second.count(pair.laterLibrary)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> libraryPriorityOrder(std::vector<std::string> archiveNames)
{
    // Puts the libraries outside the preferred list in name order, whatever order the caller found
    // them in.
    std::sort(archiveNames.begin(), archiveNames.end());
    std::vector<std::string> ordered;
    for (const char* preferred : preferredLibraries) {
        const std::string archive = archiveOf(preferred);
        const auto found = std::find(archiveNames.begin(), archiveNames.end(), archive);
        if (found != archiveNames.end()) {
            ordered.push_back(archive);
            // Removed once placed, so that appending the rest below does not list it twice.
            archiveNames.erase(found);
        }
    }
    ordered.insert(ordered.end(), archiveNames.begin(), archiveNames.end());
    for (const LaterReExport& pair : laterReExports) {
        const auto later = std::find(ordered.begin(), ordered.end(), archiveOf(pair.laterLibrary));
        const auto original = std::find(ordered.begin(), ordered.end(), archiveOf(pair.originalLibrary));
        // Nothing to move when either archive is absent or the original already comes first.
        if (later == ordered.end() || original == ordered.end() || original < later) continue;
        // Copied before the erase, which invalidates the iterators from that position on; for the
        // same reason the later library is searched again for the insert.
        const std::string moved = *original;
        ordered.erase(original);
        // Goes directly before the later library. If all are present, advapi32 and then normaliz
        // move ahead of kernel32, which gives advapi32, normaliz, kernel32, user32, and usp10
        // lands just before gdi32.
        ordered.insert(std::find(ordered.begin(), ordered.end(), archiveOf(pair.laterLibrary)), moved);
    }
    return ordered;
}

std::string libraryChoiceText()
{
    std::string text = "where several system import libraries export a name, the one that has exported it longest: "
                       "the original library before its later re-export (";
    for (const LaterReExport& pair : laterReExports) {
        // Compares addresses to tell the first pair, which takes no comma before it.
        if (&pair != laterReExports) text += ", ";
        text += std::string(pair.originalLibrary) + " before " + pair.laterLibrary;
    }
    text += "), otherwise in this order: ";
    for (const char* preferred : preferredLibraries) text += std::string(preferred) + ", ";
    return text + "then the others by name; API-set forwarders are never used";
}

void addExports(ExportIndex& index, const std::vector<ImportedFunction>& functions)
{
    for (const ImportedFunction& function : functions) {
        const std::string library = libraryNameOf(function.dllName);
        // emplace leaves an existing claim alone, so the functions must be added library by
        // library in the order of libraryPriorityOrder for the preferred library to win.
        const auto claimed = index.bySymbol.emplace(function.symbol, ExportedFunction{library, function.exportName});
        // A symbol met again in the library that holds it is no rival; other libraries are
        // remembered, and keptFromOriginal asks for them.
        if (!claimed.second && claimed.first->second.library != library) index.alsoExportedBy[function.symbol].insert(library);
        const std::int32_t bytes = stdcallByteCount(function.symbol);
        // Collects the byte counts seen for a name under any decoration, which lets importProven
        // tell a wrong byte count from a name that is not imported at all. A negative count marks
        // a symbol without one and is skipped.
        if (bytes >= 0) index.byteCounts[std::string(undecoratedName(function.symbol))].insert(bytes);
    }
}

std::string headerLibraryText()
{
    return "a header's DLL is the library that most of the import-proven functions declared in that header file come from "
           "(the first by name on a tie)";
}

namespace {

struct Verified {
    std::string library;
    // Points into the functions map given by the caller, which must outlive this record.
    const FunctionCandidate* candidate;
    bool confirmedByDll = false;
};

// The library of each header file: the one most of its import-proven functions come from.
HeaderLibraries headerLibraries(const std::map<std::string, Verified>& verified)
{
    std::map<std::string, std::map<std::string, int>> countsOfHeader;
    for (const auto& [name, function] : verified) {
        // Functions without a known declaring file have no vote.
        if (!function.candidate->declaredIn.empty()) ++countsOfHeader[function.candidate->declaredIn][function.library];
    }
    std::map<std::string, std::string> libraries;
    for (const auto& [header, counts] : countsOfHeader) {
        // max_element keeps the first of equal counts, and the map is in name order.
        libraries[header] = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    }
    return libraries;
}

// Why an unimported stdcall prototype is not kept; empty when its header's DLL exports the name.
const char* dllConfirmation(const FunctionCandidate& candidate, const HeaderLibraries& headerLibrary,
                            const DllExportLookup& systemDlls, std::string& library)
{
    const auto own = headerLibrary.find(candidate.declaredIn);
    // The three refusals go from the general to the particular: the header has no DLL, the DLL was
    // not found, the DLL does not export the name. library is written on success alone.
    if (own == headerLibrary.end()) return notImportedHeaderWithoutDll;
    const std::set<std::string>* names = systemDlls(own->second);
    if (!names) return notImportedHeaderDllMissing;
    if (!names->count(candidate.name)) return notImportedNorInHeaderDll;
    library = own->second;
    return "";
}

// The functions that an import library proves; those that none names at all and that a DLL's
// export table may prove go to unimported when wanted.
std::map<std::string, Verified> importProven(const std::map<std::string, FunctionCandidate>& functions, const ExportIndex& exports,
                                             ApiResult& result, std::vector<const FunctionCandidate*>* unimported)
{
    std::map<std::string, Verified> verified;
    for (const auto& [name, candidate] : functions) {
        if (!candidate.leftOutReason.empty()) {
            countLeftOut(result.leftOut, candidate.leftOutReason);
            continue;
        }
        // The stdcall decoration: Sleep with one 4-byte parameter is looked up as "_Sleep@4". A
        // match therefore proves the name and the size of the parameters together.
        const std::string symbolName = "_" + name + "@" + std::to_string(candidate.byteCount);
        const auto symbol = exports.bySymbol.find(symbolName);
        if (symbol == exports.bySymbol.end()) {
            // This chain runs from the most specific reason to the most general. The empty
            // parameter list has to come before the plain byte count test, which would otherwise
            // record it as a disagreement.
            if (candidate.origin == FunctionOrigin::EmptyParameterList && exports.byteCounts.count(name)) {
                countLeftOut(result.leftOut, "empty parameter list () without an @0 import");
            } else if (exports.byteCounts.count(name)) {
                countLeftOut(result.leftOut, "byte count differs from the decorated import name");
                // Keeps the counts of both sides, so that a prototype parsed with a wrong
                // parameter size can be traced to its header.
                result.byteCountDisagreements.push_back({name, candidate.declaredIn, candidate.byteCount, exports.byteCounts.at(name)});
            } else if (exports.bySymbol.count("_" + name)) {
                countLeftOut(result.leftOut, importedWithoutByteCount);
            } else if (unimported && candidate.origin == FunctionOrigin::Prototype) {
                // Reached when no import library has the name in either form, so the DLL check
                // cannot overrule an import library that contradicts the prototype. Functions of
                // other origins are not offered to it.
                unimported->push_back(&candidate);
            } else {
                countLeftOut(result.leftOut, notImported);
            }
            continue;
        }
        // Without an exported name there is nothing to look the function up by.
        if (symbol->second.exportName.empty()) {
            countLeftOut(result.leftOut, "exported by ordinal only");
            continue;
        }
        // The decorated symbol matched, but the DLL exports it under a different name, so the
        // entry's name would not be found there.
        if (symbol->second.exportName != name) {
            countLeftOut(result.leftOut, "exported under another name");
            continue;
        }
        verified.emplace(name, Verified{symbol->second.library, &candidate});
        if (keptFromOriginal(exports, symbolName, symbol->second.library)) countLeftOut(result.added, addedFromOriginalLibrary);
    }
    return verified;
}

}  // namespace

HeaderLibraries headerLibrariesOf(const std::map<std::string, FunctionCandidate>& functions, const ExportIndex& exports)
{
    // Takes the counts that importProven writes and is then dropped; passing nullptr keeps the DLL
    // check out, so this result rests on import libraries alone.
    ApiResult counts;
    return headerLibraries(importProven(functions, exports, counts, nullptr));
}

ApiResult verifyFunctions(const std::map<std::string, FunctionCandidate>& functions, const ExportIndex& exports,
                          const DllExportLookup& systemDlls, const HeaderLibraries* headerLibrariesGiven)
{
    ApiResult result;
    std::vector<const FunctionCandidate*> unimported;
    // Without a lookup for system DLLs no list is passed, and importProven counts those functions
    // as left out itself; with one, each of them is counted in the loop below.
    std::map<std::string, Verified> verified = importProven(functions, exports, result, systemDlls ? &unimported : nullptr);

    // The import libraries decide first which DLL a header's functions belong to; only that DLL's
    // own export table may then stand in for an import library that lacks one of them.
    const HeaderLibraries headerLibrary = headerLibrariesGiven ? *headerLibrariesGiven : headerLibraries(verified);
    // The header libraries are fixed before this loop, so a function confirmed here has no vote on
    // the DLL of its header.
    for (const FunctionCandidate* candidate : unimported) {
        std::string library;
        const char* reason = dllConfirmation(*candidate, headerLibrary, systemDlls, library);
        // An empty reason means confirmed, and library has been filled in.
        if (*reason) {
            countLeftOut(result.leftOut, reason);
            continue;
        }
        verified.emplace(candidate->name, Verified{library, candidate, true});
        countLeftOut(result.added, addedFromDllExports);
        ++result.confirmedByDllPerLibrary[library];
        result.confirmedByDll.push_back(candidate->name);
    }

    // Runs after both kinds of proof, so an A form finds its partner even when the DLL's table
    // confirmed one of them. Lines come in the order of the full names, which need not be the
    // order of the entries: Foo2 precedes FooA, though FooA may be listed as Foo.
    for (const auto& [name, function] : verified) {
        const std::string stem = name.substr(0, name.size() - 1);
        const char last = name.back();
        std::string entry = name;
        std::string alias;
        // The W form need not be proven; being declared is enough to show that the final A marks
        // the ANSI form and is not just the last letter of a name.
        if (last == 'A' && (verified.count(stem + "W") || functions.count(stem + "W"))) {
            // With MessageBoxA and MessageBoxW, the entry is MessageBox with alias "A". If the
            // plain name is itself a proven function, it keeps that entry and the A form stays
            // under its full name, so the two do not collide.
            if (verified.count(stem)) {
                countLeftOut(result.added, addedAnsiFullName);
            } else {
                entry = stem;
                alias = "A";
            }
        } else if (last == 'W' && verified.count(stem + "A")) {
            // A W form keeps its full name in any case; it is counted here when its A form is
            // proven too.
            countLeftOut(result.added, addedWideForm);
        }
        const FunctionCandidate& candidate = *function.candidate;
        if (candidate.origin != FunctionOrigin::Prototype) countLeftOut(result.added, originText(candidate.origin));
        // Tested before the slash, because a driver kit header lies in a subfolder as well and
        // would be counted under the wrong rule.
        if (isDriverKitHeader(candidate.header)) {
            countLeftOut(result.added, addedDriverKitHeader);
        } else if (candidate.header.find('/') != std::string::npos) {
            countLeftOut(result.added, addedSubfolderHeader);
        }
        // The alias field stays in place when empty, as in "kernel32,,", so the parameters begin
        // after the second comma.
        result.lines.push_back({entry, function.library + "," + alias + "," + candidate.parameters, candidate.header});
        // Pushed together with the line, so both lists share their indexes. It holds the full
        // name, which the line loses when the A is dropped.
        result.lineFunctions.push_back({name, function.library, candidate.parameterInfo, candidate.origin == FunctionOrigin::SdkMetadata});
        ++result.functionsPerLibrary[function.library];
    }
    return result;
}

std::string functionsSummary(const ApiResult& apis, const std::string& systemDllsDir, bool haveSystemDlls, long systemDllTablesRead)
{
    std::ostringstream out;
    out << "Functions per library:\n";
    for (const auto& [library, count] : apis.functionsPerLibrary) out << "  " << count << "  " << library << "\n";
    out << leftOutCountsText("Functions beyond plain stdcall prototypes:", apis.added);
    out << "Library of a function: " << libraryChoiceText() << "\n";
    // Added up from the counts per library, which verifyFunctions raises once for each function it
    // confirms.
    if (haveSystemDlls) {
        int confirmed = 0;
        for (const auto& [library, count] : apis.confirmedByDllPerLibrary) confirmed += count;
        out << "System DLLs (" << systemDllTablesRead << " export tables read): a stdcall prototype "
                << "that no import library names is kept when its header's DLL exports it; " << headerLibraryText() << "\n";
        out << "  " << confirmed << " confirmed by the DLL's export table, not by an import library";
        // Starts as a colon and becomes a comma after the first library, so the sentence ends
        // cleanly when no function was confirmed.
        const char* separator = ": ";
        for (const auto& [library, count] : apis.confirmedByDllPerLibrary) {
            out << separator << library << " " << count;
            separator = ", ";
        }
        out << "\n";
    } else {
        // An empty folder name means none was given; a name without DLLs at hand is reported as a
        // folder not found.
        out << "System DLLs: " << (systemDllsDir.empty() ? std::string("none given") : std::string("its folder not found"))
                << "; only the import libraries prove functions\n";
    }
    return out.str();
}
