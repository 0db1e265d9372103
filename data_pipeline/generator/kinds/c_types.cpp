/*
 * Turns a C type into a parameter name for the dialect, and into the 4-byte stack units or slots
 * that an argument of it takes. A type comes from clang or from text alone; writtenType reduces
 * its spelling to a base name and a count of indirections, and ruleName picks a prefix and a rest,
 * from which nameFromType and keywordRenamed build names. Upper-case type names are split by a
 * word table that is built on first use and only read afterwards. The stack functions share the
 * spelling and scalar tables with the naming, so a changed entry can alter both.
 */
#include "data_pipeline/generator/kinds/c_types.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>

#include "common/ascii_upper.h"
#include "common/dialect_keywords.h"
#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/sources/clang_text.h"
#include "data_pipeline/generator/sources/record_fields.h"

namespace {

// Words that qualify a type without changing what it is.
constexpr const char* qualifierWords[] = {"const", "volatile", "struct", "union", "enum", "CONST", "GDIPCONST", "UNALIGNED",
                                          "__unaligned", "__restrict", "restrict"};

// The words of which the headers' upper-case type names are made, as a name written in mixed case
// spells them: INITCOMMONCONTROLSEX reads InitCommonControlsEx. A run of letters that no word
// covers is one word of its own; a last lone A or W is the ANSI or wide form's suffix.
constexpr const char* typeNameWords =
    "Access Account Ace Acl Action Adapter Addr Address Advise Alg Alpha Animate Ansi Apc Array Async Atom Attribute "
    "Attributes Audio Auth Aux Avi Band Bar Basic Bind Bitmap Blend Blob Block Board Box Brush Buf Buffer Button Byte "
    "Cache Cal Call Callback Cand Candidate Caps Capture Cert Chain Change Char Choose Class Client Clip Clsid Cmd Code "
    "Color Colour Combo Command Common Comp Completion Composition Condition Config Connection Console Context Control "
    "Controls Conversion Coord Count Counter Create Critical Crypt Ctx Current Cursor DC Data Date Debug Delete Desc "
    "Descriptor Desktop Details Dev Device Dial Dialog Dir Directory Disk Dispatch Display Dlg Doc Document Double Down "
    "Drag Draw Drive Driver Drop Dump Dword Edit Effect Entry Enum Environment Error Event Ex Exception Extended File "
    "Find Flag Flags Float Folder Font Format Frame Full Function Generic Geometry Gesture Get Glyph Group Guid Handle "
    "Handler Hash Header Heap Help History Hook Host Hot Html Http Icon Id Ids Image Index Ink Info Information Init Input "
    "Instance Integer Interface Internet Io Ip Item Job Key Keyboard Large Length Limit Line Link List Load Local Lock "
    "Log Long Mapping Mask Measure Media Medium Memory Menu Message Meta Metafile Metric Metrics Midi Mixer Mode Module "
    "Monitor Month Mouse Msg Multi Mutex Name Named Net Network Notify Notification Object Obj Ole Open Option Options Order "
    "Out Output Overlapped Page Pager Palette Param Params Parameter Parameters Partition Path Pen Performance Picker "
    "Play Point Pointer Policy Port Print Printer Priority Privilege Privileges Proc Process Profile Progress Prop "
    "Property Protect Protection Prov Provider Proxy Ptr Quad Query Range Raw Rebar Recip Record Rect Ref Reg Region "
    "Replace Request Res Resource Response Result Rgn Routine Row Rows Scroll Search Section Security Seek Semaphore "
    "Server Service Session Set Setup Share Sheet Short Sid Sink Size Small Socket Sort Sound Source Space Spec Spin "
    "Start Startup Static Status Stg Storage Store Stream String Stroke Struct Structure Style Symbol Sys System Tab "
    "Table Tag Target Task Text Thread Time Timer Tip Token Tool Topic Track Transform Tree Type Unicode Unknown User "
    "Value Values Variable Variant Ver Version Video View Virtual Volume Wait Wave Win Window Wnd Word World Xform Zone";

// These tests know ASCII alone and ignore the locale. A byte above 127 is neither letter nor
// digit, so writtenType ends a word at it.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct WordTable {
    std::map<std::string, std::string> spellingOf;  // "CONTROLS": "Controls"
    // The length of the longest word; splitLetters tries no longer piece, which bounds its inner
    // loop.
    std::size_t longest = 0;
};

