#include "data_pipeline/generator/kinds/macro_functions.h"

#include <clang-c/Index.h>

#include "data_pipeline/generator/sources/clang_text.h"
#include "data_pipeline/generator/sources/parse_unit.h"

namespace {

constexpr std::int32_t slotBytes = 4;
// Renames are followed this far (InterlockedCompareExchangeAcquire64 goes through two).
constexpr int longestRenameChain = 8;

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

struct FunctionMacroVisit {
    const ParsedUnit* parsed;
    const std::set<std::string>* headers;
    const std::string* includeDir;
    std::vector<FunctionMacro> macros;
    std::set<std::string> seen;
};

// The parameter names between the parentheses after the macro's name; false for a variadic one.
bool macroParameters(CXTranslationUnit unit, CXCursor cursor, std::vector<std::string>& parameters)
{
    CXToken* tokens = nullptr;
    unsigned count = 0;
    clang_tokenize(unit, clang_getCursorExtent(cursor), &tokens, &count);
    bool closed = false;
    bool wellFormed = count >= 3 && takeString(clang_getTokenSpelling(unit, tokens[1])) == "(";
    for (unsigned i = 2; wellFormed && i < count && !closed; ++i) {
        const std::string spelling = takeString(clang_getTokenSpelling(unit, tokens[i]));
        const CXTokenKind kind = clang_getTokenKind(tokens[i]);
        if (spelling == ")") {
            closed = true;
        } else if (spelling == ",") {
            wellFormed = !parameters.empty();
        } else if (kind == CXToken_Identifier || kind == CXToken_Keyword) {
            parameters.push_back(spelling);
        } else {
            wellFormed = false;  // "..." or anything a parameter list of names does not hold
        }
    }
    clang_disposeTokens(unit, tokens, count);
    return wellFormed && closed;
}

CXChildVisitResult visitFunctionMacro(CXCursor cursor, CXCursor, CXClientData data)
{
    FunctionMacroVisit& visit = *static_cast<FunctionMacroVisit*>(data);
    if (clang_getCursorKind(cursor) != CXCursor_MacroDefinition || !clang_Cursor_isMacroFunctionLike(cursor)) {
        return CXChildVisit_Continue;
    }
    if (!startsWith(cursorFile(cursor), *visit.includeDir) || !visit.headers->count(topHeaderOf(*visit.parsed, cursor))) {
        return CXChildVisit_Continue;
    }
    FunctionMacro macro;
    macro.name = cursorSpelling(cursor);
    if (!visit.seen.insert(macro.name).second) return CXChildVisit_Continue;
    if (macroParameters(visit.parsed->unit, cursor, macro.parameters)) visit.macros.push_back(std::move(macro));
    return CXChildVisit_Continue;
}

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
    for (int step = 0; step < longestRenameChain; ++step) {
        const auto rename = renames.find(target);
        if (rename == renames.end()) break;
        target = rename->second;
        const auto function = functions.find(target);
        if (function != functions.end() && function->second.slotsKnown) return &function->second;
    }
    return nullptr;
}

}  // namespace

std::vector<FunctionMacro> collectFunctionMacros(const ParsedUnit& parsed, const std::set<std::string>& headers,
                                                 const std::string& includeDir)
{
    FunctionMacroVisit visit{&parsed, &headers, &includeDir, {}, {}};
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitFunctionMacro, &visit);
    return std::move(visit.macros);
}

void addMacroFunctions(const std::vector<FunctionMacro>& functionMacros, const std::vector<MacroDefinition>& objectMacros,
                       const ExportIndex& exports, std::map<std::string, FunctionCandidate>& functions)
{
    // A cdecl, inline or intrinsic declaration whose name the DLL exports as stdcall with the
    // same stack bytes.
    for (auto& [name, candidate] : functions) {
        if (candidate.leftOutReason == notStdcallReason && candidate.slotsKnown && isExported(exports, name, candidate.byteCount)) {
            candidate.leftOutReason.clear();
            candidate.origin = FunctionOrigin::Intrinsic;
        }
    }

    std::map<std::string, std::string> renames;
    for (const MacroDefinition& macro : objectMacros) {
        if (macro.body.size() == 1 && macro.body.front().isIdentifier && macro.body.front().spelling != macro.name) {
            renames.emplace(macro.name, macro.body.front().spelling);
        }
    }
    std::map<std::string, FunctionCandidate> added;
    for (const auto& [name, target] : renames) {
        if (hasUsablePrototype(functions, name)) continue;
        const FunctionCandidate* function = renamedFunction(name, renames, functions);
        if (!function || !isExported(exports, name, function->byteCount)) continue;
        FunctionCandidate candidate = *function;
        candidate.name = name;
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
    for (auto& [name, candidate] : added) functions[name] = std::move(candidate);
}
