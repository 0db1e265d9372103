/*
 * Finds the structure types that macros name, LVITEM for LVITEMA, and enters those plain names in
 * the map of types. typeMacroText writes one typedef per likely macro, to be parsed after the
 * headers; typeMacros reads from the parsed unit what each typedef resolved to. addPlainNameTypes
 * then merges the findings of all clean jobs, chooses one definition per name and sorts the names
 * into A forms, renames, working macros and others. ansiWidePairs needs that result and the
 * extended map, so it comes last.
 */
#include "tools/catalogue_generator/plain_type_names.h"

#include <clang-c/Index.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "tools/catalogue_generator/clang_text.h"
#include "tools/catalogue_generator/header_units.h"
#include "tools/catalogue_generator/parse_unit.h"

namespace {

// Ties the two halves together: typeMacroText puts it before the macro's name, and visitTypeMacro
// knows its typedefs by it and cuts it off again.
constexpr const char* typeMacroPrefix = "kivgen_t_";
constexpr const char* reservedPrefix = "__";
constexpr char ansiLetter = 'A';
constexpr char wideLetter = 'W';
constexpr char separator = '_';
constexpr const char* undefDirective = "undef";
// Ends the walk in endsIn when macros are defined in a circle, such as X as Y and Y as X.
constexpr int deepestChain = 16;  // plain names defined as other plain names, never this many

// Whether a macro's chain of definitions ends at (name, the type it names, the one name it is defined as).
using ChainEnd = std::function<bool(const std::string&, const std::string&, const std::string&)>;

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// A body of names, parentheses and commas may name a type: CHARFORMATA, __MINGW_NAME_AW(LVITEM).
bool mayNameType(const MacroDefinition& macro)
{
    // The first token must be an identifier, which rules out numbers, strings and bodies in
    // parentheses. A macro that passes but names a function or a value does little harm: its
    // typedef is invalid and visitTypeMacro skips it.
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
    // Only elaborated layers are peeled off. The typedef below them must stay, because its name is
    // what gets recorded: for "typedef LVITEMA kivgen_t_LVITEM" the entry is LVITEM with the
    // target LVITEMA.
    CXType named = clang_getTypedefDeclUnderlyingType(cursor);
    while (named.kind == CXType_Elaborated) named = clang_Type_getNamedType(named);
    // A typedef name of a complete structure; a pointer typedef (LPLVITEM) or a bare tag is none.
    if (named.kind != CXType_Typedef || clang_getCanonicalType(named).kind != CXType_Record || clang_Type_getSizeOf(named) <= 0) {
        return CXChildVisit_Continue;
    }
    static_cast<TypeMacroVisit*>(data)->targets.emplace(name.substr(std::string(typeMacroPrefix).size()),
                                                        takeString(clang_getTypedefName(named)));
    return CXChildVisit_Continue;
}

// The name with the letter at `at` (and the separator before it, for the _A form) taken out.
std::string withoutLetter(const std::string& name, std::size_t at, bool withSeparator)
{
    // ("LVITEMA", 6, false) and ("LVITEM_A", 7, true) both give "LVITEM". With withSeparator, `at`
    // must be above 0, or at - 1 wraps round; callers check for the separator first.
    return withSeparator ? name.substr(0, at - 1) + name.substr(at + 1) : name.substr(0, at) + name.substr(at + 1);
}

// The names that a header's #undef lines name.
std::set<std::string> undefinedNames(const std::string& path)
{
    // The lines are read as plain text without regard to #if, so an #undef in a branch that isn't
    // taken counts as well. A file that can't be opened gives an empty set.
    std::set<std::string> names;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string hash;
        std::string directive;
        std::string name;
        if (!(words >> hash)) continue;
        // Both spellings are accepted: "# undef NAME", where the directive is a word of its own,
        // and "#undef NAME", where it is joined to the hash.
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
        // The #ifdef passes over macros that a later header has undefined by the end of the unit.
        // In "typedef LVITEM kivgen_t_LVITEM;" only the first LVITEM is expanded, since the
        // prefixed name is a single token of its own.
        text += "#ifdef " + macro.name + "\ntypedef " + macro.name + " " + typeMacroPrefix + macro.name + ";\n#endif\n";
    }
    return text;
}