// The local static is filled on the first call, once even when several threads arrive together,
// and is constant from then on.
const WordTable& wordTable()
{
    static const WordTable table = [] {
        WordTable words;
        std::istringstream in(typeNameWords);
        for (std::string word; in >> word;) {
            words.longest = std::max(words.longest, word.size());
            // The keys are upper case because splitLetters looks up pieces of upper-case runs; the
            // value keeps the list's spelling, so DC stays DC.
            words.spellingOf.emplace(caselessName(word), word);
        }
        return words;
    }();
    return table;
}

// A run of upper-case letters in the fewest words of the table, a letter no word covers costing
// more than a word; letters left over form words of their own ("Xyz").
constexpr int wordCost = 1;
// INITCOMMONCONTROLSEX costs 4 as Init, Common, Controls, Ex; with Control instead, the S left
// over would bring it to 7.
constexpr int uncoveredLetterCost = 3;

struct WordSplit {
    std::vector<std::string> words;
    int uncoveredLetters = 0;
};

// Finds the cheapest path through the run: cost[k] is the best price of its first k letters,
// from[k] is where the last piece of that split starts, and byWord[k] tells whether the piece is
// in the table. The run must be upper case, as the keys are. An empty run gives no words.
WordSplit splitLetters(const std::string& run)
{
    const WordTable& table = wordTable();
    const std::size_t n = run.size();
    constexpr int unreachable = 1 << 30;
    std::vector<int> cost(n + 1, unreachable);
    std::vector<std::size_t> from(n + 1, 0);
    std::vector<bool> byWord(n + 1, false);
    cost[0] = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (cost[i] == unreachable) continue;
        // Longer words first: of equal costs the split with the longer first word stays.
        for (std::size_t length = std::min(table.longest, n - i); length > 0; --length) {
            if (!table.spellingOf.count(run.substr(i, length))) continue;
            if (cost[i] + wordCost < cost[i + length]) {
                cost[i + length] = cost[i] + wordCost;
                from[i + length] = i;
                byWord[i + length] = true;
            }
        }
        // The step over a single letter reaches every position, so a run without one known word
        // still splits: XYZ costs 9.
        if (cost[i] + uncoveredLetterCost < cost[i + 1]) {
            cost[i + 1] = cost[i] + uncoveredLetterCost;
            from[i + 1] = i;
            byWord[i + 1] = false;
        }
    }
    std::vector<std::pair<std::string, bool>> pieces;  // text, a word of the table
    // Follows from back to the start, so the last piece comes first and the order is reversed
    // below.
    for (std::size_t end = n; end > 0; end = from[end]) pieces.emplace_back(run.substr(from[end], end - from[end]), byWord[end]);
    std::reverse(pieces.begin(), pieces.end());
    WordSplit split;
    std::string uncovered;
    // Joins neighbouring uncovered letters into one word: LVITEM arrives as L, V and Item, and
    // leaves as Lv and Item with uncoveredLetters at 2.
    auto flush = [&] {
        if (uncovered.empty()) return;
        split.uncoveredLetters += static_cast<int>(uncovered.size());
        std::string word(1, uncovered.front());
        for (std::size_t k = 1; k < uncovered.size(); ++k) word += lowerAscii(uncovered[k]);
        split.words.push_back(word);
        uncovered.clear();
    };
    for (const auto& [text, isWord] : pieces) {
        if (!isWord) {
            uncovered += text;
            continue;
        }
        flush();
        split.words.push_back(table.spellingOf.at(text));
    }
    // Letters at the end of the run have no table word after them that would flush them.
    flush();
    return split;
}

