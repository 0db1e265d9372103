/*
 * Builds a C source in memory that includes windows.h and then the requested headers, parses it
 * with libclang, and records for each file reached which directly included header brought it in.
 * That map is filled first, since the error pass after it uses it to blame a directly included
 * header for errors found deep inside other files, and topHeaderOf later answers from it. The
 * caller owns the returned unit and index and hands them back through disposeUnit, also when the
 * parse failed. The rest names headers relative to the include folder and lists those worth
 * parsing, in a fixed order.
 */
#include "tools/catalogue_generator/parse_unit.h"

#include <algorithm>
#include <filesystem>

#include "tools/catalogue_generator/clang_text.h"

const char* const unitFileName = "catalogue_unit.c";

namespace {

constexpr const char* baseHeader = "windows.h";

// Headers of system libraries that live in a subfolder and that no top-level header includes.
constexpr const char* subfolderHeaders[] = {"GL/gl.h", "GL/glu.h"};
// Headers in here are named with the folder in front, as in "ddk/wdm.h"; isDriverKitHeader
// recognises them by that prefix alone.
constexpr const char* driverKitFolder = "ddk";

// Client data for recordInclusion. definingHeader fills in only the prefix and leaves parsed null,
// which works because headerName never reads it.
struct InclusionVisit {
    ParsedUnit* parsed;
    std::string includePrefix;  // the Windows headers' folder with a trailing slash
};

// A header as an #include names it: relative to the Windows headers, else its file name.
std::string headerName(const InclusionVisit& visit, const std::string& path)
{
    // The trailing slash matters: with the prefix "/inc/", "/inc/GL/gl.h" becomes "GL/gl.h", while
    // a path in "/inc2/" doesn't match and falls back to its file name.
    if (path.compare(0, visit.includePrefix.size(), visit.includePrefix) == 0) return path.substr(visit.includePrefix.size());
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void recordInclusion(CXFile included, CXSourceLocation* stack, unsigned depth, CXClientData data)
{
    // Depth 0 is the main file itself, which no header brought in, so it never enters the map.
    if (depth == 0) return;
    const InclusionVisit& visit = *static_cast<InclusionVisit*>(data);
    ParsedUnit& parsed = *visit.parsed;
    const std::string path = takeString(clang_getFileName(included));
    // The first inclusion wins: a file that a later header enters again stays with the header that
    // reached it first.
    if (parsed.topHeaderOfFile.count(path)) return;
    std::string top;
    if (depth == 1) {
        top = headerName(visit, path);
    } else {
        CXFile includer = nullptr;
        // The stack runs from the immediate includer outwards, so its last element lies in the
        // main file and the one before it in the directly included header. For main, a.h, b.h, c.h
        // the depth is 3 and stack[1] is the place in a.h.
        clang_getExpansionLocation(stack[depth - 2], &includer, nullptr, nullptr, nullptr);
        top = includer ? headerName(visit, takeString(clang_getFileName(includer))) : std::string();
        // If that header was itself first reached through an earlier one, its files go to the
        // earlier one too: what a listed windef.h adds counts for windows.h if windows.h had
        // already included it.
        const auto known = parsed.topHeaderOfFile.find(includer ? takeString(clang_getFileName(includer)) : std::string());
        if (known != parsed.topHeaderOfFile.end()) top = known->second;
    }
    parsed.topHeaderOfFile.emplace(path, top);
}

}  // namespace

std::string definingHeader(const std::string& includeDir, CXCursor cursor)
{
    InclusionVisit visit{nullptr, includeDir};
    if (visit.includePrefix.empty() || visit.includePrefix.back() != '/') visit.includePrefix += '/';
    return headerName(visit, cursorFile(cursor));
}

std::string includeText(const std::vector<std::string>& headers)
{
    std::string text = "#include <" + std::string(baseHeader) + ">\n";
    for (const std::string& header : headers) {
        // The base header is already on the first line, so a list from topLevelHeaders, which
        // starts with it, doesn't include it twice.
        if (header != baseHeader) text += "#include <" + header + ">\n";
    }
    return text;
}

// The order of headers is the order of inclusion, and extraText comes after them all, so it sees
// the macros as the last header leaves them.
ParsedUnit parseUnit(const ParseSettings& settings, const std::vector<std::string>& headers,
                     const std::string& extraText, bool keepMacros)
{
    ParsedUnit parsed;
    parsed.index = clang_createIndex(0, 0);
    const std::string text = includeText(headers) + extraText;
    const std::string resourceInclude = settings.resourceDir + "/include";
    // The ANSI view of the headers as a 32-bit MinGW-w64 program sees them, C mode, no UNICODE;
    // MinGW-w64's gcc accepts Microsoft's unnamed members of a named structure type by default.
    const char* arguments[] = {
        "-x", "c", "-std=gnu11", "--target=i686-w64-mingw32", "-fms-extensions",
        "-resource-dir", settings.resourceDir.c_str(),
        "-nostdinc", "-isystem", resourceInclude.c_str(), "-isystem", settings.includeDir.c_str(),
        "-ferror-limit=0", "-w", "-Wno-everything",
    };
    CXUnsavedFile mainFile{unitFileName, text.c_str(), static_cast<unsigned long>(text.size())};
    // KeepGoing carries the parse past fatal errors such as a missing include, so one bad header
    // doesn't hide those after it. Bodies are skipped because only declarations are wanted.
    unsigned options = CXTranslationUnit_KeepGoing | CXTranslationUnit_SkipFunctionBodies |
                       CXTranslationUnit_IgnoreNonErrorsFromIncludedFiles;
    // Without this record libclang offers no cursors for macro definitions.
    if (keepMacros) options |= CXTranslationUnit_DetailedPreprocessingRecord;
    clang_parseTranslationUnit2(parsed.index, unitFileName, arguments, static_cast<int>(std::size(arguments)),
                                &mainFile, 1, options, &parsed.unit);
    // A failed parse is told by the null unit; the index is set all the same and still needs
    // disposeUnit.
    if (!parsed.unit) return parsed;

    InclusionVisit visit{&parsed, settings.includeDir};
    if (visit.includePrefix.empty() || visit.includePrefix.back() != '/') visit.includePrefix += '/';
    clang_getInclusions(parsed.unit, recordInclusion, &visit);

    const unsigned count = clang_getNumDiagnostics(parsed.unit);
    for (unsigned i = 0; i < count; ++i) {
        CXDiagnostic diagnostic = clang_getDiagnostic(parsed.unit, i);
        if (clang_getDiagnosticSeverity(diagnostic) >= CXDiagnostic_Error) {
            CXFile file = nullptr;
            // The expansion location puts an error inside a macro on the file that uses the macro,
            // not on the one that defines it.
            clang_getExpansionLocation(clang_getDiagnosticLocation(diagnostic), &file, nullptr, nullptr, nullptr);
            if (file) {
                // Errors in the main file, for instance in extraText, find no entry here and so
                // are blamed on no header.
                const auto top = parsed.topHeaderOfFile.find(takeString(clang_getFileName(file)));
                // windows.h parses cleanly alone; errors in its files come from a later header entering
                // an unguarded part of them again.
                if (top != parsed.topHeaderOfFile.end() && top->second != baseHeader) parsed.headersWithErrors.insert(top->second);
            }
        }
        clang_disposeDiagnostic(diagnostic);
    }
    return parsed;
}

void disposeUnit(ParsedUnit& parsed)
{
    // The unit goes before the index it was created in. Both pointers are then cleared, so a
    // second call does nothing.
    if (parsed.unit) clang_disposeTranslationUnit(parsed.unit);
    if (parsed.index) clang_disposeIndex(parsed.index);
    parsed.unit = nullptr;
    parsed.index = nullptr;
}

std::string topHeaderOf(const ParsedUnit& parsed, CXCursor cursor)
{
    // Gives an empty string for a cursor in the main file, while definingHeader names the very
    // file the cursor is in rather than the one that brought it in.
    const auto top = parsed.topHeaderOfFile.find(cursorFile(cursor));
    return top == parsed.topHeaderOfFile.end() ? std::string() : top->second;
}

std::vector<std::string> topLevelHeaders(const std::string& includeDir)
{
    std::vector<std::string> headers;
    for (const auto& entry : std::filesystem::directory_iterator(includeDir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && entry.path().extension() == ".h" && name != baseHeader) headers.push_back(name);
    }
    // Directory iteration has no set order, so sorting keeps the result the same from run to run.
    // windows.h goes in front only afterwards, or the sort would move it.
    std::sort(headers.begin(), headers.end());
    headers.insert(headers.begin(), baseHeader);
    for (const char* header : subfolderHeaders) {
        if (std::filesystem::is_regular_file(std::filesystem::path(includeDir) / header)) headers.push_back(header);
    }
    std::vector<std::string> driverKit;
    const std::filesystem::path driverKitPath = std::filesystem::path(includeDir) / driverKitFolder;
    // The iterator throws on a folder that doesn't exist, so an include folder without a driver
    // kit needs this test.
    if (std::filesystem::is_directory(driverKitPath)) {
        for (const auto& entry : std::filesystem::directory_iterator(driverKitPath)) {
            if (entry.is_regular_file() && entry.path().extension() == ".h") {
                driverKit.push_back(std::string(driverKitFolder) + "/" + entry.path().filename().string());
            }
        }
    }
    std::sort(driverKit.begin(), driverKit.end());
    headers.insert(headers.end(), driverKit.begin(), driverKit.end());
    return headers;
}

bool isDriverKitHeader(const std::string& header)
{
    // The slash keeps a top-level header whose name merely begins with "ddk" from counting.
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