// The unit must have been parsed with typeMacroText's output for these macros as its extra text;
// otherwise there are no typedefs to find and the result is empty.
std::vector<TypeMacro> typeMacros(const ParsedUnit& parsed, const std::vector<MacroDefinition>& macros, const std::string& includeDir)
{
    TypeMacroVisit visit;
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitTypeMacro, &visit);
    std::vector<TypeMacro> found;
    std::map<std::string, std::set<std::string>> undefinedIn;  // header: the names it #undefs
    for (const MacroDefinition& macro : macros) {
        const auto target = visit.targets.find(macro.name);
        if (target == visit.targets.end() || target->second == macro.name) continue;
        // Only a body of one token can be followed further: TOOLINFO, defined as TTTOOLINFO, has
        // that as its via, while __MINGW_NAME_AW(LVITEM) has four tokens and leaves via empty.
        const std::string via = macro.body.size() == 1 ? macro.body.front().spelling : std::string();
        // Many macros share a header, so each header's #undef lines are read once and kept.
        auto undefined = undefinedIn.find(macro.header);
        if (undefined == undefinedIn.end()) undefined = undefinedIn.emplace(macro.header, undefinedNames(includeDir + "/" + macro.header)).first;
        found.push_back({macro.name, target->second, via, macro.header, undefined->second.count(macro.name) != 0});
    }
    return found;
}

bool isAnsiFormOf(const std::string& ansi, const std::string& plain)
{
    // The A form is longer by one character (LVITEMA) or by two (an added _A).
    if (ansi.size() != plain.size() + 1 && ansi.size() != plain.size() + 2) return false;
    // Every A is tried, because the letter need not be the last: for "PROPSHEETPAGEA_V1" and
    // "PROPSHEETPAGE_V1" the A in PAGE fails and the next one, at 13, matches.
    for (std::size_t at = 0; at < ansi.size(); ++at) {
        if (ansi[at] != ansiLetter) continue;
        const bool separated = at > 0 && ansi[at - 1] == separator;
        if (withoutLetter(ansi, at, false) == plain || (separated && withoutLetter(ansi, at, true) == plain)) return true;
    }
    return false;
}

PlainNames addPlainNameTypes(const std::vector<UnitJob>& jobs, const std::set<std::string>& topLevel,
                             std::map<std::string, TypeCandidate>& types)
{
    PlainNames result;
    std::map<std::string, std::vector<Definition>> definitions;
    std::map<std::string, std::vector<std::string>> vias;  // in the order of definitions
    std::set<std::string> undefined;                       // by a header that defines it
    for (const UnitJob& job : jobs) {
        // Jobs that aren't clean contribute nothing, neither definitions nor names for macroNamed.
        if (!job.clean) continue;
        for (const MacroDefinition& macro : job.macros) {
            // Takes in macros that name no type at all; ansiWidePairs uses the set to see that a
            // plain name exists even where no structure stands behind it.
            if (!macro.body.empty()) result.macroNamed.insert(macro.name);
        }
        for (const TypeMacro& macro : job.typeMacros) {
            // definitions and vias grow in step, since the one index chosen for a name is used in
            // both.
            definitions[macro.name].push_back({job.header, job.prerequisites, macro.header, macro.target});
            vias[macro.name].push_back(macro.via);
            if (macro.undefinedByHeader) undefined.insert(macro.name);
        }
    }
    std::vector<SeveralDefinitions> several;
    std::map<std::string, std::size_t> chosen;
    for (const auto& [name, list] : definitions) chosen.emplace(name, chooseDefinition(name, list, several));
    // Whether the chosen definition of name, or of a macro it is defined as that names the same
    // type (TOOLINFO is TTTOOLINFO), ends the chain as `ends` says.
    std::function<bool(const std::string&, const ChainEnd&, int)> endsIn = [&](const std::string& name, const ChainEnd& ends, int depth) {
        const auto at = chosen.find(name);
        if (at == chosen.end() || depth > deepestChain) return false;
        // For TOOLINFO the target is TTTOOLINFOA, which isn't its own A form, so the walk goes on
        // to TTTOOLINFO, which names the same type and whose A form it is.
        const std::string& target = definitions.at(name)[at->second].value;
        const std::string& via = vias.at(name)[at->second];
        if (ends(name, target, via)) return true;
        const auto next = chosen.find(via);
        // The next macro must name the same type, because its chosen definition may come from
        // another header and mean something else; the chain then counts as broken.
        return next != chosen.end() && definitions.at(via)[next->second].value == target && endsIn(via, ends, depth + 1);
    };
    // A plain name names its A form by the A/W macro of the headers (the name with A put in); a
    // macro set to an A name directly (TOOLINFOA, a COM header's INTERFACE) is none, at most a rename.
    const ChainEnd atAnsiForm = [](const std::string& name, const std::string& target, const std::string&) {
        return isAnsiFormOf(target, name);
    };
    // A rename is one name (NM_LISTVIEW as NMLISTVIEW), each macro of its chain one name too.
    const ChainEnd atTypedef = [](const std::string&, const std::string& target, const std::string& via) { return via == target; };
    auto addCopy = [&](const std::string& name, std::size_t index, const TypeCandidate& named) {
        // The layout comes from the named type, but header, origin and rank come from the macro,
        // since a program has the plain name only where the macro is defined.
        TypeCandidate candidate = named;
        candidate.header = definitions.at(name)[index].header;
        candidate.origin = originHeaders(definitions.at(name)[index], topLevel);
        candidate.rank = nameRank(definitions.at(name), index);
        types.emplace(name, std::move(candidate));
    };
    for (const auto& [name, index] : chosen) {
        const Definition& where = definitions.at(name)[index];
        const auto named = types.find(where.value);
        // A real type of the same name takes precedence over the macro, which is then recorded in
        // none of the result's name maps.
        if (types.count(name)) continue;
        if (named != types.end() && endsIn(name, atAnsiForm, 0)) {
            result.ansiFormOf.emplace(name, where.value);
            addCopy(name, index, named->second);
            continue;
        }
        // Filled for renames and working macros too, and for targets missing from types, so that
        // ansiWidePairs can say what the macro names instead.
        result.otherTarget.emplace(name, where.value);
        if (named == types.end() || !endsIn(name, atTypedef, 0)) continue;
        // A name that its header also undefines gets no entry in types. One clean job that reports
        // it is enough.
        if (undefined.count(name)) {
            result.workingMacros.insert(name);
            continue;
        }
        result.renamed.emplace(name, where.value);
        addCopy(name, index, named->second);
        // addCopy has surely made the entry, as the check at the top of the loop found none under
        // this name.
        types.at(name).renames = where.value;
    }
    // chooseDefinition reported on every macro name; only the names that were entered in types are
    // of interest to the caller.
    for (SeveralDefinitions& entry : several) {
        if (result.ansiFormOf.count(entry.name) || result.renamed.count(entry.name)) result.several.push_back(std::move(entry));
    }
    return result;
}

