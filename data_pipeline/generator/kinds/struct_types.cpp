#include "data_pipeline/generator/kinds/struct_types.h"

#include <clang-c/Index.h>

#include <algorithm>

#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/kinds/c_types.h"
#include "data_pipeline/generator/sources/clang_text.h"
#include "data_pipeline/generator/sources/parse_unit.h"
#include "data_pipeline/generator/sources/record_fields.h"

namespace {

constexpr long long bitsPerByte = 8;
constexpr long long longBytes = 4;
constexpr long long wordBytes = 2;
constexpr long long quadBytes = 8;
// The largest alignment a #pragma pack can ask for that gcc and clang agree on: gcc takes
// `#pragma pack(push, _CRT_PACKING)` as a named push that leaves the packing alone, clang expands
// the macro to 8; only a member aligned beyond 8 tells the two apart.
constexpr long long agreedPackAlignment = 8;
constexpr const char* renameSeparator = "_";
constexpr int firstRenameNumber = 2;
constexpr const char* vtableSuffix = "Vtbl";
// The first characters by which a member's code is read as LONG, BYTE, DOUBLE or a fixed string.
constexpr const char* memberCodeLetters = "lbds";
constexpr const char* reservedPrefix = "__";

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }
bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct RecordInfo {
    CXCursor definition;
    std::string tag;                  // empty for an anonymous record
    std::vector<std::string> names;   // typedef names, in header order
    std::vector<std::string> nameHeaders;  // the file each typedef is written in
};

struct TypeVisit {
    const ParsedUnit* parsed;
    const std::set<std::string>* headers;
    const std::string* includeDir;
    std::map<std::string, RecordInfo> records;  // by USR
    std::vector<std::string> order;             // USRs in header order
    std::set<std::string> defined;              // USRs of the records whose definition was passed
};

bool accepted(const TypeVisit& visit, CXCursor cursor)
{
    return startsWith(cursorFile(cursor), *visit.includeDir) && visit.headers->count(topHeaderOf(*visit.parsed, cursor));
}

bool isAnonymous(CXCursor record)
{
    return clang_Cursor_isAnonymous(record) || cursorSpelling(record).find('(') != std::string::npos ||
           cursorSpelling(record).empty();
}

RecordInfo& recordOf(TypeVisit& visit, CXCursor definition)
{
    const std::string usr = takeString(clang_getCursorUSR(definition));
    auto found = visit.records.find(usr);
    if (found == visit.records.end()) {
        RecordInfo info{definition, isAnonymous(definition) ? std::string() : cursorSpelling(definition), {}, {}};
        found = visit.records.emplace(usr, std::move(info)).first;
        visit.order.push_back(usr);
    }
    return found->second;
}

CXChildVisitResult visitDeclaration(CXCursor cursor, CXCursor, CXClientData data)
{
    TypeVisit& visit = *static_cast<TypeVisit*>(data);
    const CXCursorKind kind = clang_getCursorKind(cursor);
    if ((kind == CXCursor_StructDecl || kind == CXCursor_UnionDecl) && clang_isCursorDefinition(cursor)) {
        visit.defined.insert(takeString(clang_getCursorUSR(cursor)));
        if (accepted(visit, cursor) && !isAnonymous(cursor)) recordOf(visit, cursor);
        clang_visitChildren(cursor, visitDeclaration, data);
    } else if (kind == CXCursor_TypedefDecl) {
        const CXType underlying = clang_getCanonicalType(clang_getTypedefDeclUnderlyingType(cursor));
        if (underlying.kind != CXType_Record) return CXChildVisit_Continue;
        const CXCursor definition = clang_getCursorDefinition(clang_getTypeDeclaration(underlying));
        if (clang_Cursor_isNull(definition) || !accepted(visit, cursor)) return CXChildVisit_Continue;
        // A header's own name for a structure of the precompiled windows.h (typedef GUID CATID) is
        // a type of that header.
        const bool inBase = topHeaderOf(*visit.parsed, definition).empty() && startsWith(cursorFile(definition), *visit.includeDir);
        if (!inBase && !accepted(visit, definition)) return CXChildVisit_Continue;
        // A typedef written before its structure is defined names it complete only where it is defined.
        const bool afterDefinition = inBase || visit.defined.count(takeString(clang_getCursorUSR(definition)));
        RecordInfo& record = recordOf(visit, definition);
        record.names.push_back(cursorSpelling(cursor));
        record.nameHeaders.push_back(definingHeader(*visit.includeDir, afterDefinition ? cursor : definition));
    }
    return CXChildVisit_Continue;
}

