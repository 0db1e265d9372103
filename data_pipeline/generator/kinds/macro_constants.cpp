/*
 * Turns object-like macros and enumerators into the constant texts of the data file, letting clang
 * compute the macros' values. collectMacros picks the macros of a parsed unit, evaluationText
 * writes variable declarations that use them, and evaluateMacros reads the values back from a unit
 * parsed with that text appended. The name prefixes of those variables are the link between the
 * last two. constantDefinitions then merges the units, choosing hex or decimal from the source
 * tokens and recording a reason for what it leaves out.
 */
#include "data_pipeline/generator/kinds/macro_constants.h"

#include <clang-c/Index.h>

#include <algorithm>
#include <cstdio>

#include "data_pipeline/generator/sources/clang_text.h"
#include "data_pipeline/generator/sources/parse_unit.h"
#include "data_pipeline/generator/sources/record_fields.h"

namespace {

// The five prefixes must have the same length: visitEvaluation strips the length of valuePrefix
// from a name, whichever of them it starts with.
constexpr const char* valuePrefix = "kivgen_v_";
constexpr const char* pointerPrefix = "kivgen_p_";
constexpr const char* stringPrefix = "kivgen_s_";
constexpr const char* lengthPrefix = "kivgen_n_";
constexpr const char* arrayPrefix = "kivgen_a_";
constexpr long long pointerBytes = 4;
constexpr const char* reservedPrefix = "__";
constexpr const char* reservedNameReason = "compiler-internal name (__...)";
constexpr const char* tooWideReason = "does not fit in 32 bits";
// Together these accept both readings of a 32-bit value, from -2147483648 as signed up to
// 4294967295 as unsigned.
constexpr long long lowest32 = -2147483648LL;
constexpr long long highestUnsigned32 = 4294967295LL;
constexpr unsigned long long unsigned32Mask = 0xFFFFFFFFULL;

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// Both members hold the same names, each once; visitMacro updates them together.
struct MacroVisit {
    std::map<std::string, CXCursor> last;   // by name
    std::vector<std::string> order;         // names by their last definition
};

std::vector<MacroToken> bodyTokens(CXTranslationUnit unit, CXCursor cursor)
{
    std::vector<MacroToken> body = cursorTokens(unit, cursor);
    if (!body.empty()) body.erase(body.begin());  // the macro's name
    return body;
}

// A redefinition replaces the cursor and moves the name to the end: definitions A, B, A leave the
// order B, A. The find cannot miss, because a name in last is also in order.
CXChildVisitResult visitMacro(CXCursor cursor, CXCursor, CXClientData data)
{
    MacroVisit& visit = *static_cast<MacroVisit*>(data);
    if (clang_getCursorKind(cursor) != CXCursor_MacroDefinition) return CXChildVisit_Continue;
    const std::string name = cursorSpelling(cursor);
    if (visit.last.count(name)) visit.order.erase(std::find(visit.order.begin(), visit.order.end(), name));
    visit.last[name] = cursor;
    visit.order.push_back(name);
    return CXChildVisit_Continue;
}

// An unsigned value above the long long range comes back negative, 0xFFFFFFFFFFFFFFFF as -1, so
// the number means nothing without isUnsigned. integerConstantText casts it back before comparing.
long long valueOf(CXEvalResult result, bool& isUnsigned)
{
    isUnsigned = clang_EvalResult_isUnsignedInt(result) != 0;
    return isUnsigned ? static_cast<long long>(clang_EvalResult_getAsUnsigned(result)) : clang_EvalResult_getAsLongLong(result);
}

bool isIntegerType(CXType type)
{
    return isIntegerKind(type.kind) || type.kind == CXType_Enum;
}

// Pointer values are kept apart because the pointer declaration is written for integer macros too;
// evaluateMacros merges only those whose macro is in pointerTyped.
struct EvaluationVisit {
    std::map<std::string, MacroValue> values;
    std::map<std::string, MacroValue> pointerValues;
    std::set<std::string> pointerTyped;               // macros whose value is a pointer
    std::map<std::string, long long> stringLengths;   // sizeof of the string less its terminator
};

// Whether an expression casts a pointer to a wider integer: clang's evaluation zero-extends the
// 32-bit pointer where the compilers for Windows sign-extend it.
CXChildVisitResult visitWideningCast(CXCursor cursor, CXCursor, CXClientData data)
{
    if (clang_getCursorKind(cursor) == CXCursor_CStyleCastExpr) {
        const CXType target = clang_getCanonicalType(clang_getCursorType(cursor));
        bool fromPointer = false;
        clang_visitChildren(cursor, [](CXCursor operand, CXCursor, CXClientData found) {
            // A cast's children can start with a reference to the target type, so the first
            // expression among them is taken as the operand.
            if (clang_isExpression(clang_getCursorKind(operand))) {
                *static_cast<bool*>(found) = clang_getCanonicalType(clang_getCursorType(operand)).kind == CXType_Pointer;
                return CXChildVisit_Break;
            }
            return CXChildVisit_Continue;
        }, &fromPointer);
        // For a pointer holding 0xFFFFFFFF, zero extension gives 4294967295 and sign extension
        // gives -1, so the evaluated number cannot be relied on.
        if (fromPointer && target.kind != CXType_Pointer && clang_Type_getSizeOf(target) > pointerBytes) {
            *static_cast<bool*>(data) = true;
            return CXChildVisit_Break;
        }
    }
    // The cast may sit inside parentheses or a larger expression, so the search goes down the
    // whole initializer.
    return CXChildVisit_Recurse;
}

CXChildVisitResult visitEvaluation(CXCursor cursor, CXCursor, CXClientData data)
{
    EvaluationVisit& visit = *static_cast<EvaluationVisit*>(data);
    // evaluationText writes declarations that cannot suit every macro, such as a string pointer
    // set to an integer. Those the parser marks invalid are dropped here.
    if (clang_getCursorKind(cursor) != CXCursor_VarDecl || clang_isInvalidDeclaration(cursor)) return CXChildVisit_Continue;
    const std::string name = cursorSpelling(cursor);
    const bool isValue = startsWith(name, valuePrefix);
    const bool isPointer = startsWith(name, pointerPrefix);
    const bool isString = startsWith(name, stringPrefix);
    const bool isLength = startsWith(name, lengthPrefix);
    if (!isValue && !isPointer && !isString && !isLength) return CXChildVisit_Continue;
    const std::string macro = name.substr(std::string(valuePrefix).size());
    const CXType type = clang_getCanonicalType(clang_getCursorType(cursor));
    // Noted before the evaluation, so the macro counts as a pointer even if this declaration gives
    // no result; its number comes from the pointer declaration.
    if (isValue && type.kind == CXType_Pointer) visit.pointerTyped.insert(macro);
    CXEvalResult result = clang_Cursor_Evaluate(cursor);
    if (!result) return CXChildVisit_Continue;
    const CXEvalResultKind kind = clang_EvalResult_getKind(result);
    MacroValue value;
    if (isString && kind == CXEval_StrLiteral) {
        value.isString = true;
        // Copies the characters before the result is disposed of. The copy ends at the first NUL,
        // which evaluateMacros detects by comparing lengths.
        value.text = clang_EvalResult_getAsStr(result);
        visit.values[macro] = value;
    } else if (isValue && kind == CXEval_Int && isIntegerType(type)) {
        bool widenedPointer = false;
        clang_visitChildren(cursor, visitWideningCast, &widenedPointer);
        value.integer = valueOf(result, value.isUnsigned);
        if (widenedPointer) value.leftOutReason = "a pointer widened to a 64-bit integer";
        // A string found for the same macro takes precedence over an integer, whichever
        // declaration is visited first.
        if (!visit.values.count(macro) || !visit.values[macro].isString) visit.values[macro] = value;
    } else if (isValue && kind == CXEval_Float) {
        value.leftOutReason = "floating-point value";
        if (!visit.values.count(macro)) visit.values[macro] = value;
    } else if (isPointer && kind == CXEval_Int) {
        value.integer = valueOf(result, value.isUnsigned);
        visit.pointerValues[macro] = value;
    } else if (isLength && kind == CXEval_Int) {
        bool isUnsigned = false;
        visit.stringLengths[macro] = valueOf(result, isUnsigned);
    }
    clang_EvalResult_dispose(result);
    return CXChildVisit_Continue;
}

// How each name a unit's constants refer to is spelled (a macro's body, an enumerator's
// initialiser; the macro where a name is both): the unit's own, then windows.h's.
using SpelledValues = std::map<std::string, const std::vector<MacroToken>*>;
// Looks a name up in the unit before windows.h. The token lists are borrowed from the
// UnitConstants, which must stay unchanged while a scope is in use.
struct MacroScope {
    const SpelledValues* own;
    const SpelledValues* base;

