/*
 * Finds out which structure a macro stands for by letting clang resolve it instead of expanding
 * the macro here. One function writes a probe typedef for each macro whose body could be a type
 * name; that text has to be part of the unit when it is parsed. The other then walks the parsed
 * unit, reads the type behind each probe and joins it to the macro list by name. The shared
 * typedef prefix links the two steps.
 */
#include "data_pipeline/generator/kinds/type_macros.h"

#include <clang-c/Index.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data_pipeline/generator/sources/clang_text.h"
#include "data_pipeline/generator/sources/parse_unit.h"

namespace {

constexpr const char* typeMacroPrefix = "kivgen_t_";
constexpr const char* reservedPrefix = "__";
constexpr const char* undefDirective = "undef";

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// A body of names, parentheses and commas may name a type: CHARFORMATA, __MINGW_NAME_AW(LVITEM).
bool mayNameType(const MacroDefinition& macro)
{
    // The emptiness test comes first because front() needs a token. A body opening with a
    // parenthesis, such as (LVITEM), is refused here.
    if (macro.body.empty() || !macro.body.front().isIdentifier || startsWith(macro.name, reservedPrefix)) return false;
    return std::all_of(macro.body.begin(), macro.body.end(), [](const MacroToken& token) {
        return token.isIdentifier || token.spelling == "(" || token.spelling == ")" || token.spelling == ",";
    });
}

struct TypeMacroVisit {
    std::map<std::string, std::string> targets;
};

CXChildVisitResult visitTypeMacro(CXCursor cursor, CXCursor, CXClientData data)
{
    if (clang_getCursorKind(cursor) != CXCursor_TypedefDecl || clang_isInvalidDeclaration(cursor)) return CXChildVisit_Continue;
    const std::string name = cursorSpelling(cursor);
    if (!startsWith(name, typeMacroPrefix)) return CXChildVisit_Continue;
    // Only elaborated wrappers are peeled off, not typedefs, so the result keeps the typedef name
    // the macro reaches; the canonical type serves just to test for a record.
    CXType named = clang_getTypedefDeclUnderlyingType(cursor);
    while (named.kind == CXType_Elaborated) named = clang_Type_getNamedType(named);
    // A typedef name of a complete structure; a pointer typedef (LPLVITEM) or a bare tag is none.
    if (named.kind != CXType_Typedef || clang_getCanonicalType(named).kind != CXType_Record || clang_Type_getSizeOf(named) <= 0) {
        return CXChildVisit_Continue;
    }
    static_cast<TypeMacroVisit*>(data)->targets.emplace(name.substr(std::string(typeMacroPrefix).size()),
                                                        takeString(clang_getTypedefName(named)));
    // Continue, not Recurse: the probes stand at the top level of the unit.
    return CXChildVisit_Continue;
}

// The names that a header's #undef lines name.
std::set<std::string> undefinedNames(const std::string& path)
{
    std::set<std::string> names;
    // A file that does not open gives no lines, hence an empty set.
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string hash;
        std::string directive;
        std::string name;
        if (!(words >> hash)) continue;
        // "# undef X" splits into three words, "#undef X" into two; both spellings end with the
        // directive alone.
        if (hash == "#") {
            words >> directive;
        } else if (hash.size() > 1 && hash.front() == '#') {
            directive = hash.substr(1);
        }
        if (directive == undefDirective && words >> name) names.insert(name);
    }
    return names;
}

}  // namespace

std::string typeMacroText(const std::vector<MacroDefinition>& macros)
{
    std::string text = "\n";
    for (const MacroDefinition& macro : macros) {
        if (!mayNameType(macro)) continue;
        // The #ifdef drops a macro that is no longer defined at the end of the unit. LVITEM yields
        // "typedef LVITEM kivgen_t_LVITEM;".
        text += "#ifdef " + macro.name + "\ntypedef " + macro.name + " " + typeMacroPrefix + macro.name + ";\n#endif\n";
    }
    return text;
}

std::vector<TypeMacro> typeMacros(const ParsedUnit& parsed, const std::vector<MacroDefinition>& macros, const std::string& includeDir)
{
    TypeMacroVisit visit;
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitTypeMacro, &visit);
    std::vector<TypeMacro> found;
    std::map<std::string, std::set<std::string>> undefinedIn;  // header: the names it #undefs
    // A macro listed twice gives two entries with the same target, the one in force where the
    // probes stand.
    for (const MacroDefinition& macro : macros) {
        const auto target = visit.targets.find(macro.name);
        if (target == visit.targets.end() || target->second == macro.name) continue;
        const std::string via = macro.body.size() == 1 ? macro.body.front().spelling : std::string();
        // Each header's #undef lines are read once and kept for its further macros.
        auto undefined = undefinedIn.find(macro.header);
        if (undefined == undefinedIn.end()) undefined = undefinedIn.emplace(macro.header, undefinedNames(includeDir + "/" + macro.header)).first;
        found.push_back({macro.name, target->second, via, macro.header, undefined->second.count(macro.name) != 0});
    }
    return found;
}