struct Member {
    std::string name;        // with its range: "w(0 TO 31)"
    std::string code;
    std::string designator;  // the C member it is; empty for a pad or a bit-field unit
};

struct MemberBuilder {
    const std::map<std::string, std::string>* primaryName;  // by USR
    std::vector<Member> members;
    std::set<std::string> usedTypes;
    long long offset = 0;
    std::string failure;
    std::string unspecifiedArray;  // the C designator of the array of unspecified size written as one element
    std::vector<KeywordRename> keywordMembers;
};

void addMember(MemberBuilder& builder, const std::string& name, const std::string& code, long long size,
               const std::string& designator = std::string())
{
    builder.members.push_back({name, code, designator});
    builder.offset += size;
}

void padTo(MemberBuilder& builder, long long target)
{
    if (target < builder.offset) {
        if (builder.failure.empty()) builder.failure = "members overlap";
        return;
    }
    const long long gap = target - builder.offset;
    if (gap == 0) return;
    const std::string name = "pad_" + std::to_string(builder.offset);
    if (gap == 1) {
        addMember(builder, name, "b", gap);
    } else {
        addMember(builder, name + "(0 TO " + std::to_string(gap - 1) + ")", "b", gap);
    }
}

bool isCharacter(CXType type)
{
    return type.kind == CXType_Char_S || type.kind == CXType_Char_U || type.kind == CXType_SChar || type.kind == CXType_UChar;
}

bool isUnsignedKind(CXTypeKind kind)
{
    return kind == CXType_UShort || kind == CXType_Char16 || kind == CXType_WChar || kind == CXType_UInt ||
           kind == CXType_ULong || kind == CXType_ULongLong || kind == CXType_UChar || kind == CXType_Char_U;
}

// The code of a type that is not a record or an array; empty for a 64-bit integer (two longs)
// and for a type the dialect has no code for.
std::string scalarCode(CXType type, bool& splitInHalves)
{
    splitInHalves = false;
    const long long size = clang_Type_getSizeOf(type);
    switch (type.kind) {
    case CXType_Float:
        return "SINGLE";
    case CXType_Double:
        return "d";
    case CXType_Pointer:
    case CXType_BlockPointer:
        return "l";
    default:
        if (type.kind != CXType_Enum && !isIntegerKind(type.kind)) return "";
        if (size == 1) return "b";
        if (size == wordBytes) return isUnsignedKind(type.kind) || type.kind == CXType_Enum ? "WORD" : "SHORT";
        if (size == longBytes) return "l";
        if (size == quadBytes) splitInHalves = true;
        return "";
    }
}

// The name a member's record type is listed under: the typedef the member is declared with, else
// the record's first name; empty when it has none that can stand as its code (then the record is
// written out in place).
std::string declaredTypeName(CXType declared, const MemberBuilder& builder)
{
    CXType type = declared;
    while (type.kind == CXType_Elaborated) type = clang_Type_getNamedType(type);
    if (type.kind == CXType_Typedef) {
        std::string name = takeString(clang_getTypedefName(type));
        if (usableAsMemberCode(name)) return name;
    }
    const CXCursor declaration = clang_getCursorDefinition(clang_getTypeDeclaration(clang_getCanonicalType(declared)));
    const auto found = builder.primaryName->find(takeString(clang_getCursorUSR(declaration)));
    return found == builder.primaryName->end() || !usableAsMemberCode(found->second) ? std::string() : found->second;
}

// Where a field of a record lies: its name in the TYPE is prefix + its own name, its C designator
// designatorPrefix + its own name.
struct FieldPath {
    std::string prefix;
    std::string designatorPrefix;
};

void addFields(MemberBuilder& builder, CXType record, long long base, const FieldPath& path, bool endsType);

bool hasUnspecifiedSize(CXType array)
{
    return array.kind == CXType_IncompleteArray || (array.kind == CXType_ConstantArray && clang_getArraySize(array) == 0);
}

