/*
 * Proves functions of the SDK metadata by Wine's export lists where neither a header nor an import
 * library accounts for them. exportListFunctions first gathers the names already taken, then asks
 * proofRefusal about each remaining function, which tests the matching exports through
 * entryRefusal. The functions that pass are put into an ExportIndex made up for them, so
 * verifyFunctions can turn them into data lines as it does for import libraries. exportListSummary
 * then writes out the counts, the refusals and the byte disagreements.
 */
#include "data_pipeline/generator/more_functions/export_list_functions.h"

#include <set>
#include <sstream>

#include "data_pipeline/generator/ground/text_fields.h"

namespace {

constexpr const char* apiSetReason = "its DLL is an API set (API sets prove nothing)";
constexpr const char* noExportListReason = "its DLL has no export list in Wine's source";
constexpr const char* notExportedReason = "not in its DLL's export list";
constexpr const char* conventionReason = "exported with another calling convention (cdecl, varargs, thiscall, stub)";
constexpr const char* privateReason = "exported -private (for GetProcAddress only)";
constexpr const char* otherMachinesReason = "exported for other machines only (-arch=win64, -arch=!i386)";
constexpr const char* ordinalReason = "exported by ordinal only (-noname)";
constexpr const char* argumentTypeReason = "an argument of a type whose size is not certain (int128, segptr)";
constexpr const char* otherBytesReason = "the export list's arguments fill other stack bytes than the metadata's";
constexpr const char* apiSetPrefixes[] = {"api-ms-", "ext-ms-"};

bool isApiSet(const std::string& library)
{
    for (const char* prefix : apiSetPrefixes) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Case counts: the library name must be in lower case to match.
        if (library.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// Why an export of the name does not prove it for 32-bit x86; null where it does, with its bytes.
const char* entryRefusal(const ExportListEntry& entry, int& bytes)
{
    // Set before any test, so the caller has the count whenever null is returned. A negative value
    // stands for an argument whose size is not certain.
    bytes = argumentBytes(entry.arguments);
    // The order of the tests picks the reason that is reported: an export that is both cdecl and
    // -noname counts under its calling convention.
    if (entry.convention != stdcallConvention) return conventionReason;
    if (entry.forOtherMachines) return otherMachinesReason;
    if (entry.byOrdinalOnly) return ordinalReason;
    if (entry.isPrivate) return privateReason;
    if (bytes < 0) return argumentTypeReason;
    return nullptr;
}

// Why the export list of the function's DLL does not prove it; null where it does. Exports of the
// name with other bytes go to otherBytes.
const char* proofRefusal(const SdkFunction& function, const WineExportLists& lists, std::set<std::int32_t>& otherBytes)
{
    if (isApiSet(function.library)) return apiSetReason;
    const auto list = lists.byLibrary.find(function.library);
    if (list == lists.byLibrary.end()) return noExportListReason;
    const char* first = nullptr;
    // A list can hold several entries of one name, for instance one per machine, so a refused
    // entry does not end the search; one fitting entry is enough.
    for (const ExportListEntry& entry : list->second) {
        if (entry.name != function.name) continue;
        int bytes = 0;
        const char* refusal = entryRefusal(entry, bytes);
        if (!refusal && bytes == function.byteCount) return nullptr;
        // A usable export with the wrong size: if the metadata says 12 bytes and the entry's
        // arguments fill 8, then 8 is noted and the search goes on.
        if (!refusal) otherBytes.insert(bytes);
        if (!first) first = refusal;
    }
    // A size mismatch outranks the other refusals. With one entry for other machines and one
    // stdcall entry of other bytes, the mismatch is reported, since that export was otherwise fit
    // to prove the function.
    if (!otherBytes.empty()) return otherBytesReason;
    // first is still null here when no entry had the name.
    return first ? first : notExportedReason;
}

}  // namespace

ExportListFunctions exportListFunctions(const std::vector<SdkFunction>& functions, const HeaderFunctionNames& names,
                                        const std::vector<DataLine>& listed, const ExportIndex& importLibraries,
                                        const WineExportLists& exportLists)
{
    ExportListFunctions result;
    // A header's prototype that the catalogue does not list (no import library proves it: amsi.h's
    // AmsiInitialize) stands against nothing, nor the plain name of such an A/W pair.
    std::set<std::string> takenNames;
    for (const std::string& name : names.declared) {
        if (!names.unlistedPrototypes.count(name) && !names.unlistedPrototypes.count(name + "A") &&
            !names.unlistedPrototypes.count(name + "W")) {
            takenNames.insert(name);
        }
    }
    // Listed names are taken whether or not a header's prototype was let through above.
    insertListedNames(listed, takenNames);
    // Of one name for several DLLs, the first whose export list proves it; else the first refusal.
    std::map<std::string, const SdkFunction*> chosen;
    // A name ends up in chosen or in refusals, not in both, which keeps the counts below from
    // overlapping.
    std::map<std::string, const char*> refusals;
    std::map<std::string, ByteCountDisagreement> disagreements;
    std::set<std::string> candidateNames;
    for (const SdkFunction& function : functions) {
        // The lookup uses the caselessName form, so takenNames has to hold its names in that form
        // too.
        if (takenNames.count(caselessName(function.name))) continue;
        // An import library can know the name in two ways: with stack bytes, or as the bare symbol
        // "_Name". Either one rules the function out here.
        if (importLibraries.byteCounts.count(function.name) || importLibraries.bySymbol.count("_" + function.name)) continue;
        // A set, because the metadata can give one name for several DLLs; the candidates are
        // counted by name.
        candidateNames.insert(function.name);
        if (chosen.count(function.name)) continue;
        std::set<std::int32_t> otherBytes;
        const char* refusal = proofRefusal(function, exportLists, otherBytes);
        if (!refusal) {
            chosen.emplace(function.name, &function);
            // An earlier DLL may have been refused for this name; the proof found now withdraws
            // that refusal and its byte disagreement.
            refusals.erase(function.name);
            disagreements.erase(function.name);
            continue;
        }
        // emplace reports false when the name already has a refusal. Skipping then keeps the
        // disagreement tied to the recorded refusal: a later DLL's other bytes are not noted
        // beside an earlier DLL's reason.
        if (!refusals.emplace(function.name, refusal).second) continue;
        if (!otherBytes.empty()) disagreements[function.name] = {function.name, function.api, function.byteCount, otherBytes};
    }
    result.candidates = static_cast<int>(candidateNames.size());
    for (const auto& [name, reason] : refusals) countLeftOut(result.leftOut, result.examples, reason, name);
    for (auto& [name, disagreement] : disagreements) result.otherStackBytes.push_back(std::move(disagreement));

    std::map<std::string, FunctionCandidate> candidates;
    ExportIndex proof;
    for (const auto& [name, function] : chosen) {
        candidates.emplace(name, metadataCandidate(*function));
        // Gives the function the decorated symbol an import library would have: Foo with 12 stack
        // bytes becomes "_Foo@12", and byteCounts of Foo holds 12. The count was matched with the
        // export list in proofRefusal, so the index states nothing unproven.
        proof.bySymbol["_" + name + "@" + std::to_string(function->byteCount)] = {function->library, name};
        proof.byteCounts[name].insert(function->byteCount);
    }
    result.apis = verifyFunctions(candidates, proof);
    for (const DataLine& line : result.apis.lines) {
        // Declared names that were not let through as unlisted prototypes were skipped earlier, so
        // a declared name found here belongs to such a prototype. This is counted before
        // nameAnsiForms is given the lines to change.
        if (names.declared.count(caselessName(line.name + aliasOfLine(line)))) ++result.forUnlistedPrototypes;
    }
    nameAnsiForms(result.apis.lines, takenNames, result.ansiForms);
    return result;
}

std::string exportListSummary(const std::optional<ExportListFunctions>& functions, const std::string& whyNone)
{
    std::ostringstream out;
    // whyNone is used just in this case; with a result present it is ignored.
    if (!functions) {
        out << "Functions of the SDK metadata proven by Wine's export lists: none (" << whyNone << ")\n";
        return out.str();
    }
    const ApiResult& apis = functions->apis;
    out << "Functions of the SDK metadata proven by Wine's export lists: a function of the metadata that no header of either "
           "set declares in any form (but as a prototype the catalogue does not list, no import library proving it) and whose "
           "name no import library exports is added when Wine's export list of the DLL "
           "the metadata names exports it as stdcall with arguments that fill the metadata's stack bytes (long, ptr, str, "
           "wstr, float 4; int64, double 8); -private, -noname and exports for other machines prove nothing; its parameters "
           "coded and named as the metadata gives them\n";
    out << "  " << apis.lines.size() << " functions added of " << functions->candidates << " such functions of the metadata, "
        << functions->forUnlistedPrototypes << " of them for a header's prototype\n";
    out << addedPerLibraryLine(apis);
    if (functions->ansiForms.underPlainName) {
        out << "  " << functions->ansiForms.underPlainName << " A forms under their plain names beside a listed W form\n";
    }
    if (functions->ansiForms.keptUnderFullName) {
        out << "  " << functions->ansiForms.keptUnderFullName << " A forms under their full names: the plain name is declared or listed\n";
    }
    out << "  Not added:\n" << leftOutExamplesText("    ", functions->leftOut, functions->examples);
    out << "  Stack bytes of the export list's arguments not the metadata's (left out): " << functions->otherStackBytes.size() << "\n";
    for (const ByteCountDisagreement& entry : functions->otherStackBytes) {
        // The fields were filled from the metadata and the export list: declaredIn is the
        // function's api, declaredBytes the metadata's count, and importedBytes the differing
        // counts of the usable exports.
        out << "    " << entry.name << " (" << entry.declaredIn << "): " << entry.declaredBytes << " bytes, the export list";
        for (const std::int32_t bytes : entry.importedBytes) out << " " << bytes;
        out << "\n";
    }
    return out.str();
}
