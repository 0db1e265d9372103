/*
 * Turns decorated import-library exports that nothing declares into catalogue functions, where
 * Wine's source of the claiming DLL fits their stack bytes. The main pass takes each symbol
 * through a chain of refusals that ends in the look-up of a Wine definition; a null refusal means
 * proven. Proven exports collect in a candidate map and, side by side, in a reduced export index,
 * and both go to verifyFunctions once the pass is over. Refused ones are counted by reason with an
 * example, which the summary prints. The reasons are shared constants, and one of them also serves
 * as a marker compared by address.
 */
#include "data_pipeline/generator/more_functions/wine_defined_exports.h"

#include <sstream>

#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/kinds/c_types.h"

namespace {

constexpr const char* fastcallReason = "a fastcall export (@Name@N)";
constexpr const char* ordinalReason = "exported by ordinal only";
constexpr const char* renamedReason = "exported under another name";
constexpr const char* helperReason = "a COM proxy/stub or marshalling helper";
constexpr const char* ordinalInWineReason = "exported by ordinal only in Wine's export list of the DLL (-noname)";
constexpr const char* noDefinitionReason = "no stdcall definition of the name in Wine's source";
constexpr const char* elsewhereReason = "defined by Wine's source only in another DLL's folder";
constexpr const char* unreadableReason = "a parameter whose stack units cannot be read from its type";
constexpr const char* structureReason = "a structure passed by value (its slots are not read from Wine's source)";
constexpr const char* otherBytesReason = "the definition's parameters fill other stack bytes than the import's";
constexpr const char* repeatedReason = "the name again, with other stack bytes, in another import library";
constexpr const char* unnamedPrefix = "p";
constexpr std::int32_t bytesPerUnit = 4;

// The slots of a definition's parameters, each with its type as the naming pass reads it; the
// reason where they cannot be read or do not fill byteCount.
const char* slotsOfDefinition(const SourceDefinition& definition, std::int32_t byteCount, FunctionParameters& parameters)
{
    // The same vector is handed in again for each twin definition, so what a refused twin left
    // behind has to go first.
    parameters.clear();
    std::int32_t units = 0;
    for (const SourceParameter& parameter : definition.parameters) {
        // A negative unit count marks a type that cannot be read. Testing it before the slots are
        // asked for keeps this reason apart from the structure one below.
        if (stackUnitsOfTypeText(parameter.typeText, ParameterInfo()) < 0) return unreadableReason;
        ParameterInfo info = parameterOfTypeText(parameter.typeText);
        info.slots = slotsOfTypeText(parameter.typeText);
        if (info.slots.empty()) return structureReason;
        info.slotCount = static_cast<int>(info.slots.size());
        units += info.stackUnits();
        parameters.push_back(std::move(info));
    }
    // Six parameters of one unit each make 24 bytes and fit _Name@24; a double and a pointer make
    // three units, so they fit @12 and are refused for @8. A definition without parameters fits
    // @0.
    return units * bytesPerUnit == byteCount ? nullptr : otherBytesReason;
}

// Why Wine's source does not prove the export of library; null where a definition there does,
// the candidate filled from it.
const char* proofRefusal(const std::string& name, std::int32_t byteCount, const std::string& library,
                         const SourceDefinitions& definitions, FunctionCandidate& candidate)
{
    // Definitions are looked up by the exact name, letter case included, unlike the caseless test
    // against the names already taken.
    const auto found = definitions.find(name);
    if (found == definitions.end()) return noDefinitionReason;
    // Stands if every definition of the name lies in another DLL's folder.
    const char* reason = elsewhereReason;
    // Of twins in one folder (one for __i386__, one for other machines), the first that fits.
    for (const SourceDefinition& definition : found->second) {
        if (definition.library != library) continue;
        const char* refusal = slotsOfDefinition(definition, byteCount, candidate.parameterInfo);
        if (!refusal) {
            // The parameters that slotsOfDefinition has just filled stay in the candidate together
            // with the file they came from, so the two belong to the same twin.
            candidate.declaredIn = definition.file;
            return nullptr;
        }
        // The first refusal from the right folder replaces the default, and later twins do not
        // overwrite it. The test compares addresses, which works because both sides come from the
        // same constant.
        if (reason == elsewhereReason) reason = refusal;
    }
    return reason;
}

// Codes the parameters as comma-separated entries under placeholder names. The number counts
// parameters, not slots: if the second parameter has two slots, both entries begin with p2 and
// differ by the slot's suffix.
std::string placeholderSlots(const FunctionParameters& parameters)
{
    std::string text;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        for (const ParameterSlot& slot : parameters[i].slots) {
            if (!text.empty()) text += ",";
            text += unnamedPrefix + std::to_string(i + 1) + slot.suffix + "." + slot.code;
        }
    }
    return text;
}

}  // namespace

// Keys are made with caselessName, the form in which wineDefinedExports looks names up.
std::set<std::string> metadataFunctionNames(const std::vector<SdkFunction>& functions)
{
    std::set<std::string> names;
    for (const SdkFunction& function : functions) names.insert(caselessName(function.name));
    return names;
}