bool isStructure(CXType record) { return clang_getCursorKind(clang_getTypeDeclaration(record)) == CXCursor_StructDecl; }

// Where the one element of an array of unspecified size that ends a structure (also through a
// structure that ends it) ends; 0 when no such array ends it.
long long unspecifiedArrayEnd(CXType record)
{
    const std::vector<CXCursor> fields = layoutFields(record);
    if (!isStructure(record) || fields.empty() || clang_Cursor_isBitField(fields.back())) return 0;
    const long long at = clang_Cursor_getOffsetOfField(fields.back()) / bitsPerByte;
    const CXType type = clang_getCanonicalType(clang_getCursorType(fields.back()));
    if (hasUnspecifiedSize(type)) return at + clang_Type_getSizeOf(clang_getCanonicalType(clang_getArrayElementType(type)));
    const long long inner = type.kind == CXType_Record ? unspecifiedArrayEnd(type) : 0;
    return inner ? at + inner : 0;
}

// A member named like a keyword of the dialect is written under the type rule's prefix (type of a
// DWORD dwType, of an array its element's); its designator stays the C member's.
std::string memberName(MemberBuilder& builder, CXType declared, const std::string& name)
{
    if (!isDialectKeyword(name)) return name;
    CXType shown = clang_getArrayElementType(declared);
    if (shown.kind == CXType_Invalid) shown = clang_getArrayElementType(clang_getCanonicalType(declared));
    if (shown.kind == CXType_Invalid) shown = declared;
    const std::string renamed = keywordRenamed(name, parameterTypeOf(shown));
    builder.keywordMembers.push_back({"", name, renamed});
    return renamed;
}