    const std::vector<MacroToken>* find(const std::string& name) const
    {
        const auto found = own->find(name);
        if (found != own->end()) return found->second;
        const auto outer = base->find(name);
        return outer == base->end() ? nullptr : outer->second;
    }
};

SpelledValues spelledValues(const UnitConstants& unit)
{
    SpelledValues values;
    for (const MacroDefinition& macro : unit.macros) values[macro.name] = &macro.body;
    // emplace leaves an existing entry alone, so a macro keeps its place over an enumerator of the
    // same name.
    for (const EnumeratorDefinition& enumerator : unit.enumerators) values.emplace(enumerator.name, &enumerator.initialiser);
    return values;
}

// Whether a constant's value is spelled in hex: its first number literal is, or, without one, the
// first macro or enumerator it names is.
bool spelledInHex(const std::string& name, const MacroScope& definitions, std::map<std::string, int>& memo, int depth)
{
    constexpr int undecided = -1;
    constexpr int deepestReference = 32;
    const auto cached = memo.find(name);
    // An undecided entry means the name is still being resolved further up the recursion. It reads
    // as not hex, which ends a cycle of macros that name each other.
    if (cached != memo.end()) return cached->second == 1;
    const std::vector<MacroToken>* found = definitions.find(name);
    if (!found || depth > deepestReference) return false;
    memo[name] = undecided;
    int answer = 0;
    bool decided = false;
    for (const MacroToken& token : *found) {
        // The leading digit excludes string and character literals. In (FLAG | 1) the literal 1
        // decides for decimal, even if FLAG is spelled in hex.
        if (token.isLiteral && !token.spelling.empty() && token.spelling[0] >= '0' && token.spelling[0] <= '9') {
            answer = isHexLiteral(token.spelling) ? 1 : 0;
            decided = true;
            break;
        }
    }
    if (!decided) {
        for (const MacroToken& token : *found) {
            // Only the first known name is followed, and its answer stands even when it is not
            // hex: with BASE as 0x10, a macro defined as BASE + OTHER is hex.
            if (token.isIdentifier && definitions.find(token.spelling) && token.spelling != name) {
                answer = spelledInHex(token.spelling, definitions, memo, depth + 1) ? 1 : 0;
                break;
            }
        }
    }
    memo[name] = answer;
    return answer == 1;
}

// Only a body that cannot open a block or end a declaration is handed to the parser, so that one
// evaluation never swallows the next.
bool isExpressionLike(const std::vector<MacroToken>& body)
{
    int depth = 0;
    for (const MacroToken& token : body) {
        // Brackets inside string and character literals must not count towards the depth.
        if (token.isLiteral || token.isIdentifier) continue;
        const std::string& s = token.spelling;
        if (s == "{" || s == "}" || s == ";" || s == "#" || s == "##") return false;
        if (s == "(" || s == "[") ++depth;
        if (s == ")" || s == "]") --depth;
        // Catches a closing bracket before its opening one, as in ")(", which would still end at
        // depth 0.
        if (depth < 0) return false;
    }
    return depth == 0;
}

// Follows the macros a body names, since their expansion reaches the parser too: a macro that
// expands to another one holding "{" is refused along with it. Names outside the collected macros
// do not count against it.
bool isEvaluable(const MacroDefinition& macro, const std::map<std::string, const MacroDefinition*>& byName,
                 std::map<std::string, bool>& memo)
{
    const auto cached = memo.find(macro.name);
    if (cached != memo.end()) return cached->second;
    // Stored before the recursion so that macros naming each other end as not evaluable instead of
    // recursing forever. A macro naming itself is let through below, because the preprocessor does
    // not expand it again.
    memo[macro.name] = false;
    bool evaluable = !macro.body.empty() && isExpressionLike(macro.body);
    for (const MacroToken& token : macro.body) {
        if (!evaluable) break;
        const auto used = byName.find(token.spelling);
        if (token.isIdentifier && used != byName.end() && used->second != &macro) evaluable = isEvaluable(*used->second, byName, memo);
    }
    memo[macro.name] = evaluable;
    return evaluable;
}

}  // namespace

