#include "data_pipeline/generator/kinds/function_declarations.h"

#include <algorithm>
#include <cctype>

#include "data_pipeline/generator/sources/clang_text.h"
#include "data_pipeline/generator/sources/parse_unit.h"
#include "data_pipeline/generator/sources/record_fields.h"

const char* const notStdcallReason = "not stdcall (no byte count to verify)";
const char* const invalidDeclarationReason = "invalid declaration (parser recovery)";

const char* originText(FunctionOrigin origin)
{
    switch (origin) {
    case FunctionOrigin::EmptyParameterList: return "empty parameter list (), the import says @0";
    case FunctionOrigin::Intrinsic: return "declared cdecl, inline or as an intrinsic; the import is stdcall";
    case FunctionOrigin::Renamed: return "renamed by a macro, parameters of the function it names";
    case FunctionOrigin::FunctionMacro: return "function-like macro, one 32-bit slot per macro parameter";
    case FunctionOrigin::CplusplusOnly: return "declared only for C++ (a reference parameter as a pointer)";
    case FunctionOrigin::SdkMetadata: return "declared only by the Windows SDK metadata";
    case FunctionOrigin::Prototype: break;
    }
    return "stdcall prototype";
}

namespace {

// What the summary counts the entries owed to each rule by.
constexpr const char* addedWideForm = "W form under its full name, beside the A form";
constexpr const char* addedAnsiFullName = "A form under its full name (its plain name is a function of its own)";
constexpr const char* addedFromOriginalLibrary = "kept from the original library, not its later re-export";
constexpr const char* addedSubfolderHeader = "declared in GL/gl.h, GL/glu.h";
constexpr const char* addedDriverKitHeader = "declared in the driver kit's headers (ddk/), functions only";
constexpr const char* addedFromDllExports = "confirmed by the DLL's export table, not by an import library";

// Why a function that no import library names is left out.
constexpr const char* notImported = "not exported by a system DLL's import library";
constexpr const char* notImportedNorInHeaderDll = "not exported by a system DLL's import library nor by its header's DLL";
constexpr const char* notImportedHeaderWithoutDll =
    "not exported by a system DLL's import library; its header declares no import-proven function";
constexpr const char* notImportedHeaderDllMissing =
    "not exported by a system DLL's import library; its header's DLL is not among the system DLLs";
constexpr const char* importedWithoutByteCount = "the import library's name has no byte count";

constexpr std::int32_t stackSlotBytes = 4;
constexpr long long bitsPerByte = 8;

// The COM proxy/stub and marshalling helpers generated for every interface: not for callers.
constexpr const char* helperSuffixes[] = {
    "_Proxy", "_Stub", "_UserSize", "_UserMarshal", "_UserUnmarshal", "_UserFree",
    "_UserSize64", "_UserMarshal64", "_UserUnmarshal64", "_UserFree64",
};

// Searched first, in this order, when several import libraries export one symbol.
constexpr const char* preferredLibraries[] = {
    "kernel32", "user32", "gdi32", "advapi32", "shell32", "comctl32", "comdlg32", "winmm", "ws2_32",
    "version", "winspool", "ole32", "oleaut32", "shlwapi", "imm32", "winhttp", "wininet", "crypt32",
    "setupapi", "dwmapi", "uxtheme", "psapi", "iphlpapi", "netapi32", "dbghelp", "secur32", "userenv",
    "wtsapi32", "rpcrt4",
};

// A library that took over functions of an older one in a later Windows version and exports them
// too: the older library, which has exported them longest, keeps them.
struct LaterReExport {
    const char* laterLibrary;
    const char* originalLibrary;
};
constexpr LaterReExport laterReExports[] = {
    {"kernel32", "advapi32"},        // OpenThreadToken, CreateProcessAsUser...: in kernel32 since Windows 7
    {"kernel32", "normaliz"},        // IdnToAscii, NormalizeString...: in kernel32 since Windows 7
    {"gdi32", "usp10"},              // the Uniscribe Script... functions: in gdi32 since Windows 10
    {"ole32", "oleaut32"},           // CreateErrorInfo, GetErrorInfo, SetErrorInfo
    {"bluetoothapis", "bthprops"},   // the Bluetooth... functions: bthprops.cpl since XP SP2
};

constexpr const char* runtimeArchivePrefixes[] = {
    "libmsvcr", "libmsvcp", "libucrt", "libvcruntime", "libcrtdll", "libmingw", "libmoldname", "libpthread",
    "libwinpthread", "libgmon", "libdelayimp", "libm.", "libntdllcrt",
};
// Kernel-mode modules: their functions are for drivers.
constexpr const char* kernelModeDlls[] = {"ntoskrnl.exe", "hal.dll", "bootvid.dll"};
constexpr const char* apiSetPrefixes[] = {"api-ms-win-", "ext-ms-"};

bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }
bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string archiveOf(const std::string& library) { return "lib" + library + ".a"; }