// A field named ownName (empty for an unnamed one) of the record at path; a bit-field unit is no
// C member of its own. endsType: the field is the last one of a structure that ends the TYPE.
void addTypedMember(MemberBuilder& builder, CXType declared, const FieldPath& path, const std::string& ownName, bool isBitFieldUnit,
                    long long at, bool endsType)
{
    const std::string plainName = ownName.empty() ? std::string() : path.prefix + ownName;
    // A member of its own is renamed where it is a keyword. A record written out in place is none:
    // its C name, a keyword too, is only the prefix of its fields' names (Type_SymbolTableIndex).
    const auto standingName = [&] { return memberName(builder, declared, plainName); };
    const std::string designator = ownName.empty() || isBitFieldUnit ? std::string() : path.designatorPrefix + ownName;
    const CXType type = clang_getCanonicalType(declared);
    padTo(builder, at);
    // An array of unspecified size (T name[], or GNU's T name[0]) has no bytes of its own; where
    // it ends the TYPE it is written as one element, as the Windows SDK declares such members ([1],
    // ANYSIZE_ARRAY), so the TYPE shows where the items begin.
    const bool unspecifiedSize = hasUnspecifiedSize(type);
    if (unspecifiedSize && (!endsType || designator.empty())) return;
    if (type.kind == CXType_Record) {
        const CXCursor definition = clang_getCursorDefinition(clang_getTypeDeclaration(type));
        if (clang_Cursor_isNull(definition)) {
            builder.failure = "member of an incomplete type";
            return;
        }
        // An unnamed member's fields are the record's own (as C reaches them); a record type
        // without a name of its own, or whose TYPE is longer than it (its array of unspecified
        // size reaches past its end), is written out in place.
        const std::string typeName = declaredTypeName(declared, builder);
        if (typeName.empty() || ownName.empty() || unspecifiedArrayEnd(type) > clang_Type_getSizeOf(type)) {
            const FieldPath inner = ownName.empty() ? path : FieldPath{plainName + "_", designator + "."};
            addFields(builder, type, at, inner, endsType);
            if (builder.unspecifiedArray.empty()) padTo(builder, at + clang_Type_getSizeOf(type));
            return;
        }
        builder.usedTypes.insert(typeName);
        addMember(builder, standingName(), typeName, clang_Type_getSizeOf(type), designator);
        return;
    }
    if (type.kind == CXType_ConstantArray || unspecifiedSize) {
        long long count = unspecifiedSize ? 1 : clang_getArraySize(type);
        CXType element = clang_getCanonicalType(clang_getArrayElementType(type));
        const long long bytes = count * clang_Type_getSizeOf(element);
        // The one element of an array of unspecified size is its C member [0].
        const std::string cMember = unspecifiedSize ? designator + "[0]" : designator;
        if (unspecifiedSize) builder.unspecifiedArray = designator;
        if (isCharacter(element)) {
            addMember(builder, standingName(), "s" + std::to_string(count), bytes, cMember);
            return;
        }
        // Several dimensions become one; an inner character array stays a string.
        while (element.kind == CXType_ConstantArray && !isCharacter(clang_getCanonicalType(clang_getArrayElementType(element)))) {
            count *= clang_getArraySize(element);
            element = clang_getCanonicalType(clang_getArrayElementType(element));
        }
        std::string code;
        if (element.kind == CXType_ConstantArray) {
            code = "s" + std::to_string(clang_getArraySize(element));
        } else if (element.kind == CXType_Record) {
            const CXCursor definition = clang_getCursorDefinition(clang_getTypeDeclaration(element));
            code = clang_Cursor_isNull(definition) ? std::string()
                                                   : declaredTypeName(clang_getArrayElementType(clang_getCanonicalType(declared)), builder);
            if (!code.empty()) builder.usedTypes.insert(code);
            const bool oneDimension = clang_getCanonicalType(clang_getArrayElementType(type)).kind == CXType_Record;
            if (code.empty() && oneDimension && !clang_Cursor_isNull(definition)) {
                // Elements of a record type that has no name to stand as their code, one by one.
                const long long elementSize = clang_Type_getSizeOf(element);
                for (long long index = 0; index < count && builder.failure.empty(); ++index) {
                    const std::string number = std::to_string(index);
                    addFields(builder, element, at + index * elementSize,
                              FieldPath{plainName + "_" + number + "_", designator + "[" + number + "]."}, false);
                    padTo(builder, at + (index + 1) * elementSize);
                }
                return;
            }
        } else {
            bool split = false;
            code = scalarCode(element, split);
            if (split) {
                code = "l";
                count *= 2;
            }
        }
        if (code.empty() || count <= 0) {
            builder.failure = "array element without a code";
            return;
        }
        addMember(builder, standingName() + "(0 TO " + std::to_string(count - 1) + ")", code, bytes, cMember);
        return;
    }
    bool split = false;
    const std::string code = scalarCode(type, split);
    if (split) {
        const std::string name = standingName();
        addMember(builder, name + "_lo", "l", longBytes, designator.empty() ? designator : designator + "+0");
        addMember(builder, name + "_hi", "l", longBytes, designator.empty() ? designator : designator + "+" + std::to_string(longBytes));
    } else if (code.empty()) {
        builder.failure = "member type without a code";
    } else {
        addMember(builder, standingName(), code, clang_Type_getSizeOf(type), designator);
    }
}

CXVisitorResult findOveraligned(CXCursor field, CXClientData data)
{
    const long long recordAlignment = *static_cast<long long*>(data);
    const long long alignment = clang_Type_getAlignOf(clang_getCursorType(field));
    if (alignment > agreedPackAlignment && alignment > recordAlignment) {
        *static_cast<long long*>(data) = -1;
        return CXVisit_Break;
    }
    return CXVisit_Continue;
}

// A member aligned beyond 8 in a record that packing holds to less: the compilers disagree.
bool packingLowersALargeAlignment(CXType record)
{
    long long alignment = clang_Type_getAlignOf(record);
    clang_Type_visitFields(record, findOveraligned, &alignment);
    return alignment < 0;
}

void addFields(MemberBuilder& builder, CXType record, long long base, const FieldPath& path, bool endsType)
{
    if (packingLowersALargeAlignment(record)) {
        builder.failure = "member aligned beyond 8 under #pragma pack";
        return;
    }
    const std::vector<CXCursor> fields = layoutFields(record);
    const bool structure = isStructure(record);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CXCursor field = fields[i];
        if (!builder.failure.empty()) return;
        const long long bits = clang_Cursor_getOffsetOfField(field);
        if (bits < 0) {
            builder.failure = "no layout";
            return;
        }
        std::string name = cursorSpelling(field);
        const CXType declared = clang_getCursorType(field);
        if (clang_Cursor_isBitField(field)) {
            if (clang_getFieldDeclBitWidth(field) == 0) continue;
            // Bit-fields are shown as the storage units that hold them, named after the first.
            const long long unit = clang_Type_getSizeOf(clang_getCanonicalType(declared));
            const long long unitStart = base + (bits / (unit * bitsPerByte)) * unit;
            if (unitStart < builder.offset) continue;
            if (name.empty()) name = "bits_" + std::to_string(unitStart);
            addTypedMember(builder, declared, path, name, true, unitStart, false);
            continue;
        }
        const bool last = endsType && structure && i + 1 == fields.size();
        addTypedMember(builder, declared, path, name, false, base + bits / bitsPerByte, last);
    }
}

