/*
 * Turns the function declarations of a parsed unit into candidates that hold a parameter string, a
 * stack byte count and, where one applies, a reason for leaving the function out. collectFunctions
 * walks the top level of the unit, visitTopLevel filters by name and header, and describeFunction
 * builds the candidate. Parameters pass through parameterSlots, which hands structures by value to
 * structureSlots and recordLeaves. The results go into a map owned by the caller, where the first
 * candidate for a name stays.
 */
#include "data_pipeline/generator/kinds/function_declarations.h"

#include <algorithm>
#include <cctype>

#include "data_pipeline/generator/sources/clang_text.h"
#include "data_pipeline/generator/sources/parse_unit.h"
#include "data_pipeline/generator/sources/record_fields.h"

const char* const notStdcallReason = "not stdcall (no byte count to verify)";
const char* const invalidDeclarationReason = "invalid declaration (parser recovery)";

// The switch has no default, so a compiler can warn of an origin without a text; Prototype leaves
// the switch for the final return.
const char* originText(FunctionOrigin origin)
{
    switch (origin) {
    case FunctionOrigin::EmptyParameterList: return "empty parameter list (), the import says @0";
    case FunctionOrigin::Intrinsic: return "declared cdecl, inline or as an intrinsic; the import is stdcall";
    case FunctionOrigin::Renamed: return "renamed by a macro, parameters of the function it names";
    case FunctionOrigin::FunctionMacro: return "function-like macro, one 32-bit slot per macro parameter";
    case FunctionOrigin::CplusplusOnly: return "declared only for C++ (a reference parameter as a pointer)";
    case FunctionOrigin::SdkMetadata: return "declared only by the Windows SDK metadata";
    case FunctionOrigin::WineDefinition: return "declared by nothing, defined by Wine's source";
    case FunctionOrigin::Prototype: break;
    }
    return "stdcall prototype";
}

namespace {

constexpr std::int32_t stackSlotBytes = 4;
constexpr long long bitsPerByte = 8;

// The COM proxy/stub and marshalling helpers generated for every interface: not for callers.
constexpr const char* helperSuffixes[] = {
    "_Proxy", "_Stub", "_UserSize", "_UserMarshal", "_UserUnmarshal", "_UserFree",
    "_UserSize64", "_UserMarshal64", "_UserUnmarshal64", "_UserFree64",
};

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }
// The size test must come first: for a shorter text the unsigned subtraction would wrap and
// compare would throw.
bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Slots and bytes are counted apart, since a DOUBLE is one slot of 8 bytes while a 64-bit integer
// is two slots of 4.
struct Slot {
    std::string name;
    std::string code;
    std::int32_t bytes = stackSlotBytes;
};

struct Leaf {
    long long offset = 0;
    long long size = 0;
    bool splitScalar = false;  // a 64-bit integer or double: its halves are _lo and _hi
    std::string name;
};

// Flattens nested records into leaves whose offsets count in bytes from the outermost structure. A
// record pt at offset 8 with 4-byte fields x and y gives pt_x at 8 and pt_y at 12; an unnamed
// record adds nothing to the prefix.
void recordLeaves(CXType record, long long base, const std::string& prefix, std::vector<Leaf>& leaves)
{
    for (CXCursor field : layoutFields(record)) {
        const CXType type = clang_getCanonicalType(clang_getCursorType(field));
        const long long offset = base + clang_Cursor_getOffsetOfField(field) / bitsPerByte;
        const std::string name = cursorSpelling(field);
        if (type.kind == CXType_Record) {
            recordLeaves(type, offset, name.empty() ? prefix : prefix + name + "_", leaves);
            continue;
        }
        Leaf leaf;
        leaf.offset = offset;
        leaf.size = clang_Type_getSizeOf(type);
        // An 8-byte array is excluded here, so its second slot gets a number and not _hi.
        leaf.splitScalar = leaf.size == 2 * stackSlotBytes && type.kind != CXType_ConstantArray;
        leaf.name = prefix + name;
        leaves.push_back(std::move(leaf));
    }
}