std::vector<AnsiWidePair> ansiWidePairs(const PlainNames& plainNames, const std::map<std::string, TypeCandidate>& types,
                                        const std::set<std::string>& listed, const std::map<std::string, std::string>& whyNotListed)
{
    std::vector<AnsiWidePair> pairs;
    for (const auto& [ansi, candidate] : types) {
        // These are plain names that addPlainNameTypes entered, not A forms, even when they
        // contain an A.
        if (plainNames.ansiFormOf.count(ansi) || plainNames.renamed.count(ansi)) continue;
        for (std::size_t at = 0; at < ansi.size(); ++at) {
            if (ansi[at] != ansiLetter) continue;
            std::string wide = ansi;
            // For LVITEMA this tries LVITEMW. A name with several A's is tried at each, and only
            // those where the W form is a type of its own go on.
            wide[at] = wideLetter;
            if (!types.count(wide) || plainNames.renamed.count(wide)) continue;
            std::vector<std::string> plains = {withoutLetter(ansi, at, false)};
            // A name ending in _A gives two possible plain names, with and without the underscore;
            // the check below keeps those that exist, so one A/W pair can yield two entries.
            if (at > 0 && ansi[at - 1] == separator) plains.push_back(withoutLetter(ansi, at, true));
            for (const std::string& plain : plains) {
                if (plain.empty() || (!types.count(plain) && !plainNames.macroNamed.count(plain))) continue;
                AnsiWidePair pair{ansi, wide, plain, ""};
                const auto why = whyNotListed.find(plain);
                const auto other = plainNames.otherTarget.find(plain);
                // The order sets which reason wins. An empty reason means the plain name is
                // listed; a recorded reason for leaving it out comes before anything deduced from
                // the macro.
                if (listed.count(plain)) {
                    pair.missingReason.clear();
                } else if (why != whyNotListed.end()) {
                    pair.missingReason = why->second;
                } else if (other != plainNames.otherTarget.end()) {
                    pair.missingReason = "the macro names " + other->second + " in the ANSI view";
                } else {
                    pair.missingReason = "the macro names no structure in the ANSI view";
                }
                pairs.push_back(std::move(pair));
            }
        }
    }
    return pairs;
}