std::string withoutRange(const std::string& name) { return name.substr(0, name.find('(')); }

TypeCandidate describeRecord(CXCursor definition, const std::map<std::string, std::string>& primaryName)
{
    TypeCandidate candidate;
    const CXType type = clang_getCursorType(definition);
    candidate.size = clang_Type_getSizeOf(type);
    if (clang_isInvalidDeclaration(definition)) {
        candidate.leftOutReason = "invalid declaration (parser recovery)";
        return candidate;
    }
    if (candidate.size <= 0) {
        candidate.leftOutReason = "no size (empty or incomplete)";
        return candidate;
    }
    MemberBuilder builder;
    builder.primaryName = &primaryName;
    addFields(builder, type, 0, FieldPath{}, true);
    // The one element of an array of unspecified size may begin in C's tail padding or reach past
    // C's end: the TYPE ends where C or the element ends, whichever is later.
    if (!builder.unspecifiedArray.empty()) candidate.size = std::max(candidate.size, builder.offset);
    candidate.unspecifiedArray = builder.unspecifiedArray;
    if (builder.failure.empty()) padTo(builder, candidate.size);
    if (!builder.failure.empty()) {
        candidate.leftOutReason = builder.failure;
        return candidate;
    }
    std::vector<std::string> names;
    for (const Member& member : builder.members) names.push_back(member.name);
    makeMemberNamesUnique(names);
    for (std::size_t i = 0; i < names.size(); ++i) builder.members[i].name = names[i];
    for (std::size_t i = 0; i < builder.members.size(); ++i) {
        const Member& member = builder.members[i];
        if (i > 0) {
            candidate.definition += ",";
            candidate.designators += ",";
        }
        candidate.definition += member.name + "." + member.code;
        candidate.designators += member.designator;
    }
    candidate.usedTypes = std::move(builder.usedTypes);
    candidate.keywordMembers = std::move(builder.keywordMembers);
    return candidate;
}

long long codeSize(const std::string& code, const std::map<std::string, long long>& typeSizes)
{
    if (code == "l" || code == "SINGLE") return longBytes;
    if (code == "b") return 1;
    if (code == "d") return quadBytes;
    if (code == "WORD" || code == "SHORT") return wordBytes;
    if (code.size() > 1 && code[0] == 's' && std::all_of(code.begin() + 1, code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::stoll(code.substr(1));
    }
    const auto found = typeSizes.find(code);
    return found == typeSizes.end() ? -1 : found->second;
}

}  // namespace

bool usableAsMemberCode(const std::string& name)
{
    return !name.empty() && !startsWith(name, reservedPrefix) && std::string(memberCodeLetters).find(name.front()) == std::string::npos;
}

void makeMemberNamesUnique(std::vector<std::string>& names)
{
    std::set<std::string> taken;
    for (const std::string& name : names) taken.insert(caselessName(withoutRange(name)));
    std::set<std::string> seen;
    for (std::string& name : names) {
        const std::string base = withoutRange(name);
        if (seen.insert(caselessName(base)).second) continue;
        std::string renamed;
        for (int number = firstRenameNumber;; ++number) {
            renamed = base + renameSeparator + std::to_string(number);
            if (!taken.count(caselessName(renamed))) break;
        }
        taken.insert(caselessName(renamed));
        seen.insert(caselessName(renamed));
        name = renamed + name.substr(base.size());
    }
}