// A structure passed by value: one 32-bit slot after the other, named after the fields in them.
bool structureSlots(CXType record, const std::string& name, std::vector<Slot>& slots)
{
    const long long size = clang_Type_getSizeOf(record);
    if (size <= 0) return false;
    std::vector<Leaf> leaves;
    recordLeaves(record, 0, "", leaves);
    // Rounds up, so 6 bytes take (6 + 3) / 4 = 2 slots.
    const long long slotCount = (size + stackSlotBytes - 1) / stackSlotBytes;
    std::set<std::string> used;
    for (long long k = 0; k < slotCount; ++k) {
        const long long start = k * stackSlotBytes;
        const Leaf* holder = nullptr;
        for (const Leaf& leaf : leaves) {
            // The first leaf that covers the slot's first byte or begins within the slot names it.
            // Two 16-bit fields in one slot therefore give it the first one's name, and so do
            // union members that share a slot.
            if ((leaf.offset <= start && start < leaf.offset + leaf.size) ||
                (leaf.offset >= start && leaf.offset < start + stackSlotBytes)) {
                holder = &leaf;
                break;
            }
        }
        std::string slotName = name + "_" + std::to_string(k);
        if (holder && !holder->name.empty()) {
            // The minimum keeps part at 0 for a leaf that begins after the slot does. A double at
            // offset 8 gives (12 - 8) / 4 = 1, hence _hi, for the slot at 12.
            const long long part = (start - std::min(start, holder->offset)) / stackSlotBytes;
            if (holder->splitScalar) {
                slotName = name + "_" + holder->name + (part == 0 ? "_lo" : "_hi");
            } else if (holder->size <= stackSlotBytes || holder->offset >= start) {
                slotName = name + "_" + holder->name;
            } else {
                slotName = name + "_" + holder->name + "_" + std::to_string(part);
            }
        }
        // With int a[2] followed by int a_1 and an empty name, the slots come out as _a, _a_1 and
        // again _a_1; the third becomes _a_1_2.
        if (!used.insert(slotName).second) slotName += "_" + std::to_string(k);
        used.insert(slotName);
        slots.push_back({slotName, "l", stackSlotBytes});
    }
    return true;
}

// The slots of one parameter; false for a type with no code (long double, vectors).
bool parameterSlots(CXType declared, const std::string& name, std::vector<Slot>& slots)
{
    const CXType type = clang_getCanonicalType(declared);
    if (isAddressKind(type.kind) || type.kind == CXType_Enum) {
        slots.push_back({name, "l", stackSlotBytes});
        return true;
    }
    switch (type.kind) {
    case CXType_Float:
        slots.push_back({name, "SINGLE", stackSlotBytes});
        return true;
    case CXType_Double:
        slots.push_back({name, "DOUBLE", 2 * stackSlotBytes});
        return true;
    case CXType_Record:
        return structureSlots(type, name, slots);
    default:
        break;
    }
    if (!isIntegerKind(type.kind)) return false;
    const long long size = clang_Type_getSizeOf(type);
    // Narrow integers still fill a whole stack slot.
    if (size <= stackSlotBytes) {
        slots.push_back({name, "l", stackSlotBytes});
    } else if (size == 2 * stackSlotBytes) {
        slots.push_back({name + "_lo", "l", stackSlotBytes});
        slots.push_back({name + "_hi", "l", stackSlotBytes});
    } else {
        return false;
    }
    return true;
}

// Whether a parameter's declaration is its name alone ("HANDLE,THREADINFOCLASS" in a unit without
// THREADINFOCLASS): the parser recovers by taking the word for the name of an int.
bool writesNameAlone(CXCursor argument, const std::string& name)
{
    const std::vector<SourceToken> tokens = cursorTokens(clang_Cursor_getTranslationUnit(argument), argument);
    return tokens.size() == 1 && tokens.front().spelling == name;
}

}  // namespace

// Just the end of the name is compared, so the 64 forms need their own entries: a name in
// _UserSize64 does not end in _UserSize.
bool isMarshallingHelper(const std::string& name)
{
    return std::any_of(std::begin(helperSuffixes), std::end(helperSuffixes), [&](const char* tail) { return endsWith(name, tail); });
}

