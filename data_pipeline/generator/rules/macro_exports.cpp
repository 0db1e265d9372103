/*
 * Turns macros and declarations of another calling convention into function candidates wherever an
 * import library exports the name with fitting stack bytes. Three passes run in order of
 * precedence: declarations already present, then renaming macros, then function-like macros. The
 * last two collect their finds apart and merge them into the functions at the end.
 */
#include "data_pipeline/generator/rules/macro_exports.h"

namespace {

// A macro's parameters have no types, so each counts as one slot: the three of RtlMoveMemory make
// 12 bytes, and the export looked for is "_RtlMoveMemory@12".
constexpr std::int32_t slotBytes = 4;
// Renames are followed this far (InterlockedCompareExchangeAcquire64 goes through two).
constexpr int longestRenameChain = 8;

bool isExported(const ExportIndex& exports, const std::string& name, std::int32_t byteCount)
{
    return exports.bySymbol.count("_" + name + "@" + std::to_string(byteCount)) != 0;
}

bool hasUsablePrototype(const std::map<std::string, FunctionCandidate>& functions, const std::string& name)
{
    const auto found = functions.find(name);
    return found != functions.end() && found->second.leftOutReason.empty();
}

// The declared function a chain of renaming macros ends at; nullptr when it ends elsewhere.
const FunctionCandidate* renamedFunction(const std::string& name, const std::map<std::string, std::string>& renames,
                                         const std::map<std::string, FunctionCandidate>& functions)
{
    std::string target = name;
    // The bound also ends a circle of macros (A to B, B to A), which would otherwise never finish.
    for (int step = 0; step < longestRenameChain; ++step) {
        const auto rename = renames.find(target);
        if (rename == renames.end()) break;
        target = rename->second;
        const auto function = functions.find(target);
        // A function whose slots are unknown does not end the chain. One that carries a left-out
        // reason is accepted, since only its parameters are needed.
        if (function != functions.end() && function->second.slotsKnown) return &function->second;
    }
    return nullptr;
}

}  // namespace

void addMacroFunctions(const std::vector<FunctionMacro>& functionMacros, const std::vector<MacroDefinition>& objectMacros,
                       const ExportIndex& exports, std::map<std::string, FunctionCandidate>& functions)
{
    // A cdecl, inline or intrinsic declaration whose name the DLL exports as stdcall with the
    // same stack bytes.
    for (auto& [name, candidate] : functions) {
        // Only this one reason is lifted. It happens first so that the later passes see a usable
        // prototype and leave the name alone.
        if (candidate.leftOutReason == notStdcallReason && candidate.slotsKnown && isExported(exports, name, candidate.byteCount)) {
            candidate.leftOutReason.clear();
            candidate.origin = FunctionOrigin::Intrinsic;
        }
    }

    std::map<std::string, std::string> renames;
    for (const MacroDefinition& macro : objectMacros) {
        // Emplace keeps the first definition of a macro that is defined more than once.
        if (macro.body.size() == 1 && macro.body.front().isIdentifier && macro.body.front().spelling != macro.name) {
            renames.emplace(macro.name, macro.body.front().spelling);
        }
    }
    std::map<std::string, FunctionCandidate> added;
    for (const auto& [name, target] : renames) {
        if (hasUsablePrototype(functions, name)) continue;
        const FunctionCandidate* function = renamedFunction(name, renames, functions);
        // The bytes come from the function at the chain's end, but the export must bear the
        // macro's own name.
        if (!function || !isExported(exports, name, function->byteCount)) continue;
        FunctionCandidate candidate = *function;
        candidate.name = name;
        // The reason belonged to the function copied from, not to the export just proven under
        // this name.
        candidate.leftOutReason.clear();
        candidate.origin = FunctionOrigin::Renamed;
        added.emplace(name, std::move(candidate));
    }

    for (const FunctionMacro& macro : functionMacros) {
        const std::int32_t byteCount = static_cast<std::int32_t>(macro.parameters.size()) * slotBytes;
        if (hasUsablePrototype(functions, macro.name) || added.count(macro.name) || !isExported(exports, macro.name, byteCount)) continue;
        FunctionCandidate candidate;
        candidate.name = macro.name;
        for (const std::string& parameter : macro.parameters) {
            if (!candidate.parameters.empty()) candidate.parameters += ",";
            candidate.parameters += parameter + ".l";
            ParameterInfo info;
            info.name = parameter;
            candidate.parameterInfo.push_back(std::move(info));
        }
        candidate.byteCount = byteCount;
        candidate.slotsKnown = true;
        candidate.origin = FunctionOrigin::FunctionMacro;
        added.emplace(macro.name, std::move(candidate));
    }
    // Merged last, so that the passes look up declared functions only; an unusable candidate of
    // the same name is replaced.
    for (auto& [name, candidate] : added) functions[name] = std::move(candidate);
}