void collectTypes(const ParsedUnit& parsed, const std::set<std::string>& headers, const std::string& includeDir,
                  std::map<std::string, TypeCandidate>& types, RecordNames& primaryName)
{
    TypeVisit visit{&parsed, &headers, &includeDir, {}, {}, {}};
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitDeclaration, &visit);

    for (const std::string& usr : visit.order) {
        const RecordInfo& info = visit.records.at(usr);
        // A record of windows.h keeps the name it has there.
        if (!info.names.empty()) {
            primaryName.emplace(usr, info.names.front());
        } else if (!info.tag.empty()) {
            primaryName.emplace(usr, info.tag);
        }
    }
    for (const std::string& usr : visit.order) {
        const RecordInfo& info = visit.records.at(usr);
        std::vector<std::string> names = info.names;
        // A typedef may be written in another header than its structure: a program sees the name there.
        std::vector<std::string> nameHeaders = info.nameHeaders;
        if (names.empty() && !info.tag.empty()) {
            names.push_back(info.tag);
            nameHeaders.push_back(definingHeader(includeDir, info.definition));
        }
        if (names.empty()) continue;
        bool known = true;
        for (const std::string& name : names) known = known && types.count(name);
        if (known) continue;
        TypeCandidate candidate = describeRecord(info.definition, primaryName);
        unsigned offset = 0;
        clang_getExpansionLocation(clang_getCursorLocation(info.definition), nullptr, nullptr, nullptr, &offset);
        candidate.record = definingHeader(includeDir, info.definition) + ":" + std::to_string(offset);
        for (std::size_t i = 0; i < names.size(); ++i) {
            candidate.header = nameHeaders[i];
            types.emplace(names[i], candidate);
        }
    }
}

long long definitionSize(const std::string& definition, const std::map<std::string, long long>& typeSizes)
{
    long long total = 0;
    std::size_t start = 0;
    while (start <= definition.size()) {
        std::size_t end = definition.find(',', start);
        if (end == std::string::npos) end = definition.size();
        const std::string member = definition.substr(start, end - start);
        const std::size_t dot = member.find('.');
        if (dot == std::string::npos) return -1;
        const std::string name = member.substr(0, dot);
        long long count = 1;
        const std::size_t range = name.find("(0 TO ");
        if (range != std::string::npos) count = std::stoll(name.substr(range + 6)) + 1;
        const long long size = codeSize(member.substr(dot + 1), typeSizes);
        if (size < 0) return -1;
        total += count * size;
        start = end + 1;
    }
    return total;
}

TypesResult checkTypes(const std::map<std::string, TypeCandidate>& types)
{
    TypesResult result;
    auto leaveOut = [&](const std::string& name, const std::string& reason) {
        countLeftOut(result.leftOut, reason);
        result.leftOutReasonOf.emplace(name, reason);
    };
    std::map<std::string, long long> kept;
    for (const auto& [name, candidate] : types) {
        if (endsWith(name, vtableSuffix)) {
            leaveOut(name, "COM ...Vtbl structure");
        } else if (startsWith(name, reservedPrefix)) {
            leaveOut(name, "compiler-internal name (__...)");
        } else if (!candidate.leftOutReason.empty()) {
            leaveOut(name, candidate.leftOutReason);
        } else {
            kept.emplace(name, candidate.size);
        }
    }
    // A type stays only while every type it uses stays and its codes add up to its size.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = kept.begin(); it != kept.end();) {
            const TypeCandidate& candidate = types.at(it->first);
            const bool usesLeftOut = std::any_of(candidate.usedTypes.begin(), candidate.usedTypes.end(),
                                                 [&](const std::string& used) { return !kept.count(used); });
            if (usesLeftOut || definitionSize(candidate.definition, kept) != candidate.size) {
                leaveOut(it->first, usesLeftOut ? "member of a left-out type" : "member sizes differ from sizeof");
                it = kept.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
    }
    for (auto it = kept.begin(); it != kept.end();) {
        const std::string& renamed = types.at(it->first).renames;
        if (renamed.empty() || kept.count(renamed)) {
            ++it;
            continue;
        }
        leaveOut(it->first, "renames a left-out type");
        it = kept.erase(it);
    }
    for (const auto& [name, size] : kept) {
        const TypeCandidate& candidate = types.at(name);
        DataLine line{name, candidate.definition, candidate.origin.empty() ? candidate.header : candidate.origin,
                      candidate.designators};
        line.unspecifiedArray = candidate.unspecifiedArray;
        line.rank = candidate.rank;
        line.record = candidate.record;
        result.lines.push_back(std::move(line));
    }
    return result;
}
