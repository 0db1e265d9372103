/*
 * Parses in-memory lists of #include lines with libclang, as a 32-bit Windows program would see
 * them, and traces files, declarations and errors back to the top-level headers behind them.
 * parseUnit and parseHeaderAlone share parseUnitText, which first maps files to top-level headers
 * and then uses that map to assign errors; topHeaderOf and declaredNames rely on it afterwards.
 * The caller owns the returned handles and ends their use with disposeUnit. Separate helpers
 * choose which headers of a folder to read and draw a hint from an error's text about what to
 * include first.
 */
#include "data_pipeline/generator/sources/parse_unit.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

#include "data_pipeline/generator/sources/clang_text.h"

// The parser gets this name for C++ units as well; the -x argument sets the language, not the
// extension.
const char* const unitFileName = "catalogue_unit.c";
const char* const baseHeader = "windows.h";

const char* baseHeaderName()
{
    return baseHeader;
}

namespace {

// 16-bit Windows' security errors (security.h includes it only for ISSP_LEVEL 16): the same
// names as winerror.h's 32-bit ones with other values.
constexpr const char* headersOfOtherSystems[] = {"issper16.h"};

// Headers of system libraries that live in a subfolder and that no top-level header includes.
constexpr const char* subfolderHeaders[] = {"GL/gl.h", "GL/glu.h"};
constexpr const char* driverKitFolder = "ddk";

// What the inclusion callback needs, passed through libclang's untyped data pointer. headerName
// reads only the prefix, so definingHeader can leave parsed null.
struct InclusionVisit {
    ParsedUnit* parsed;
    std::string includePrefix;  // the Windows headers' folder with a trailing slash
};

// A header as an #include names it: relative to the Windows headers, else its file name.
std::string headerName(const InclusionVisit& visit, const std::string& path)
{
    // With the prefix /sdk/include/, the path /sdk/include/GL/gl.h gives GL/gl.h, while
    // /other/stddef.h gives stddef.h. The trailing slash keeps a sibling folder such as
    // /sdk/include2 from matching.
    if (path.compare(0, visit.includePrefix.size(), visit.includePrefix) == 0) return path.substr(visit.includePrefix.size());
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void recordInclusion(CXFile included, CXSourceLocation* stack, unsigned depth, CXClientData data)
{
    // Depth 0 is the unit's own main file. Leaving it out of the map is what makes declarations
    // and errors in the extra text belong to no header.
    if (depth == 0) return;
    const InclusionVisit& visit = *static_cast<InclusionVisit*>(data);
    ParsedUnit& parsed = *visit.parsed;
    const std::string path = takeString(clang_getFileName(included));
    // The first inclusion wins: a file that several headers pull in stays with the one that
    // reached it first.
    if (parsed.topHeaderOfFile.count(path)) return;
    std::string top;
    if (depth == 1) {
        top = headerName(visit, path);
    } else {
        CXFile includer = nullptr;
        // The stack runs from the innermost inclusion outwards. At depth 3 it holds a place in the
        // middle file, one in the header that the unit includes, and one in the unit, so stack[1]
        // lies in the top-level header.
        clang_getExpansionLocation(stack[depth - 2], &includer, nullptr, nullptr, nullptr);
        top = includer ? headerName(visit, takeString(clang_getFileName(includer))) : std::string();
        // That header may itself have been recorded under an earlier one that included it. Its
        // files then follow it there, so that one chain of inclusions does not end up under two
        // top-level names.
        const auto known = parsed.topHeaderOfFile.find(includer ? takeString(clang_getFileName(includer)) : std::string());
        if (known != parsed.topHeaderOfFile.end()) top = known->second;
    }
    parsed.topHeaderOfFile.emplace(path, top);
}

// A diagnostic with the names it quotes left out, so that errors of one kind count together.
std::string errorKind(const std::string& message)
{
    std::string kind;
    bool quoted = false;
    for (const char c : message) {
        if (c == '\'') {
            // The opening quote writes the placeholder and the closing one only ends the skipping:
            // "unknown type name 'FOO'" becomes "unknown type name '...'".
            if (!quoted) kind += "'...'";
            quoted = !quoted;
        } else if (!quoted) {
            kind += c;
        }
    }
    return kind;
}

std::vector<std::string> parserArguments(const ParseSettings& settings, const std::string& resourceInclude)
{
    // The ANSI view of the headers as a 32-bit MinGW-w64 program sees them, C (or C++ with g++'s
    // default standard), no UNICODE; MinGW-w64's gcc accepts Microsoft's unnamed members of a
    // named structure type by default.
    std::vector<std::string> arguments = {
        "-x", settings.cplusplus ? "c++" : "c", settings.cplusplus ? "-std=gnu++17" : "-std=gnu11",
        "--target=i686-w64-mingw32", "-fms-extensions",
        "-resource-dir", settings.resourceDir, "-nostdinc",
    };
    // -nostdinc removes the default search folders, and -isystem folders are searched in the order
    // given. The order of these insertions therefore decides which copy of a header is found when
    // several folders have one, and the compiler's own headers must be added by hand.
    if (settings.cplusplus) {
        for (const std::string& folder : settings.cplusplusIncludeDirs) arguments.insert(arguments.end(), {"-isystem", folder});
    }
    arguments.insert(arguments.end(), {"-isystem", resourceInclude});
    if (!settings.runtimeIncludeDir.empty()) arguments.insert(arguments.end(), {"-isystem", settings.runtimeIncludeDir});
    arguments.insert(arguments.end(), {"-isystem", settings.includeDir});
    for (const std::string& folder : settings.moreIncludeDirs) arguments.insert(arguments.end(), {"-isystem", folder});
    // Without a limit on errors, a broken header early in the list cannot stop the reporting of
    // errors in later ones. Warnings are not used, so they are turned off.
    arguments.insert(arguments.end(), {"-ferror-limit=0", "-w", "-Wno-everything"});
    // An empty value gives -DNAME=, which defines the macro as nothing; -DNAME alone would define
    // it as 1.
    for (const UnitDefinition& definition : settings.definitions) arguments.push_back("-D" + definition.name + "=" + definition.value);
    if (!settings.precompiledBase.empty()) {
        arguments.push_back("-include-pch");
        arguments.push_back(settings.precompiledBase);
    }
    return arguments;
}

CXTranslationUnit parseText(CXIndex index, const ParseSettings& settings, const std::string& text, unsigned options)
{
    const std::vector<std::string> arguments = parserArguments(settings, settings.resourceDir + "/include");
    std::vector<const char*> pointers;
    // These pointers refer to the strings in arguments, which must stay alive and unchanged until
    // the parse call returns.
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    CXUnsavedFile mainFile{unitFileName, text.c_str(), static_cast<unsigned long>(text.size())};
    CXTranslationUnit unit = nullptr;
    // The returned error code is not looked at: a failed parse shows as a null unit, which callers
    // have to test.
    clang_parseTranslationUnit2(index, unitFileName, pointers.data(), static_cast<int>(pointers.size()), &mainFile, 1,
                                options, &unit);
    return unit;
}

// Parsing goes on after fatal errors such as a header that is not found, so the headers after it
// are still seen. Function bodies are skipped because only declarations matter here.
constexpr unsigned commonParseOptions =
    CXTranslationUnit_KeepGoing | CXTranslationUnit_SkipFunctionBodies | CXTranslationUnit_IgnoreNonErrorsFromIncludedFiles;

}  // namespace

std::string definingHeader(const std::string& includeDir, CXCursor cursor)
{
    InclusionVisit visit{nullptr, includeDir};
    // headerName expects the prefix to end in a slash; an includeDir given with or without one
    // works the same.
    if (visit.includePrefix.empty() || visit.includePrefix.back() != '/') visit.includePrefix += '/';
    return headerName(visit, cursorFile(cursor));
}

std::string includeText(const std::vector<std::string>& headers, const std::string& base)
{
    std::string text = base.empty() ? std::string() : "#include <" + base + ">\n";
    for (const std::string& header : headers) {
        // The base is already written in front, so it is left out of the list wherever it stands:
        // {"a.h", "windows.h"} over windows.h gives windows.h, then a.h.
        if (header != base) text += "#include <" + header + ">\n";
    }
    return text;
}

namespace {

ParsedUnit parseUnitText(const ParseSettings& settings, const std::string& text, bool keepMacros, bool forSaving = false)
{
    ParsedUnit parsed;
    // With windows.h precompiled, its declarations stay out of every visit of the unit.
    const int onlyLocalDeclarations = settings.precompiledBase.empty() ? 0 : 1;
    parsed.index = clang_createIndex(onlyLocalDeclarations, 0);
    unsigned options = commonParseOptions;
    // Without the detailed record, macro definitions do not appear among the unit's cursors.
    if (keepMacros) options |= CXTranslationUnit_DetailedPreprocessingRecord;
    if (forSaving) options |= CXTranslationUnit_ForSerialization;
    parsed.unit = parseText(parsed.index, settings, text, options);
    // The index exists even when the parse failed, so the caller must still pass this result to
    // disposeUnit.
    if (!parsed.unit) return parsed;

    InclusionVisit visit{&parsed, settings.includeDir};
    if (visit.includePrefix.empty() || visit.includePrefix.back() != '/') visit.includePrefix += '/';
    // This must come before the loop over the diagnostics, which looks up each error's file in the
    // map filled here.
    clang_getInclusions(parsed.unit, recordInclusion, &visit);

    const unsigned count = clang_getNumDiagnostics(parsed.unit);
    for (unsigned i = 0; i < count; ++i) {
        CXDiagnostic diagnostic = clang_getDiagnostic(parsed.unit, i);
        // Severities are ordered, so this takes errors and fatal errors alike.
        if (clang_getDiagnosticSeverity(diagnostic) >= CXDiagnostic_Error) {
            CXFile file = nullptr;
            unsigned line = 0;
            unsigned column = 0;
            // The expansion location is where a macro was used, so an error inside a macro counts
            // against the header that uses it, not the one that defines it.
            clang_getExpansionLocation(clang_getDiagnosticLocation(diagnostic), &file, &line, &column, nullptr);
            if (file) {
                const std::string path = takeString(clang_getFileName(file));
                // A file without an entry, such as the main file with the extra text, is held
                // against no header.
                const auto top = parsed.topHeaderOfFile.find(path);
                // windows.h parses cleanly alone; errors in its files come from a later header entering
                // an unguarded part of them again.
                if (top != parsed.topHeaderOfFile.end() && top->second != settings.unitBase) {
                    parsed.headersWithErrors.insert(top->second);
                    // An empty firstError marks that none was stored yet, so later errors add only
                    // their header to the set.
                    if (parsed.firstError.empty()) {
                        parsed.firstErrorText = takeString(clang_getDiagnosticSpelling(diagnostic));
                        parsed.firstError = errorKind(parsed.firstErrorText);
                        parsed.firstErrorFile = path;
                        parsed.firstErrorLine = line;
                        parsed.firstErrorColumn = column;
                    }
                }
            }
        }
        clang_disposeDiagnostic(diagnostic);
    }
    return parsed;
}

}  // namespace

ParsedUnit parseUnit(const ParseSettings& settings, const std::vector<std::string>& headers,
                     const std::string& extraText, bool keepMacros, bool forSaving)
{
    // includeText ends each line with a line break, so the extra text starts on a line of its own
    // after the last header.
    return parseUnitText(settings, includeText(headers, settings.unitBase) + extraText, keepMacros, forSaving);
}

ParsedUnit parseHeaderAlone(const ParseSettings& settings, const std::string& header, const std::string& extraText,
                            bool keepMacros)
{
    ParseSettings alone = settings;
    // Both have to go: the precompiled file would bring the base header's declarations back in,
    // and a unitBase that is left set would excuse errors in that header's files.
    alone.precompiledBase.clear();
    alone.unitBase.clear();
    return parseUnitText(alone, "#include <" + header + ">\n" + extraText, keepMacros);
}

// The unit goes before the index it was created in, as libclang requires. Clearing the handles
// makes a second call on the same object harmless, but a copy of the ParsedUnit still holds the
// old ones, so only one copy may be disposed of. Cursors taken from the unit are invalid
// afterwards.
void disposeUnit(ParsedUnit& parsed)
{
    if (parsed.unit) clang_disposeTranslationUnit(parsed.unit);
    if (parsed.index) clang_disposeIndex(parsed.index);
    parsed.unit = nullptr;
    parsed.index = nullptr;
}

namespace {

// The pointers are borrowed from declaredNames' arguments and need to last only for that one
// visit; names collects the result.
struct NameVisit {
    const ParsedUnit* parsed;
    const std::set<std::string>* headers;
    const std::string* includeDir;
    std::map<std::string, std::string> names;
};

CXChildVisitResult visitDeclared(CXCursor cursor, CXCursor, CXClientData data)
{
    NameVisit& visit = *static_cast<NameVisit*>(data);
    const CXCursorKind kind = clang_getCursorKind(cursor);
    const bool container = kind == CXCursor_EnumDecl || kind == CXCursor_StructDecl || kind == CXCursor_UnionDecl;
    const bool named = container || kind == CXCursor_TypedefDecl || kind == CXCursor_EnumConstantDecl ||
                       kind == CXCursor_FunctionDecl || kind == CXCursor_VarDecl;
    // A declaration from another header is passed over with its children, so the constants of an
    // enum are reached only when the enum itself belongs to one of the headers.
    if (!named || !visit.headers->count(topHeaderOf(*visit.parsed, cursor))) return CXChildVisit_Continue;
    const std::string name = cursorSpelling(cursor);
    // Unnamed types have an empty spelling or, depending on libclang, a descriptive one with
    // spaces; neither is a name. emplace keeps the first place, so a type declared ahead in one
    // file and defined in another is listed under the first.
    if (!name.empty() && name.find(' ') == std::string::npos) visit.names.emplace(name, definingHeader(*visit.includeDir, cursor));
    // Enum constants are children of the enum but file-scope names in C, so enums are entered,
    // even unnamed ones. Structure members are not such names, so structures are not entered.
    return kind == CXCursor_EnumDecl ? CXChildVisit_Recurse : CXChildVisit_Continue;
}

// C's keywords, which an error quotes beside the name it is about.
constexpr const char* cKeywords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum", "extern",
    "float", "for", "goto", "if", "inline", "int", "long", "register", "restrict", "return", "short", "signed",
    "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while",
    "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Generic", "_Imaginary", "_Noreturn", "_Static_assert",
    "_Thread_local",
};

bool isKeyword(const std::string& text)
{
    return std::find_if(std::begin(cKeywords), std::end(cKeywords), [&](const char* keyword) { return text == keyword; }) !=
           std::end(cKeywords);
}

bool isIdentifierText(const std::string& text)
{
    return !text.empty() && !(text[0] >= '0' && text[0] <= '9') &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace

std::map<std::string, std::string> declaredNames(const ParsedUnit& parsed, const std::set<std::string>& headers,
                                                 const std::string& includeDir)
{
    NameVisit visit{&parsed, &headers, &includeDir, {}};
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitDeclared, &visit);
    // A member of a local object is not moved implicitly on return, so without std::move the map
    // would be copied.
    return std::move(visit.names);
}

MissingDeclaration missingDeclaration(const std::string& errorText)
{
    MissingDeclaration missing;
    // "you have to include <sapi.h> header before this.", "MMREG.H version 142 or greater ..."
    std::string lowered = errorText;
    // Lowering goes character by character and keeps the length, so positions found in the lowered
    // text are valid in errorText too.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // A header named in the message takes precedence over quoted names. For "MMREG.H version 142"
    // the dot is at 5, the start moves back to 0, and the result is mmreg.h in lower case.
    for (std::size_t dot = lowered.find(".h"); dot != std::string::npos; dot = lowered.find(".h", dot + 1)) {
        std::size_t start = dot;
        while (start > 0 && (std::isalnum(static_cast<unsigned char>(errorText[start - 1])) || errorText[start - 1] == '_' ||
                             errorText[start - 1] == '/')) {
            --start;
        }
        // The character after ".h" must not continue the extension, so .hpp and .html are passed
        // over and the search goes on.
        const bool ends = dot + 2 == errorText.size() || !std::isalnum(static_cast<unsigned char>(errorText[dot + 2]));
        if (start < dot && ends) {
            missing.header = lowered.substr(start, dot + 2 - start);
            return missing;
        }
    }
    // The name the error is about: "unknown type name 'PROPSHEETPAGE'", "field has incomplete type
    // 'struct _FOO'", "must use 'struct' tag to refer to type 'SOCKADDR_STORAGE'".
    for (std::size_t open = errorText.find('\''); open != std::string::npos; open = errorText.find('\'', open + 1)) {
        const std::size_t close = errorText.find('\'', open + 1);
        if (close == std::string::npos) break;
        std::string quoted = errorText.substr(open + 1, close - open - 1);
        // Going on from the closing quote keeps it from being taken as the opening quote of the
        // next pair.
        open = close;
        for (const char* tag : {"struct ", "union ", "enum "}) {
            if (quoted.compare(0, std::string(tag).size(), tag) == 0) quoted = quoted.substr(std::string(tag).size());
        }
        // In "must use 'struct' tag to refer to type 'SOCKADDR_STORAGE'" the first quote is a
        // keyword and is skipped, so the second is returned. Quoted text with spaces or symbols,
        // such as a pointer type, fails the identifier test and is skipped as well.
        if (isIdentifierText(quoted) && !isKeyword(quoted)) {
            missing.name = quoted;
            break;
        }
    }
    return missing;
}

bool precompileBaseHeader(const ParseSettings& settings, const std::string& path)
{
    ParseSettings plain = settings;
    // The file is built from the headers themselves, so an earlier precompiled one named in the
    // settings must not be used.
    plain.precompiledBase.clear();
    CXIndex index = clang_createIndex(0, 0);
    // includeText is called with its default base, so the unit is windows.h alone whatever
    // unitBase says. Saving needs the serialization option at parse time.
    CXTranslationUnit unit = parseText(index, plain, includeText({}), commonParseOptions | CXTranslationUnit_ForSerialization);
    // A null unit gives false without a save attempt; the unit and the index are released on both
    // outcomes.
    const bool saved = unit && clang_saveTranslationUnit(unit, path.c_str(), CXSaveTranslationUnit_None) == CXSaveError_None;
    if (unit) clang_disposeTranslationUnit(unit);
    clang_disposeIndex(index);
    return saved;
}

bool saveUnit(const ParsedUnit& parsed, const std::string& path)
{
    return parsed.unit && clang_saveTranslationUnit(parsed.unit, path.c_str(), CXSaveTranslationUnit_None) == CXSaveError_None;
}

std::string topHeaderOf(const ParsedUnit& parsed, CXCursor cursor)
{
    const auto top = parsed.topHeaderOfFile.find(cursorFile(cursor));
    // Empty also covers cursors in the unit's main file, since recordInclusion leaves that file
    // out.
    return top == parsed.topHeaderOfFile.end() ? std::string() : top->second;
}

std::vector<std::string> topLevelHeaders(const std::string& includeDir)
{
    std::vector<std::string> headers;
    // The iterator throws when includeDir cannot be opened, whereas the optional driver kit folder
    // is tested before it is read.
    for (const auto& entry : std::filesystem::directory_iterator(includeDir)) {
        const std::string name = entry.path().filename().string();
        const bool otherSystem = std::find(std::begin(headersOfOtherSystems), std::end(headersOfOtherSystems), name) !=
                                 std::end(headersOfOtherSystems);
        // windows.h is held back here because it goes to the front after sorting, ahead of names
        // that sort before it.
        if (entry.is_regular_file() && entry.path().extension() == ".h" && name != baseHeader && !otherSystem) {
            headers.push_back(name);
        }
    }
    // Directory order is unspecified, so sorting is what makes the list, and with it which header
    // first includes a shared file, the same on each run.
    std::sort(headers.begin(), headers.end());
    headers.insert(headers.begin(), baseHeader);
    for (const char* header : subfolderHeaders) {
        if (std::filesystem::is_regular_file(std::filesystem::path(includeDir) / header)) headers.push_back(header);
    }
    std::vector<std::string> driverKit;
    const std::filesystem::path driverKitPath = std::filesystem::path(includeDir) / driverKitFolder;
    if (std::filesystem::is_directory(driverKitPath)) {
        for (const auto& entry : std::filesystem::directory_iterator(driverKitPath)) {
            if (entry.is_regular_file() && entry.path().extension() == ".h") {
                driverKit.push_back(std::string(driverKitFolder) + "/" + entry.path().filename().string());
            }
        }
    }
    // Sorted apart from the others so that the group stays at the end of the list.
    std::sort(driverKit.begin(), driverKit.end());
    headers.insert(headers.end(), driverKit.begin(), driverKit.end());
    return headers;
}

std::vector<std::string> headersNotRead(const std::string& includeDir)
{
    std::vector<std::string> present;
    // Uses the same table that topLevelHeaders excludes by, so a header added there leaves that
    // list and appears in this one when the folder has it.
    for (const char* header : headersOfOtherSystems) {
        if (std::filesystem::is_regular_file(std::filesystem::path(includeDir) / header)) present.push_back(header);
    }
    return present;
}

bool isDriverKitHeader(const std::string& header)
{
    // The slash is part of the test: ddk/x.h matches, while a top-level ddk.h does not.
    const std::string folder = std::string(driverKitFolder) + "/";
    return header.compare(0, folder.size(), folder) == 0;
}

std::set<std::string> withoutDriverKit(const std::set<std::string>& headers)
{
    std::set<std::string> kept;
    for (const std::string& header : headers) {
        if (!isDriverKitHeader(header)) kept.insert(header);
    }
    return kept;
}

namespace {

// Headers of an older SDK generation and the header that replaced them. A program written against
// the newer API includes the newer header and expects its values.
struct Succession {
    const char* older;
    const char* newer;
};
// One newer header may replace several older ones, as d3d9.h does for d3d.h and d3d8.h. The older
// names must be spelled as in the header lists, because the lookup compares them exactly, case
// included.
constexpr Succession supersededHeaders[] = {
    {"winsock.h", "winsock2.h"},
    {"tmschema.h", "vssym32.h"},
    {"d3d.h", "d3d9.h"},
    {"d3dtypes.h", "d3d9types.h"},
    {"d3dcaps.h", "d3d9caps.h"},
    {"d3d8.h", "d3d9.h"},
    {"d3d8types.h", "d3d9types.h"},
    {"d3d8caps.h", "d3d9caps.h"},
};

}  // namespace

bool isSupersededHeader(const std::string& header)
{
    return std::any_of(std::begin(supersededHeaders), std::end(supersededHeaders),
                       [&](const Succession& s) { return header == s.older; });
}

std::string headerSuccessionText()
{
    std::string text;
    bool first = true;
    for (const Succession& s : supersededHeaders) {
        // The separator goes before each entry but the first, so the text has no trailing comma;
        // entries keep the table's order.
        text += std::string(first ? "" : ", ") + s.newer + " over " + s.older;
        first = false;
    }
    return text;
}