// Whether the kept library is the original one of a later re-export that also exports the symbol.
bool keptFromOriginal(const ExportIndex& exports, const std::string& symbol, const std::string& library)
{
    const auto others = exports.alsoExportedBy.find(symbol);
    if (others == exports.alsoExportedBy.end()) return false;
    for (const LaterReExport& pair : laterReExports) {
        if (library.substr(0, library.find('.')) == pair.originalLibrary && others->second.count(pair.laterLibrary)) return true;
    }
    return false;
}

std::string lowerCase(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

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
    const long long slotCount = (size + stackSlotBytes - 1) / stackSlotBytes;
    std::set<std::string> used;
    for (long long k = 0; k < slotCount; ++k) {
        const long long start = k * stackSlotBytes;
        const Leaf* holder = nullptr;
        for (const Leaf& leaf : leaves) {
            if ((leaf.offset <= start && start < leaf.offset + leaf.size) ||
                (leaf.offset >= start && leaf.offset < start + stackSlotBytes)) {
                holder = &leaf;
                break;
            }
        }
        std::string slotName = name + "_" + std::to_string(k);
        if (holder && !holder->name.empty()) {
            const long long part = (start - std::min(start, holder->offset)) / stackSlotBytes;
            if (holder->splitScalar) {
                slotName = name + "_" + holder->name + (part == 0 ? "_lo" : "_hi");
            } else if (holder->size <= stackSlotBytes || holder->offset >= start) {
                slotName = name + "_" + holder->name;
            } else {
                slotName = name + "_" + holder->name + "_" + std::to_string(part);
            }
        }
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

bool isMarshallingHelper(const std::string& name)
{
    return std::any_of(std::begin(helperSuffixes), std::end(helperSuffixes), [&](const char* tail) { return endsWith(name, tail); });
}

// Whether a parameter's declaration is its name alone ("HANDLE,THREADINFOCLASS" in a unit without
// THREADINFOCLASS): the parser recovers by taking the word for the name of an int.
bool writesNameAlone(CXCursor argument, const std::string& name)
{
    const std::vector<SourceToken> tokens = cursorTokens(clang_Cursor_getTranslationUnit(argument), argument);
    return tokens.size() == 1 && tokens.front().spelling == name;
}

}  // namespace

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
            if (written.valueClass != ValueClass::Unknown) parameter.valueClass = written.valueClass;
            parameter.name.clear();
        }
        parameter.slotCount = static_cast<int>(slots.size());
        const std::string placeholder = parameter.name.empty() ? "p" + std::to_string(i + 1) : parameter.name;
        for (const Slot& slot : slots) {
            parameter.slots.push_back({slot.name, slot.code});
            if (!candidate.parameters.empty()) candidate.parameters += ",";
            candidate.parameters += placeholder + slot.name + "." + slot.code;
            candidate.byteCount += slot.bytes;
        }
        candidate.parameterInfo.push_back(std::move(parameter));
    }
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

void collectFunctions(const ParsedUnit& parsed, const std::set<std::string>& headers, const std::string& includeDir,
                      std::map<std::string, FunctionCandidate>& functions)
{
    FunctionVisit visit{&parsed, &headers, &includeDir, &functions};
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitTopLevel, &visit);
}

std::string libraryNameOf(const std::string& dllName)
{
    std::string name = lowerCase(dllName);
    if (endsWith(name, ".dll")) name.resize(name.size() - 4);
    return name;
}

bool isSystemLibrary(const std::string& archiveName, const std::string& dllName)
{
    for (const char* prefix : runtimeArchivePrefixes) {
        if (startsWith(archiveName, prefix)) return false;
    }
    const std::string dll = lowerCase(dllName);
    if (dll.empty() || endsWith(dll, ".sys") || endsWith(dll, ".def")) return false;
    for (const char* prefix : apiSetPrefixes) {
        if (startsWith(dll, prefix)) return false;
    }
    for (const char* kernel : kernelModeDlls) {
        if (dll == kernel) return false;
    }
    return !startsWith(dll, "msvcr") && !startsWith(dll, "msvcp") && !startsWith(dll, "ucrt");
}