// A type name as words in mixed case: INITCOMMONCONTROLSEX InitCommonControlsEx, OPENFILENAMEA
// OpenFileName, GpBitmap as it is; uncoveredLetters counts the letters no word covered.
std::string readableName(const std::string& name, int* uncoveredLetters = nullptr)
{
    // One lower-case letter is enough for the name to keep its own capitals; the word table is
    // then not asked, and the uncovered count stays 0.
    const bool mixedCase = std::any_of(name.begin(), name.end(), isLowerLetter);
    std::string result;
    int uncovered = 0;
    if (mixedCase) {
        bool startWord = true;
        for (char c : name) {
            // Separators are dropped and the next character is upper-cased: "unsigned int" reads
            // UnsignedInt.
            if (c == '_' || c == ' ') {
                startWord = true;
                continue;
            }
            result += startWord ? asciiUpper(c) : c;
            startWord = false;
        }
    } else {
        std::vector<std::string> words;
        std::size_t i = 0;
        while (i < name.size()) {
            if (isDigit(name[i])) {
                std::size_t end = i;
                while (end < name.size() && isDigit(name[end])) ++end;
                words.push_back(name.substr(i, end - i));
                i = end;
            } else if (isLetter(name[i])) {
                std::size_t end = i;
                while (end < name.size() && isLetter(name[end])) ++end;
                WordSplit split = splitLetters(caselessName(name.substr(i, end - i)));
                uncovered += split.uncoveredLetters;
                words.insert(words.end(), split.words.begin(), split.words.end());
                i = end;
            } else {
                // An underscore only ends a word: LARGE_INTEGER gives LargeInteger.
                ++i;
            }
        }
        // OPENFILENAMEA is OPENFILENAME's ANSI form.
        if (words.size() > 1 && (words.back() == "A" || words.back() == "W")) {
            // The table has no one-letter word, so this letter was counted as uncovered and has to
            // leave the count too: LVITEMA ends as LvItem with 2, not 3. A name that is nothing
            // but A or W keeps it.
            words.pop_back();
            --uncovered;
        }
        for (const std::string& word : words) result += word;
    }
    if (uncoveredLetters) *uncoveredLetters = uncovered;
    return result;
}

std::string lowerFirst(std::string text)
{
    if (!text.empty()) text.front() = lowerAscii(text.front());
    return text;
}

std::string upperFirst(std::string text)
{
    if (!text.empty()) text.front() = asciiUpper(text.front());
    return text;
}

// A type as written, its qualifiers dropped: the named type and how many pointers, references or
// array brackets follow it.
struct WrittenType {
    std::string base;  // "INITCOMMONCONTROLSEX", "unsigned int", "void"
    int indirections = 0;
};