WineDefinedExports wineDefinedExports(const ExportIndex& exports, const HeaderFunctionNames& names,
                                      const std::set<std::string>& metadataNames, const std::vector<DataLine>& listed,
                                      const SourceDefinitions& wineDefinitions, const WineExportLists& exportLists)
{
    WineDefinedExports result;
    // One set of caseless names gathers what the headers declare, what the metadata declares and
    // what is listed already, so a single look-up per export covers all three.
    std::set<std::string> takenNames = names.declared;
    takenNames.insert(metadataNames.begin(), metadataNames.end());
    insertListedNames(listed, takenNames);
    // The names a DLL exports by ordinal alone (shlwapi's FDSA_Initialize): an import by name fails there.
    std::map<std::string, std::set<std::string>> ordinalOnly;
    for (const auto& [library, entries] : exportLists.byLibrary) {
        for (const ExportListEntry& entry : entries) {
            if (entry.byOrdinalOnly) ordinalOnly[library].insert(entry.name);
        }
    }
    std::map<std::string, FunctionCandidate> candidates;
    ExportIndex proof;
    for (const auto& [symbol, exported] : exports.bySymbol) {
        const std::int32_t byteCount = stdcallByteCount(symbol);
        // A negative count means that the symbol carries no byte count to check a definition
        // against; such a symbol is not counted as undeclared either.
        if (byteCount < 0) continue;
        const std::string name(undecoratedName(symbol));
        if (takenNames.count(caselessName(name))) continue;
        // Counted before any refusal, so the total covers both the exports added and those left
        // out.
        ++result.undeclaredExports;
        FunctionCandidate candidate;
        const char* refusal = nullptr;
        // The first reason that applies is the one reported. The source look-up comes last because
        // it is the step that fills the candidate.
        if (symbol.front() == '@') refusal = fastcallReason;
        else if (exported.exportName.empty()) refusal = ordinalReason;
        else if (exported.exportName != name) refusal = renamedReason;
        else if (isMarshallingHelper(name)) refusal = helperReason;
        else if (candidates.count(name)) refusal = repeatedReason;
        else if (ordinalOnly.count(exported.library) && ordinalOnly.at(exported.library).count(name)) refusal = ordinalInWineReason;
        else refusal = proofRefusal(name, byteCount, exported.library, wineDefinitions, candidate);
        if (refusal) {
            countLeftOut(result.leftOut, result.examples, refusal, symbol + " (" + exported.library + ")");
            continue;
        }
        candidate.name = name;
        // Made from the slots that proofRefusal left in parameterInfo, so it has to follow a
        // successful proof.
        candidate.parameters = placeholderSlots(candidate.parameterInfo);
        candidate.byteCount = byteCount;
        candidate.origin = FunctionOrigin::WineDefinition;
        candidate.slotsKnown = true;
        candidates.emplace(name, std::move(candidate));
        // The reduced index receives the very symbol that was proven and its byte count. A refused
        // symbol with the same plain name therefore plays no part in the verification.
        proof.bySymbol.insert({symbol, exported});
        proof.byteCounts[name].insert(byteCount);
        // Carries over the other libraries recorded for this symbol, which the reduced index would
        // otherwise lack.
        const auto others = exports.alsoExportedBy.find(symbol);
        if (others != exports.alsoExportedBy.end()) proof.alsoExportedBy.insert(*others);
    }
    result.apis = verifyFunctions(candidates, proof);
    // Runs on the verified lines. The set passed in holds the names taken before this pass; the
    // functions just added were not put into it.
    nameAnsiForms(result.apis.lines, takenNames, result.ansiForms);
    return result;
}

std::string wineDefinedSummary(const std::optional<WineDefinedExports>& functions, const std::string& whyNone)
{
    std::ostringstream out;
    // Without a result the section shrinks to one line that gives the caller's reason, so the
    // summary still says that the step yielded nothing.
    if (!functions) {
        out << "Functions only an import library and Wine's definitions know: none (" << whyNone << ")\n";
        return out.str();
    }
    const ApiResult& apis = functions->apis;
    out << "Functions only an import library and Wine's definitions know: an export _Name@N of a system import library "
           "(no C runtime) that no header of either set declares in any form and the SDK metadata does not declare is "
           "added when Wine's source of the DLL that claims it defines Name as a stdcall function whose parameters fill N "
           "bytes (a pointer, handle or 32-bit scalar 4, double and the 64-bit integers 8; a definition with a type whose "
           "units cannot be read proves nothing; nor is a name that Wine's export list of the DLL exports by ordinal alone, "
           "-noname, listed); its parameters coded from the definition's types and named by the rule "
           "of parameter names (the definition's names, else the type rule)\n";
    out << "  " << apis.lines.size() << " functions added of " << functions->undeclaredExports << " decorated exports that nothing declares\n";
    out << addedPerLibraryLine(apis);
    // The two lines on A forms appear only when their counts are not zero.
    if (functions->ansiForms.underPlainName) {
        out << "  " << functions->ansiForms.underPlainName << " A forms under their plain names beside a declared W form\n";
    }
    if (functions->ansiForms.keptUnderFullName) {
        out << "  " << functions->ansiForms.keptUnderFullName << " A forms under their full names: the plain name is declared or listed\n";
    }
    out << "  Not added:\n" << leftOutExamplesText("    ", functions->leftOut, functions->examples);
    return out.str();
}