// Relies on a unit parsed with a detailed preprocessing record, without which libclang reports no
// macro definitions. The filters see only the last definition, so a macro that ends as
// function-like or outside the given headers is dropped even if an earlier definition qualified.
std::vector<MacroDefinition> collectMacros(const ParsedUnit& parsed, const std::set<std::string>& headers,
                                           const std::string& includeDir)
{
    MacroVisit visit;
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitMacro, &visit);
    std::vector<MacroDefinition> macros;
    for (const std::string& name : visit.order) {
        const CXCursor cursor = visit.last.at(name);
        if (clang_Cursor_isMacroFunctionLike(cursor) || !startsWith(cursorFile(cursor), includeDir) ||
            !headers.count(topHeaderOf(parsed, cursor))) {
            continue;
        }
        macros.push_back({name, bodyTokens(parsed.unit, cursor), definingHeader(includeDir, cursor)});
    }
    return macros;
}

std::string evaluationText(const std::vector<MacroDefinition>& macros)
{
    std::map<std::string, const MacroDefinition*> byName;
    for (const MacroDefinition& macro : macros) byName.emplace(macro.name, &macro);
    std::map<std::string, bool> memo;
    // A macro that expands to a list (a GUID's initializer, also through another macro) is handed
    // to the one-parameter kivgen_single as several arguments, an error, instead of becoming its
    // last element.
    std::string text = "\n#define kivgen_single(x) x\n#define kivgen_whole(...) kivgen_single(__VA_ARGS__)\n";
    for (const MacroDefinition& macro : macros) {
        // Macros skipped here get no value. constantDefinitions still reports them, testing the
        // reserved prefix first so that they keep their own reason.
        if (startsWith(macro.name, reservedPrefix) || !isEvaluable(macro, byName, memo)) continue;
        // The name itself, so the value is the one the unit ends with; an #undef leaves it out.
        const std::string& m = macro.name;
        const std::string whole = "kivgen_whole(" + m + ")";
        text += "#ifdef " + m + "\n";
        text += "static __typeof__((" + whole + ")) " + valuePrefix + m + " = (" + whole + ");\n";
        // The detour through the pointer-sized signed integer sign-extends a 32-bit pointer, so
        // INVALID_HANDLE_VALUE becomes -1.
        text += "static const long long " + std::string(pointerPrefix) + m + " = (long long)(__INTPTR_TYPE__)(" + whole + ");\n";
        // Only a body starting with a name or a plain quote can get string declarations; a name
        // may expand to a string. The front token exists because isEvaluable refuses empty bodies.
        if (macro.body.front().isIdentifier || (macro.body.front().isLiteral && macro.body.front().spelling[0] == '"')) {
            text += "static const char* const " + std::string(stringPrefix) + m + " = " + whole + ";\n";
            // A char array: a wide literal does not initialise it, and its size shows a NUL inside.
            text += "static const char " + std::string(arrayPrefix) + m + "[] = " + whole + ";\n";
            text += "static const unsigned long long " + std::string(lengthPrefix) + m + " = sizeof " + arrayPrefix + m + " - 1;\n";
        }
        text += "#endif\n";
    }
    return text;
}