// Reduces "const struct tagRECT *" to tagRECT with 1 indirection. The words that remain are joined
// by one space, so "unsigned int" matches its table entry whatever the spacing in the source.
WrittenType writtenType(const std::string& text)
{
    WrittenType type;
    std::string word;
    auto endWord = [&] {
        if (word.empty()) return;
        // Compared as a whole word, so a type name that merely begins with a qualifier keeps it.
        const bool qualifier = std::any_of(std::begin(qualifierWords), std::end(qualifierWords), [&](const char* q) { return word == q; });
        if (!qualifier) type.base += (type.base.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text) {
        if (isLetter(c) || isDigit(c) || c == '_') {
            word += c;
            continue;
        }
        // Gdiplus::GpGraphics: the namespace is no part of the name.
        if (c == ':') {
            word.clear();
            continue;
        }
        endWord();
        // "CHAR **" counts 2. ruleName asks only whether there is an indirection at all, but
        // stackUnitsOfTypeText compares the exact number with the prototype's.
        if (c == '*' || c == '&' || c == '[') ++type.indirections;
    }
    endWord();
    return type;
}

// The C types whose name the type rule gives one name whatever they stand for.
struct FixedName {
    const char* type;
    const char* name;
};
// HANDLE has to be found here before the handle rule, which would cut off the H and turn ANDLE
// into hAndle. A name in this table needs a capital, since ruleName divides it there.
constexpr FixedName fixedNames[] = {
    {"HANDLE", "hHandle"}, {"WPARAM", "wParam"}, {"LPARAM", "lParam"}, {"COLORREF", "crColor"}, {"BSTR", "bstrString"},
    {"LPVOID", "lpVoid"}, {"LPCVOID", "lpVoid"}, {"PVOID", "lpVoid"}, {"PCVOID", "lpVoid"},
};

// Pointers to characters: strings.
constexpr const char* stringTypes[] = {
    "LPSTR", "LPCSTR", "LPWSTR", "LPCWSTR", "LPTSTR", "LPCTSTR", "PSTR", "PCSTR", "PWSTR", "PCWSTR", "PTSTR", "PCTSTR",
    "LPOLESTR", "LPCOLESTR", "PCHAR", "PWCHAR", "PTCHAR", "LPCH", "LPWCH", "LPCWCH", "LPCCH", "PCH", "PWCH", "PCWCH", "PCCH",
    "NPSTR", "NWPSTR", "PZZSTR", "PCZZSTR", "PZZWSTR", "PCZZWSTR",
};
// Looked up behind a pointer or array only: "CHAR *" is lpString, while a CHAR by value is
// chValue. BYTE is not listed, so "BYTE *" becomes lpByte.
constexpr const char* characterTypes[] = {"char", "CHAR", "WCHAR", "wchar_t", "TCHAR", "OLECHAR", "signed char", "unsigned char"};

// A scalar type by the name the headers give it: its prefix; the rest of the name is "Value".
struct ScalarPrefix {
    const char* type;
    const char* prefix;
};
// The prefixes ll and qw also mark a type as 8 bytes wide in parameterOfTypeText,
// stackUnitsOfTypeText and slotsOfTypeText, so giving one to a narrower type would change its
// stack size as well as its name.
constexpr ScalarPrefix scalarPrefixes[] = {
    {"DWORD", "dw"}, {"DWORD32", "dw"}, {"ULONG", "dw"}, {"ULONG32", "dw"}, {"UINT32", "dw"}, {"DWORD_PTR", "dw"},
    {"ULONG_PTR", "dw"}, {"SIZE_T", "dw"}, {"unsigned long", "dw"}, {"UINT", "u"}, {"UINT_PTR", "u"}, {"unsigned int", "u"},
    {"unsigned", "u"}, {"INT", "n"}, {"int", "n"}, {"LONG", "n"}, {"long", "n"}, {"INT32", "n"}, {"LONG32", "n"},
    {"INT_PTR", "n"}, {"LONG_PTR", "n"}, {"SSIZE_T", "n"}, {"signed", "n"}, {"signed int", "n"}, {"SHORT", "n"},
    {"short", "n"}, {"WORD", "w"}, {"USHORT", "w"}, {"unsigned short", "w"}, {"BOOL", "b"}, {"BOOLEAN", "b"},
    {"bool", "b"}, {"_Bool", "b"}, {"BYTE", "b"}, {"UCHAR", "b"}, {"unsigned char", "b"}, {"CHAR", "ch"}, {"char", "ch"},
    {"signed char", "ch"}, {"WCHAR", "wch"}, {"wchar_t", "wch"}, {"TCHAR", "ch"}, {"float", "f"}, {"FLOAT", "f"},
    {"double", "f"}, {"DOUBLE", "f"}, {"LONGLONG", "ll"}, {"INT64", "ll"}, {"LONG64", "ll"}, {"__int64", "ll"},
    {"long long", "ll"}, {"ULONGLONG", "qw"}, {"UINT64", "qw"}, {"DWORD64", "qw"}, {"DWORDLONG", "qw"}, {"ULONG64", "qw"},
    {"unsigned long long", "qw"}, {"unsigned __int64", "qw"},
};

// Matches the whole base name; null means the type is not listed and the caller goes on to its
// other rules.
const char* scalarPrefixOf(const std::string& base)
{
    for (const ScalarPrefix& scalar : scalarPrefixes) {
        if (base == scalar.type) return scalar.prefix;
    }
    return nullptr;
}

bool listed(const std::string& base, const char* const* first, const char* const* last)
{
    return std::any_of(first, last, [&](const char* type) { return base == type; });
}

// The prefix of a scalar whose type name is not in the table, by what it is.
std::string classPrefix(ValueClass valueClass, long long byteSize)
{
    constexpr long long quadBytes = 8;
    constexpr long long wordBytes = 2;
    switch (valueClass) {
    case ValueClass::Unsigned:
        if (byteSize == quadBytes) return "qw";
        if (byteSize == wordBytes) return "w";
        if (byteSize == 1) return "b";
        // Covers 4 bytes and whatever size is not tested above, such as the 0 of a type that clang
        // cannot measure.
        return "dw";
    case ValueClass::Signed:
        if (byteSize == quadBytes) return "ll";
        if (byteSize == 1) return "ch";
        return "n";
    case ValueClass::Boolean: return "b";
    case ValueClass::Floating: return "f";
    default: return "n";
    }
}

// A pointer typedef's name without its LP or P (and the C of a pointer to const where that reads
// better: LPCRECT Rect); empty when the name has no such prefix.
std::string pointeeOfPointerName(const std::string& base)
{
    std::string rest;
    if (base.size() > 2 && base.compare(0, 2, "LP") == 0) {
        rest = base.substr(2);
    } else if (base.size() > 1 && base.front() == 'P') {
        // Compares the letters that the word table leaves over with and without the P. PRECT
        // leaves 1 and RECT none, so the P goes. PROC leaves none and ROC 3, so the P belongs to
        // the word and the result is empty. On a tie the P goes.
        int withP = 0;
        int withoutP = 0;
        readableName(base, &withP);
        readableName(base.substr(1), &withoutP);
        if (withoutP > withP) return "";
        rest = base.substr(1);
    } else {
        return "";
    }
    if (rest.size() > 1 && rest.front() == 'C') {
        int withC = 0;
        int withoutC = 0;
        readableName(rest, &withC);
        readableName(rest.substr(1), &withoutC);
        // In LPCRECT the C is left over before Rect and is dropped. LPCOLORREF keeps it: COLORREF
        // is all known words, OLORREF is not.
        if (withoutC < withC) rest = rest.substr(1);
    }
    return rest;
}

// Whether text from its first character on is capitals and digits alone (a typedef's name, not a tag's).
bool inCapitals(const std::string& text, std::size_t first)
{
    // At least one character must follow, so a lone H is no handle name. An underscore fails the
    // test too, which rules out a tag such as HWND__.
    return text.size() > first && std::all_of(text.begin() + static_cast<long>(first), text.end(),
                                               [](char c) { return (c >= 'A' && c <= 'Z') || isDigit(c); });
}

// Goes by spelling alone and so accepts HRESULT as well; ruleName therefore asks it only once the
// class is known to be Pointer.
bool isHandleName(const std::string& base) { return !base.empty() && base.front() == 'H' && inCapitals(base, 1); }

// The type rule as a prefix and the rest of the name: "h" "Wnd", "lp" "Rect", "dw" "Value".
struct RuleName {
    std::string prefix;
    std::string rest;
};

// The first rule that fits decides. Indirections come before the lookups by base name, so "DWORD
// *" is lpDword and not dwValue; the scalar table comes last, after pointers and structures have
// left.
RuleName ruleName(const ParameterInfo& type)
{
    const WrittenType written = writtenType(type.typeText);
    const std::string& base = written.base;
    // A type that cannot be read still gets a usable name, nValue.
    if (base.empty() || type.valueClass == ValueClass::Unknown) return {"n", "Value"};
    if (written.indirections > 0) {
        if (listed(base, std::begin(characterTypes), std::end(characterTypes))) return {"lp", "String"};
        if (base == "void" || base == "VOID") return {"lp", "Void"};
        // A pointer to an LP... typedef is named for what that one points to (LPOLEOBJECT * lpOleObject).
        if (base.compare(0, 2, "LP") == 0 && inCapitals(base, 2)) return {"lp", readableName(pointeeOfPointerName(base))};
        return {"lp", readableName(base)};
    }
    for (const FixedName& fixed : fixedNames) {
        if (base == fixed.type) {
            // Divides at the first capital, crColor into cr and Color, so that keywordRenamed can
            // take the prefix alone.
            const std::string name = fixed.name;
            const auto restAt = std::find_if(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
            return {std::string(name.begin(), restAt), std::string(restAt, name.end())};
        }
    }
    // Has to come before the class: as an ordinary pointer typedef LPCWSTR would read lpWstr.
    if (listed(base, std::begin(stringTypes), std::end(stringTypes))) return {"lp", "String"};
    switch (type.valueClass) {
    case ValueClass::Pointer: {
        if (isHandleName(base)) return {"h", readableName(base.substr(1))};
        const std::string pointee = pointeeOfPointerName(base);
        if (!pointee.empty()) return {"lp", readableName(pointee)};
        return {"lp", readableName(base)};
    }
    // The whole name goes into the prefix: LARGE_INTEGER gives largeInteger, and keywordRenamed
    // puts its word behind that.
    case ValueClass::Structure: return {lowerFirst(readableName(base)), ""};
    default: break;
    }
    if (const char* prefix = scalarPrefixOf(base)) return {prefix, "Value"};
    // A scalar typedef outside the table keeps its own words instead of Value: ACCESS_MASK,
    // unsigned and 4 bytes wide, gives dwAccessMask.
    return {classPrefix(type.valueClass, type.byteSize), readableName(base)};
}

}  // namespace

// Looks at the characters only: a leading underscore is allowed, and a keyword passes too, which
// isDialectKeyword has to tell apart.
bool isDialectName(const std::string& name)
{
    if (name.empty() || isDigit(name.front())) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return isLetter(c) || isDigit(c) || c == '_'; });
}

