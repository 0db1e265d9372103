/*
 * Walks the members of an archive and turns its import descriptions into ImportedFunction records.
 * A short-form member is complete in itself and is emitted at once. A long-form member is a COFF
 * object that names its DLL only through a tag defined by another member, so it is kept as a stub
 * and joined with dllOfTag after the whole archive has been read. The helpers after the reader
 * take decorated symbols and DLL names apart and decide which libraries count as part of the
 * Windows API.
 */
#include "data_pipeline/generator/sources/import_library.h"

#include <cctype>
#include <cstring>
#include <map>
#include <optional>

namespace {

constexpr std::string_view archiveMagic = "!<arch>\n";
constexpr std::size_t memberHeaderSize = 60;
constexpr std::size_t memberNameSize = 16;
constexpr std::size_t memberSizeOffset = 48;
constexpr std::size_t memberSizeLength = 10;

constexpr std::uint16_t machineI386 = 0x14c;
constexpr std::size_t coffHeaderSize = 20;
constexpr std::size_t sectionHeaderSize = 40;
constexpr std::size_t symbolSize = 18;
constexpr std::uint8_t storageClassExternal = 2;

// A short import description: two signature words, then the names as NUL-terminated strings.
constexpr std::uint16_t shortImportSignature2 = 0xFFFF;
constexpr std::size_t shortImportHeaderSize = 20;
constexpr std::uint16_t shortImportTypeCode = 0;
constexpr int shortImportNameTypeOrdinal = 0;
constexpr int shortImportNameTypeName = 1;

constexpr std::string_view importPrefix = "__imp_";
constexpr std::string_view headPrefix = "__head_";
constexpr std::string_view inameSuffix = "_iname";
constexpr std::string_view hintNameSection = ".idata$6";
constexpr std::size_t hintSize = 2;

std::uint16_t read16(std::string_view bytes, std::size_t at)
{
    if (at + 2 > bytes.size()) return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t read32(std::string_view bytes, std::size_t at)
{
    if (at + 4 > bytes.size()) return 0;
    return static_cast<std::uint32_t>(read16(bytes, at)) | static_cast<std::uint32_t>(read16(bytes, at + 2)) << 16;
}

std::string cString(std::string_view bytes, std::size_t at)
{
    // A start past the end gives an empty string, and a missing NUL lets the string run to the end
    // of the view, so a damaged offset cannot read outside the bytes passed in.
    if (at >= bytes.size()) return {};
    const std::size_t end = bytes.find('\0', at);
    return std::string(bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
}

bool endsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool startsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// The data is a view into the archive's bytes, not a copy, so a section must not outlive them.
struct CoffSection {
    std::string name;
    std::string_view data;
};

struct CoffSymbol {
    std::string name;
    std::int16_t section = 0;  // 1-based; 0 is undefined
    std::uint32_t value = 0;
    std::uint8_t storageClass = 0;
};

struct CoffMember {
    std::vector<CoffSection> sections;
    std::vector<CoffSymbol> symbols;
};

std::optional<CoffMember> readCoff(std::string_view object)
{
    if (object.size() < coffHeaderSize || read16(object, 0) != machineI386) return std::nullopt;
    const std::uint16_t sectionCount = read16(object, 2);
    const std::uint32_t symbolTable = read32(object, 8);
    const std::uint32_t symbolCount = read32(object, 12);
    const std::uint16_t optionalHeaderSize = read16(object, 16);
    const std::size_t stringTable = static_cast<std::size_t>(symbolTable) + static_cast<std::size_t>(symbolCount) * symbolSize;
    // The string table starts right after the symbols, so this check also keeps the symbol records
    // below inside the object, including the direct accesses to bytes 16 and 17.
    if (stringTable > object.size()) return std::nullopt;

    CoffMember member;
    std::size_t at = coffHeaderSize + optionalHeaderSize;
    for (std::uint16_t i = 0; i < sectionCount; ++i, at += sectionHeaderSize) {
        if (at + sectionHeaderSize > object.size()) return std::nullopt;
        CoffSection section;
        // A section name has a NUL only when it is shorter than eight bytes, so the length is
        // capped at 8; .idata$6 uses all eight.
        section.name = std::string(object.substr(at, 8).data(), strnlen(object.substr(at, 8).data(), 8));
        const std::uint32_t size = read32(object, at + 16);
        const std::uint32_t pointer = read32(object, at + 20);
        // A section without usable file data keeps an empty view but stays in the list, because
        // symbols refer to sections by position.
        if (pointer != 0 && static_cast<std::size_t>(pointer) + size <= object.size()) section.data = object.substr(pointer, size);
        member.sections.push_back(std::move(section));
    }
    for (std::uint32_t i = 0; i < symbolCount; ++i) {
        const std::size_t entry = symbolTable + static_cast<std::size_t>(i) * symbolSize;
        CoffSymbol symbol;
        // Four zero bytes mark a long name, found in the string table at the offset that the next
        // four bytes give; otherwise the name is stored inline in up to eight bytes.
        if (read32(object, entry) == 0) {
            symbol.name = cString(object, stringTable + read32(object, entry + 4));
        } else {
            symbol.name = std::string(object.substr(entry, 8).data(), strnlen(object.substr(entry, 8).data(), 8));
        }
        symbol.value = read32(object, entry + 8);
        symbol.section = static_cast<std::int16_t>(read16(object, entry + 12));
        symbol.storageClass = static_cast<std::uint8_t>(object[entry + 16]);
        const std::uint8_t auxCount = static_cast<std::uint8_t>(object[entry + 17]);
        member.symbols.push_back(std::move(symbol));
        // Auxiliary records take symbol slots of their own and are skipped: a symbol at index 4
        // with two of them makes the next pass read index 7.
        i += auxCount;
    }
    return member;
}

// What one long-form import member says about its function.
struct ImportStub {
    std::string importSymbol;  // "__imp__Sleep@4"
    bool hasThunk = false;     // a code symbol: a function, not a data import
    std::string exportName;
    std::string head;          // "__head_<tag>", names the DLL through the tag's _iname member
};

// The C runtimes, the compiler's own libraries and the driver kit's: not the Windows API.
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

std::string lowerCase(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::vector<ImportedFunction> readImportLibrary(std::string_view archiveBytes)
{
    std::vector<ImportedFunction> functions;
    if (!startsWith(archiveBytes, archiveMagic)) return functions;

    std::map<std::string, std::string> dllOfTag;
    std::vector<ImportStub> stubs;
    std::size_t at = archiveMagic.size();
    while (at + memberHeaderSize <= archiveBytes.size()) {
        const std::string_view header = archiveBytes.substr(at, memberHeaderSize);
        const std::string_view name = header.substr(0, memberNameSize);
        // The size is decimal text with no terminator, so it is copied into a string first;
        // strtoul stops at the padding blanks and gives 0 for text that is no number.
        const std::size_t size = std::strtoul(std::string(header.substr(memberSizeOffset, memberSizeLength)).c_str(), nullptr, 10);
        const std::size_t dataStart = at + memberHeaderSize;
        if (dataStart + size > archiveBytes.size()) break;
        const std::string_view data = archiveBytes.substr(dataStart, size);
        // Members start at even offsets, so an odd size is followed by a pad byte: 7 bytes of data
        // move the position by 60 + 7 + 1 = 68. This comes before the first continue so that
        // skipped members are passed as well.
        at = dataStart + size + (size % 2);
        // The names / and // mark the archive's symbol index and long-name table. A member with a
        // long name has a slash followed by digits, so the blank in the pattern keeps it from
        // being skipped.
        if (startsWith(name, "/ ") || startsWith(name, "// ")) continue;

        if (read16(data, 0) == 0 && read16(data, 2) == shortImportSignature2) {
            if (data.size() < shortImportHeaderSize) continue;
            // The import type sits in bits 0 and 1 and the name type in bits 2 to 4: 0x0004 is
            // code exported under the symbol itself, 0x000C code exported under the undecorated
            // name.
            const std::uint16_t typeInfo = read16(data, 18);
            ImportedFunction function;
            function.symbol = cString(data, shortImportHeaderSize);
            if ((typeInfo & 3) != shortImportTypeCode && stdcallByteCount(function.symbol) < 0) continue;
            // The DLL name follows the symbol's NUL: after _Sleep@4, eight characters long, it
            // starts at 20 + 8 + 1 = 29.
            function.dllName = cString(data, shortImportHeaderSize + function.symbol.size() + 1);
            const int nameType = (typeInfo >> 2) & 7;
            if (nameType == shortImportNameTypeName) {
                function.exportName = function.symbol;
            } else if (nameType != shortImportNameTypeOrdinal) {
                function.exportName = std::string(undecoratedName(function.symbol));
            }
            functions.push_back(std::move(function));
            continue;
        }

        const std::optional<CoffMember> member = readCoff(data);
        if (!member) continue;
        ImportStub stub;
        for (const CoffSymbol& symbol : member->symbols) {
            if (symbol.storageClass != storageClassExternal) continue;
            // Section numbers start at 1; 0 and the negative special values, such as that of
            // absolute symbols, must not be used as an index.
            const bool defined = symbol.section > 0 && static_cast<std::size_t>(symbol.section) <= member->sections.size();
            if (defined && endsWith(symbol.name, inameSuffix) && startsWith(symbol.name, "__")) {
                // For __libfoo_a_iname the tag is libfoo_a, the same text that follows __head_ in
                // the stubs belonging to that DLL.
                const std::string tag = symbol.name.substr(2, symbol.name.size() - 2 - inameSuffix.size());
                dllOfTag[tag] = cString(member->sections[symbol.section - 1].data, symbol.value);
            } else if (defined && startsWith(symbol.name, importPrefix)) {
                stub.importSymbol = symbol.name;
            } else if (defined && symbol.value == 0 && member->sections[symbol.section - 1].name == ".text") {
                stub.hasThunk = true;
            } else if (!defined && startsWith(symbol.name, headPrefix)) {
                stub.head = symbol.name;
            }
        }
        // The member that holds the DLL name and ordinary code objects end here; a DLL name has
        // already been stored in dllOfTag by then.
        if (stub.importSymbol.empty()) continue;
        for (const CoffSection& section : member->sections) {
            if (section.name == hintNameSection && section.data.size() > hintSize) stub.exportName = cString(section.data, hintSize);
        }
        stubs.push_back(std::move(stub));
    }

    for (ImportStub& stub : stubs) {
        ImportedFunction function;
        function.symbol = stub.importSymbol.substr(importPrefix.size());
        // Without a thunk it is a variable, unless the name carries a stdcall byte count (see
        // readImportLibrary).
        if (!stub.hasThunk && stdcallByteCount(function.symbol) < 0) continue;
        function.exportName = std::move(stub.exportName);
        // A stub without a head symbol has an empty string here, and the min keeps substr from
        // throwing on it. A stub whose tag is not found still yields a function, with an empty
        // dllName.
        const auto dll = dllOfTag.find(stub.head.substr(std::min(stub.head.size(), headPrefix.size())));
        if (dll != dllOfTag.end()) function.dllName = dll->second;
        functions.push_back(std::move(function));
    }
    return functions;
}

std::int32_t stdcallByteCount(std::string_view symbol)
{
    const std::size_t at = symbol.rfind('@');
    // Rejects a name without @, with nothing before it, as in @4, or with nothing after it. A C++
    // name such as ?f@@YAXXZ fails in the loop instead, on the letters after its last @.
    if (at == std::string_view::npos || at == 0 || at + 1 == symbol.size()) return -1;
    std::int32_t count = 0;
    for (const char c : symbol.substr(at + 1)) {
        if (c < '0' || c > '9') return -1;
        count = count * 10 + (c - '0');
    }
    return count;
}

std::string_view undecoratedName(std::string_view symbol)
{
    // Only one underscore is removed, so a C name that begins with one keeps it: __foo@8 gives
    // _foo. The result is a view into the argument's characters and must not outlive them.
    if (startsWith(symbol, "_")) symbol.remove_prefix(1);
    if (stdcallByteCount(symbol) >= 0) symbol = symbol.substr(0, symbol.rfind('@'));
    return symbol;
}

std::string libraryNameOf(const std::string& dllName)
{
    std::string name = lowerCase(dllName);
    if (endsWith(name, ".dll")) name.resize(name.size() - 4);
    return name;
}

// The archive name is compared as given and from its first character, so it has to be a bare
// lower-case file name for the prefixes to match, whereas the DLL name is lower-cased first. An
// empty DLL name, as left by an unresolved tag, is refused.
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
    // The DLL name is tested too, so a C runtime reached through an archive with some other name
    // is still refused.
    return !startsWith(dll, "msvcr") && !startsWith(dll, "msvcp") && !startsWith(dll, "ucrt");
}