// Works in two steps because the declarations of one macro are separate variables: the walk
// gathers them, then strings are checked against their lengths and pointers are merged in.
std::map<std::string, MacroValue> evaluateMacros(const ParsedUnit& parsed)
{
    EvaluationVisit visit;
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitEvaluation, &visit);
    for (auto& [name, value] : visit.values) {
        const auto length = visit.stringLengths.find(name);
        // For "ab\0cd" the copied text has 2 characters but the array length is 5, so it is left
        // out. A missing length, when the char array was not accepted, counts as a mismatch as
        // well.
        if (value.isString && (length == visit.stringLengths.end() || length->second != static_cast<long long>(value.text.size()))) {
            value = MacroValue{};
            value.leftOutReason = "string with a NUL inside";
        }
    }
    // A pointer (INVALID_HANDLE_VALUE) counts as its integer value; an integer that a pointer is
    // cast to is left out when the parser cannot evaluate it.
    for (auto& [name, value] : visit.pointerValues) {
        // emplace keeps a value that the walk already stored for the macro.
        if (visit.pointerTyped.count(name)) visit.values.emplace(name, value);
    }
    return std::move(visit.values);
}

bool isHexLiteral(const std::string& spelling)
{
    return spelling.size() > 2 && spelling[0] == '0' && (spelling[1] == 'x' || spelling[1] == 'X');
}