// Slots, where there are any, take precedence over slotCount. One DOUBLE slot counts 2, the same
// as the _lo and _hi pair of a 64-bit integer.
int ParameterInfo::stackUnits() const
{
    if (slots.empty()) return slotCount;
    int units = 0;
    for (const ParameterSlot& slot : slots) units += slot.code == "DOUBLE" ? 2 : 1;
    return units;
}

// Keeps the spelling as declared, because the name rules go by the typedef, but takes class and
// size from the canonical type behind it: DWORD stays DWORD in typeText and is classed as
// Unsigned. The slots and slotCount are not set here.
ParameterInfo parameterTypeOf(CXType declared)
{
    ParameterInfo info;
    info.typeText = takeString(clang_getTypeSpelling(declared));
    CXType type = clang_getCanonicalType(declared);
    // libclang answers with a negative code for a type it cannot measure, such as an incomplete
    // one; that becomes 0.
    info.byteSize = std::max(0LL, clang_Type_getSizeOf(type));
    if (isAddressKind(type.kind)) {
        info.valueClass = ValueClass::Pointer;
        return info;
    }
    switch (type.kind) {
    case CXType_Bool: info.valueClass = ValueClass::Boolean; break;
    case CXType_Float:
    case CXType_Double:
    case CXType_LongDouble: info.valueClass = ValueClass::Floating; break;
    case CXType_Enum: info.valueClass = ValueClass::Enumeration; break;
    case CXType_Record: info.valueClass = ValueClass::Structure; break;
    case CXType_UChar:
    case CXType_Char_U:
    case CXType_UShort:
    case CXType_UInt:
    case CXType_ULong:
    case CXType_ULongLong:
    case CXType_Char16:
    case CXType_Char32:
    case CXType_WChar: info.valueClass = ValueClass::Unsigned; break;
    default:
        // The unsigned kinds listed above have left by now, so what isIntegerKind still accepts
        // counts as signed. Other kinds keep the class that ParameterInfo starts with.
        if (isIntegerKind(type.kind)) info.valueClass = ValueClass::Signed;
        break;
    }
    return info;
}