// Each early return leaves a reason in the candidate. For (HWND hWnd, double, LONGLONG n)
// parameters becomes hWnd.l,p2.DOUBLE,n_lo.l,n_hi.l and byteCount grows by 4 + 8 + 8 = 20. After a
// parameter without a code, the text and bytes of the earlier ones remain, but slotsKnown is not
// set.
FunctionCandidate describeFunction(CXCursor cursor, const std::string& name)
{
    FunctionCandidate candidate;
    candidate.name = name;
    const CXType type = clang_getCursorType(cursor);
    if (clang_isInvalidDeclaration(cursor)) {
        candidate.leftOutReason = invalidDeclarationReason;
        return candidate;
    }
    if (isMarshallingHelper(name)) {
        candidate.leftOutReason = "COM proxy/stub or marshalling helper";
        return candidate;
    }
    // An unprototyped "()" declaration has no arguments to look at (libclang calls it variadic);
    // only an @0 import confirms it.
    const bool unprototyped = clang_getCanonicalType(type).kind == CXType_FunctionNoProto;
    if (!unprototyped && clang_isFunctionTypeVariadic(type)) {
        candidate.leftOutReason = "varargs (cdecl)";
        return candidate;
    }
    const int count = unprototyped ? 0 : clang_Cursor_getNumArguments(cursor);
    for (int i = 0; i < count; ++i) {
        const CXCursor argument = clang_Cursor_getArgument(cursor, static_cast<unsigned>(i));
        // The slots of a parameter are named by their suffixes here; nameApiParameters names the parameter.
        std::vector<Slot> slots;
        if (!parameterSlots(clang_getCursorType(argument), "", slots)) {
            candidate.leftOutReason = "parameter type without a code";
            return candidate;
        }
        ParameterInfo parameter = parameterTypeOf(clang_getCursorType(argument));
        parameter.name = cursorSpelling(argument);
        if (!parameter.name.empty() && writesNameAlone(argument, parameter.name)) {
            // A type the unit lacks, read as the name of an int: the parameter is unnamed, of that type.
            const ParameterInfo written = parameterOfTypeText(parameter.name);
            parameter.typeText = written.typeText;
            // An unknown word keeps the class of the int that the parser assumed; the slots also
            // stay those of that int.
            if (written.valueClass != ValueClass::Unknown) parameter.valueClass = written.valueClass;
            parameter.name.clear();
        }
        parameter.slotCount = static_cast<int>(slots.size());
        // The placeholder goes into the parameter text alone; parameterInfo keeps the empty name.
        const std::string placeholder = parameter.name.empty() ? "p" + std::to_string(i + 1) : parameter.name;
        for (const Slot& slot : slots) {
            parameter.slots.push_back({slot.name, slot.code});
            if (!candidate.parameters.empty()) candidate.parameters += ",";
            candidate.parameters += placeholder + slot.name + "." + slot.code;
            candidate.byteCount += slot.bytes;
        }
        candidate.parameterInfo.push_back(std::move(parameter));
    }
    // Set ahead of the calling convention test, so a function left out as not stdcall still
    // carries its full slots and byte count.
    candidate.slotsKnown = true;
    if (unprototyped) {
        candidate.origin = FunctionOrigin::EmptyParameterList;
    } else if (clang_getFunctionTypeCallingConv(type) != CXCallingConv_X86StdCall) {
        candidate.leftOutReason = notStdcallReason;
    }
    return candidate;
}

namespace {

struct FunctionVisit {
    const ParsedUnit* parsed;
    const std::set<std::string>* headers;
    const std::string* includeDir;
    std::map<std::string, FunctionCandidate>* functions;
};

CXChildVisitResult visitTopLevel(CXCursor cursor, CXCursor, CXClientData data)
{
    const FunctionVisit& visit = *static_cast<FunctionVisit*>(data);
    if (clang_getCursorKind(cursor) != CXCursor_FunctionDecl) return CXChildVisit_Continue;
    const std::string name = cursorSpelling(cursor);
    // The first declaration that passes the filters wins, even one with a reason for being left
    // out, and a later one is not described.
    if (visit.functions->count(name)) return CXChildVisit_Continue;
    if (!startsWith(cursorFile(cursor), *visit.includeDir)) return CXChildVisit_Continue;
    if (!visit.headers->count(topHeaderOf(*visit.parsed, cursor))) return CXChildVisit_Continue;
    FunctionCandidate candidate = describeFunction(cursor, name);
    candidate.header = topHeaderOf(*visit.parsed, cursor);
    candidate.declaredIn = definingHeader(*visit.includeDir, cursor);
    visit.functions->emplace(name, std::move(candidate));
    return CXChildVisit_Continue;
}

}  // namespace

// Adds to the map and never replaces an entry, so with several units the order of the calls
// decides whose declaration is kept.
void collectFunctions(const ParsedUnit& parsed, const std::set<std::string>& headers, const std::string& includeDir,
                      std::map<std::string, FunctionCandidate>& functions)
{
    FunctionVisit visit{&parsed, &headers, &includeDir, &functions};
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitTopLevel, &visit);
}