std::vector<std::string> libraryPriorityOrder(std::vector<std::string> archiveNames)
{
    std::sort(archiveNames.begin(), archiveNames.end());
    std::vector<std::string> ordered;
    for (const char* preferred : preferredLibraries) {
        const std::string archive = archiveOf(preferred);
        const auto found = std::find(archiveNames.begin(), archiveNames.end(), archive);
        if (found != archiveNames.end()) {
            ordered.push_back(archive);
            archiveNames.erase(found);
        }
    }
    ordered.insert(ordered.end(), archiveNames.begin(), archiveNames.end());
    for (const LaterReExport& pair : laterReExports) {
        const auto later = std::find(ordered.begin(), ordered.end(), archiveOf(pair.laterLibrary));
        const auto original = std::find(ordered.begin(), ordered.end(), archiveOf(pair.originalLibrary));
        if (later == ordered.end() || original == ordered.end() || original < later) continue;
        const std::string moved = *original;
        ordered.erase(original);
        ordered.insert(std::find(ordered.begin(), ordered.end(), archiveOf(pair.laterLibrary)), moved);
    }
    return ordered;
}

std::string libraryChoiceText()
{
    std::string text = "where several system import libraries export a name, the one that has exported it longest: "
                       "the original library before its later re-export (";
    for (const LaterReExport& pair : laterReExports) {
        if (&pair != laterReExports) text += ", ";
        text += std::string(pair.originalLibrary) + " before " + pair.laterLibrary;
    }
    text += "), otherwise in this order: ";
    for (const char* preferred : preferredLibraries) text += std::string(preferred) + ", ";
    return text + "then the others by name; API-set forwarders are never used";
}

void addExports(ExportIndex& index, const std::vector<ImportedFunction>& functions)
{
    for (const ImportedFunction& function : functions) {
        const std::string library = libraryNameOf(function.dllName);
        const auto claimed = index.bySymbol.emplace(function.symbol, ExportedFunction{library, function.exportName});
        if (!claimed.second && claimed.first->second.library != library) index.alsoExportedBy[function.symbol].insert(library);
        const std::int32_t bytes = stdcallByteCount(function.symbol);
        if (bytes >= 0) index.byteCounts[std::string(undecoratedName(function.symbol))].insert(bytes);
    }
}

std::string headerLibraryText()
{
    return "a header's DLL is the library that most of the import-proven functions declared in that header file come from "
           "(the first by name on a tie)";
}

namespace {

struct Verified {
    std::string library;
    const FunctionCandidate* candidate;
    bool confirmedByDll = false;
};

// The library of each header file: the one most of its import-proven functions come from.
HeaderLibraries headerLibraries(const std::map<std::string, Verified>& verified)
{
    std::map<std::string, std::map<std::string, int>> countsOfHeader;
    for (const auto& [name, function] : verified) {
        if (!function.candidate->declaredIn.empty()) ++countsOfHeader[function.candidate->declaredIn][function.library];
    }
    std::map<std::string, std::string> libraries;
    for (const auto& [header, counts] : countsOfHeader) {
        // max_element keeps the first of equal counts, and the map is in name order.
        libraries[header] = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    }
    return libraries;
}

// Why an unimported stdcall prototype is not kept; empty when its header's DLL exports the name.
const char* dllConfirmation(const FunctionCandidate& candidate, const HeaderLibraries& headerLibrary,
                            const DllExportLookup& systemDlls, std::string& library)
{
    const auto own = headerLibrary.find(candidate.declaredIn);
    if (own == headerLibrary.end()) return notImportedHeaderWithoutDll;
    const std::set<std::string>* names = systemDlls(own->second);
    if (!names) return notImportedHeaderDllMissing;
    if (!names->count(candidate.name)) return notImportedNorInHeaderDll;
    library = own->second;
    return "";
}

// The functions that an import library proves; those that none names at all and that a DLL's
// export table may prove go to unimported when wanted.
std::map<std::string, Verified> importProven(const std::map<std::string, FunctionCandidate>& functions, const ExportIndex& exports,
                                             ApiResult& result, std::vector<const FunctionCandidate*>* unimported)
{
    std::map<std::string, Verified> verified;
    for (const auto& [name, candidate] : functions) {
        if (!candidate.leftOutReason.empty()) {
            countLeftOut(result.leftOut, candidate.leftOutReason);
            continue;
        }
        const std::string symbolName = "_" + name + "@" + std::to_string(candidate.byteCount);
        const auto symbol = exports.bySymbol.find(symbolName);
        if (symbol == exports.bySymbol.end()) {
            if (candidate.origin == FunctionOrigin::EmptyParameterList && exports.byteCounts.count(name)) {
                countLeftOut(result.leftOut, "empty parameter list () without an @0 import");
            } else if (exports.byteCounts.count(name)) {
                countLeftOut(result.leftOut, "byte count differs from the decorated import name");
                result.byteCountDisagreements.push_back({name, candidate.declaredIn, candidate.byteCount, exports.byteCounts.at(name)});
            } else if (exports.bySymbol.count("_" + name)) {
                countLeftOut(result.leftOut, importedWithoutByteCount);
            } else if (unimported && candidate.origin == FunctionOrigin::Prototype) {
                unimported->push_back(&candidate);
            } else {
                countLeftOut(result.leftOut, notImported);
            }
            continue;
        }
        if (symbol->second.exportName.empty()) {
            countLeftOut(result.leftOut, "exported by ordinal only");
            continue;
        }
        if (symbol->second.exportName != name) {
            countLeftOut(result.leftOut, "exported under another name");
            continue;
        }
        verified.emplace(name, Verified{symbol->second.library, &candidate});
        if (keptFromOriginal(exports, symbolName, symbol->second.library)) countLeftOut(result.added, addedFromOriginalLibrary);
    }
    return verified;
}

}  // namespace