// Works without clang, from the spelling alone. A type by value that none of the tests below knows
// keeps the initial class and a size of 4, even if it is a structure.
ParameterInfo parameterOfTypeText(const std::string& typeText)
{
    constexpr long long longBytes = 4;
    constexpr long long quadBytes = 8;
    ParameterInfo info;
    info.typeText = typeText;
    info.byteSize = longBytes;
    const WrittenType written = writtenType(typeText);
    const std::string& base = written.base;
    const char* prefix = scalarPrefixOf(base);
    // LPARAM begins like a pointer typedef but is an integer, so it is excepted here and found in
    // fixedNames below. A P alone is not taken as a sign of a pointer: PRECT passes none of these
    // tests.
    const bool pointerName = listed(base, std::begin(stringTypes), std::end(stringTypes)) ||
                             (base.size() > 2 && base.compare(0, 2, "LP") == 0 && base[2] >= 'A' && base[2] <= 'Z' && base != "LPARAM");
    if (written.indirections > 0 || pointerName || isHandleName(base)) {
        info.valueClass = ValueClass::Pointer;
    } else if (prefix || std::any_of(std::begin(fixedNames), std::end(fixedNames), [&](const FixedName& fixed) { return base == fixed.type; })) {
        // The type rule takes the prefix of a listed scalar from the table, whatever its class.
        info.valueClass = ValueClass::Unsigned;
        if (prefix && (std::string(prefix) == "ll" || std::string(prefix) == "qw")) info.byteSize = quadBytes;
    }
    return info;
}

bool isDialectKeyword(const std::string& name) { return isDialectKeywordWord(name); }

std::string nameFromType(const ParameterInfo& type)
{
    const RuleName rule = ruleName(type);
    std::string name = rule.prefix + rule.rest;
    // A name of a type that is no name of the dialect ("unsigned __int8") keeps only what is.
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !(isLetter(c) || isDigit(c) || c == '_'); }), name.end());
    // Concerns structures, whose whole name comes from the type; the other prefixes already begin
    // with a letter. A name with a leading digit gets an n in front, and an empty one becomes just
    // n.
    return isDialectName(name) ? name : "n" + upperFirst(name);
}