std::optional<std::string> integerConstantText(long long value, bool isUnsigned, bool hex)
{
    // Compared as unsigned because a value with its top bit set is held as a negative long long
    // and would otherwise pass for a small number.
    if (isUnsigned && static_cast<unsigned long long>(value) > static_cast<unsigned long long>(highestUnsigned32)) {
        return std::nullopt;
    }
    if (!isUnsigned && (value < lowest32 || value > highestUnsigned32)) return std::nullopt;
    // Reduces both readings to the same 32 bits: signed -1 and unsigned 4294967295 both give
    // &HFFFFFFFF in hex and -1 in decimal.
    const unsigned long long bits = static_cast<unsigned long long>(value) & unsigned32Mask;
    if (hex) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "&H%llX", bits);
        return std::string(buffer);
    }
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
}

std::optional<std::string> stringConstantText(const std::string& text)
{
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the control
        // character test; as unsigned they are accepted.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte == 0x7F || c == '"' || c == '|') return std::nullopt;
    }
    return "\"" + text + "\"";
}

ConstantDefinitions constantDefinitions(const std::vector<UnitConstants>& units)
{
    ConstantDefinitions result;
    if (units.empty()) return result;
    // The first unit must be the one of windows.h alone, since its names are the fallback scope
    // for every unit.
    const SpelledValues baseDefinitions = spelledValues(units.front());

    auto& definitions = result.definitions;
    auto& texts = result.texts;
    auto& failed = result.failed;
    auto& failedEnumerators = result.failedEnumerators;
    for (const UnitConstants& unit : units) {
        // A constant's spelling follows the definitions of its own unit, then windows.h's.
        const SpelledValues own = spelledValues(unit);
        const MacroScope spelling{&own, &baseDefinitions};
        // Made anew for each unit, because the same name can have a different spelling in another
        // unit's scope.
        std::map<std::string, int> hexMemo;
        std::set<std::string> ownMacros;
        for (const MacroDefinition& macro : unit.macros) {
            if (macro.body.empty()) continue;  // a flag such as an include guard
            // Recorded before the value is known, so a macro that fails below still hides an
            // enumerator of its name, while one with an empty body does not.
            ownMacros.insert(macro.name);
            std::string reason;
            std::optional<std::string> text;
            const auto value = unit.values.find(macro.name);
            if (startsWith(macro.name, reservedPrefix)) {
                reason = reservedNameReason;
            } else if (value == unit.values.end()) {
                reason = "not an integer or string constant";
            } else if (!value->second.leftOutReason.empty()) {
                reason = value->second.leftOutReason;
            } else if (value->second.isString) {
                text = stringConstantText(value->second.text);
                if (!text) reason = "string with a quote, bar or control character";
            } else {
                text = integerConstantText(value->second.integer, value->second.isUnsigned,
                                           spelledInHex(macro.name, spelling, hexMemo, 0));
                if (!text) reason = tooWideReason;
            }
            if (!text) {
                // emplace keeps the reason of the first unit that failed. A name can appear here
                // and in definitions too, when another unit gives it a usable value.
                failed.emplace(macro.name, reason);
                continue;
            }
            // Compared by value, not by spelling: 0x10 and 16 are one definition.
            const std::string compared = value->second.isString ? *text : std::to_string(value->second.integer & unsigned32Mask);
            // The masked value makes -1 and 0xFFFFFFFF compare equal, both as 4294967295. Each
            // definition is pushed together with its text, so that the two lists keep matching
            // indexes.
            definitions[macro.name].push_back({unit.header, unit.prerequisites, macro.header, compared});
            texts[macro.name].push_back(*text);
        }
        for (const EnumeratorDefinition& enumerator : unit.enumerators) {
            // As the unit ends, a macro of the same name is what a program sees.
            if (ownMacros.count(enumerator.name)) continue;
            if (startsWith(enumerator.name, reservedPrefix)) {
                failedEnumerators.emplace(enumerator.name, reservedNameReason);
                continue;
            }
            // The parser already knows an enumerator's value, so only the range check and the
            // choice of hex or decimal remain; its initialiser's tokens serve as the body would
            // for a macro.
            const std::optional<std::string> text =
                integerConstantText(enumerator.value, enumerator.isUnsigned, spelledInHex(enumerator.name, spelling, hexMemo, 0));
            if (!text) {
                failedEnumerators.emplace(enumerator.name, tooWideReason);
                continue;
            }
            definitions[enumerator.name].push_back(
                {unit.header, unit.prerequisites, enumerator.header, std::to_string(enumerator.value & unsigned32Mask), true});
            texts[enumerator.name].push_back(*text);
        }
    }
    return result;
}