HeaderLibraries headerLibrariesOf(const std::map<std::string, FunctionCandidate>& functions, const ExportIndex& exports)
{
    ApiResult counts;
    return headerLibraries(importProven(functions, exports, counts, nullptr));
}

ApiResult verifyFunctions(const std::map<std::string, FunctionCandidate>& functions, const ExportIndex& exports,
                          const DllExportLookup& systemDlls, const HeaderLibraries* headerLibrariesGiven)
{
    ApiResult result;
    std::vector<const FunctionCandidate*> unimported;
    std::map<std::string, Verified> verified = importProven(functions, exports, result, systemDlls ? &unimported : nullptr);

    // The import libraries decide first which DLL a header's functions belong to; only that DLL's
    // own export table may then stand in for an import library that lacks one of them.
    const HeaderLibraries headerLibrary = headerLibrariesGiven ? *headerLibrariesGiven : headerLibraries(verified);
    for (const FunctionCandidate* candidate : unimported) {
        std::string library;
        const char* reason = dllConfirmation(*candidate, headerLibrary, systemDlls, library);
        if (*reason) {
            countLeftOut(result.leftOut, reason);
            continue;
        }
        verified.emplace(candidate->name, Verified{library, candidate, true});
        countLeftOut(result.added, addedFromDllExports);
        ++result.confirmedByDllPerLibrary[library];
        result.confirmedByDll.push_back(candidate->name);
    }

    for (const auto& [name, function] : verified) {
        const std::string stem = name.substr(0, name.size() - 1);
        const char last = name.back();
        std::string entry = name;
        std::string alias;
        if (last == 'A' && (verified.count(stem + "W") || functions.count(stem + "W"))) {
            if (verified.count(stem)) {
                countLeftOut(result.added, addedAnsiFullName);
            } else {
                entry = stem;
                alias = "A";
            }
        } else if (last == 'W' && verified.count(stem + "A")) {
            countLeftOut(result.added, addedWideForm);
        }
        const FunctionCandidate& candidate = *function.candidate;
        if (candidate.origin != FunctionOrigin::Prototype) countLeftOut(result.added, originText(candidate.origin));
        if (isDriverKitHeader(candidate.header)) {
            countLeftOut(result.added, addedDriverKitHeader);
        } else if (candidate.header.find('/') != std::string::npos) {
            countLeftOut(result.added, addedSubfolderHeader);
        }
        result.lines.push_back({entry, function.library + "," + alias + "," + candidate.parameters, candidate.header});
        result.lineFunctions.push_back({name, function.library, candidate.parameterInfo, candidate.origin == FunctionOrigin::SdkMetadata});
        ++result.functionsPerLibrary[function.library];
    }
    return result;
}