// Only the prefix comes from the type, the rest from the keyword: TYPE as a DWORD becomes dwType.
// The result is not compared with the keywords again.
std::string keywordRenamed(const std::string& keyword, const ParameterInfo& type)
{
    // "TYPE" reads Type, "String" stays.
    const bool allUpper = !std::any_of(keyword.begin(), keyword.end(), isLowerLetter);
    std::string word;
    for (char c : keyword) {
        if (isLetter(c) || isDigit(c)) word += allUpper && !word.empty() ? lowerAscii(c) : c;
    }
    return ruleName(type).prefix + upperFirst(word);
}

// Counts in units of 4 bytes, with a pointer as 1, so the numbers hold for a 32-bit stack. The
// result is -1 where the text names no type that can be measured, and a caller must not add that
// up.
int stackUnitsOfTypeText(const std::string& text, const ParameterInfo& prototype)
{
    const WrittenType written = writtenType(text);
    if (written.base.empty()) return -1;
    const WrittenType own = writtenType(prototype.typeText);
    // For the prototype's own type its count stands, which covers structures that no list below
    // names. A prototype without type text cannot match, since written.base is not empty here.
    if (written.base == own.base && written.indirections == own.indirections) return prototype.stackUnits();
    if (written.indirections > 0) return 1;
    const std::string& base = written.base;
    constexpr const char* doubleUnits[] = {"double", "DOUBLE", "FILETIME", "LARGE_INTEGER", "ULARGE_INTEGER", "POINT", "POINTL", "SIZE",
                                           "SIZEL"};
    constexpr const char* quadUnits[] = {"RECT", "RECTL", "GUID", "IID", "CLSID"};
    // Has to come before the scalar table, where double has the prefix f and would count 1.
    if (listed(base, std::begin(doubleUnits), std::end(doubleUnits))) return 2;
    if (listed(base, std::begin(quadUnits), std::end(quadUnits))) return 4;
    // LONGLONG has the prefix ll and counts 2; DWORD_PTR has dw and counts 1.
    if (const char* prefix = scalarPrefixOf(base)) return std::string(prefix) == "ll" || std::string(prefix) == "qw" ? 2 : 1;
    if (listed(base, std::begin(stringTypes), std::end(stringTypes))) return 1;
    for (const FixedName& fixed : fixedNames) {
        if (base == fixed.type) return 1;
    }
    constexpr const char* oneUnit[] = {"LRESULT", "HRESULT", "NTSTATUS", "ATOM", "LCID", "LANGID", "ACCESS_MASK", "REAL", "ARGB",
                                       "REGSAM", "LCTYPE", "CALID", "CALTYPE", "MMRESULT", "FOURCC", "SECURITY_INFORMATION"};
    // ATOM or LCID, for example, is in no earlier table and would otherwise end at -1.
    if (listed(base, std::begin(oneUnit), std::end(oneUnit))) return 1;
    // Every LP... typedef is a pointer, every H... name of capitals a handle.
    if (base.size() > 2 && base.compare(0, 2, "LP") == 0 && base[2] >= 'A' && base[2] <= 'Z') return 1;
    if (isHandleName(base)) return 1;
    // PRECT ends here too unless the prototype spells it the same way, because only LP counts as a
    // pointer prefix.
    return -1;
}

// Gives the slots of a type known by its text alone. An empty result stands both for a type that
// is not known and for a structure by value such as RECT, which has a size in units but no slots
// here.
std::vector<ParameterSlot> slotsOfTypeText(const std::string& text)
{
    const WrittenType written = writtenType(text);
    const bool byValue = written.indirections == 0;
    // Floats go first: their unit count is 1, which would make them an integer slot "l" below.
    if (byValue && (written.base == "float" || written.base == "FLOAT")) return {{"", "SINGLE"}};
    if (byValue && (written.base == "double" || written.base == "DOUBLE")) return {{"", "DOUBLE"}};
    const int units = stackUnitsOfTypeText(text, ParameterInfo());
    if (units == 1) return {{"", "l"}};
    const char* prefix = byValue ? scalarPrefixOf(written.base) : nullptr;
    // A 64-bit integer becomes two slots, the low half first. POINT and FILETIME also take 2 units
    // but have no scalar prefix, so they fall through to the empty result.
    if (units == 2 && prefix && (std::string(prefix) == "ll" || std::string(prefix) == "qw")) return {{"_lo", "l"}, {"_hi", "l"}};
    return {};
}
