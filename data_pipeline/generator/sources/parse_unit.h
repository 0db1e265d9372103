#pragma once
// One translation unit over a list of top-level headers, and which of them parsed cleanly.

#include <clang-c/Index.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// A macro that every unit defines before windows.h, as a program's compiler command line does.
struct UnitDefinition {
    std::string name;
    std::string value;  // empty: defined as #define NAME defines it
    // Also a constant of windows.h, as the headers' own default of it was (NTDDI_VERSION).
    bool isConstant = false;
};

// The header every unit begins with (baseHeader below).
const char* baseHeaderName();

struct ParseSettings {
    std::string includeDir;   // the Windows headers
    std::string resourceDir;  // the compiler's own headers (stddef.h, ...)
    // windows.h precompiled (precompileBaseHeader); empty: parsed in every unit. With it a unit's
    // cursors are only those of the headers after windows.h.
    std::string precompiledBase;
    // A C runtime's headers, searched before includeDir (Wine's msvcrt); empty: the compiler's own.
    std::string runtimeIncludeDir = {};
    bool cplusplus = false;  // read as C++ (as MinGW-w64's g++ does by default) instead of C
    // The C++ standard library's headers (the cross compiler's libstdc++ folders), searched first in
    // a C++ unit, as g++ searches them; empty: a C++ unit has none (<new>, <typeinfo> not found).
    std::vector<std::string> cplusplusIncludeDirs = {};
    std::vector<UnitDefinition> definitions = {};
    // The header a unit begins with (baseHeader); empty: none, the unit's headers alone. Errors in
    // its files are not held against the headers after it.
    std::string unitBase = baseHeaderName();
    std::vector<std::string> moreIncludeDirs = {};  // searched after includeDir (the driver kit's own folder)
};

struct ParsedUnit {
    CXIndex index = nullptr;
    CXTranslationUnit unit = nullptr;
    // The top-level header through which each file was first included, named relative to the
    // Windows headers ("winuser.h", "GL/gl.h").
    std::map<std::string, std::string> topHeaderOfFile;
    // Top-level headers that an error was reported in (through any file they included).
    std::set<std::string> headersWithErrors;
    // The first error in any of the headers, its quoted names replaced by '...'; empty when none.
    std::string firstError;
    std::string firstErrorText;  // as the parser wrote it
    // Where the first error stands (where a macro it is in was used): the file's path, line, column.
    std::string firstErrorFile;
    unsigned firstErrorLine = 0;
    unsigned firstErrorColumn = 0;
};

// The name under which the main file of every unit is given to the parser.
extern const char* const unitFileName;

// Parses windows.h, then each header in order, then extraText; the main file is never on disk.
// forSaving: the unit can be written with saveUnit.
ParsedUnit parseUnit(const ParseSettings& settings, const std::vector<std::string>& headers,
                     const std::string& extraText, bool keepMacros, bool forSaving = false);
// Parses one header alone, without windows.h, then extraText.
ParsedUnit parseHeaderAlone(const ParseSettings& settings, const std::string& header, const std::string& extraText,
                            bool keepMacros);
void disposeUnit(ParsedUnit& parsed);

// Writes windows.h as a precompiled header for settings.precompiledBase; false when it cannot.
bool precompileBaseHeader(const ParseSettings& settings, const std::string& path);

// Writes a unit parsed for saving as a precompiled header that a later unit of the same settings
// can begin with (as its precompiledBase, which then stands for all of the unit's headers); false
// when it cannot (a unit with errors).
bool saveUnit(const ParsedUnit& parsed, const std::string& path);

// The names that declarations of the given headers declare at file scope (types, tags, enum
// constants, functions, variables), each with the file it is written in.
std::map<std::string, std::string> declaredNames(const ParsedUnit& parsed, const std::set<std::string>& headers,
                                                 const std::string& includeDir);

// What a header's first error suggests to include before it: a header the message names, else the
// name it is about (for the caller to look up): the first quoted identifier that is no keyword, a
// tag's type without the tag; both empty when it suggests nothing.
struct MissingDeclaration {
    std::string header;
    std::string name;
};
MissingDeclaration missingDeclaration(const std::string& errorText);

// The header every unit begins with.
extern const char* const baseHeader;

// The top-level header a cursor belongs to; empty when it is not in the Windows headers.
std::string topHeaderOf(const ParsedUnit& parsed, CXCursor cursor);

// The file a cursor is written in, as an #include names it ("winuser.h", "gdiplus/gdiplusflat.h").
std::string definingHeader(const std::string& includeDir, CXCursor cursor);

// The header list as an include text, after base (none where it is empty).
std::string includeText(const std::vector<std::string>& headers, const std::string& base = baseHeaderName());

// Every top-level header of the folder, windows.h first, then by name, then the headers of system
// libraries in subfolders (named as an #include names them: "GL/gl.h"), then the driver kit's.
// Headers that do not describe 32-bit Windows are not among them.
std::vector<std::string> topLevelHeaders(const std::string& includeDir);

// Headers of the folder that describe another system than 32-bit Windows and are never read.
std::vector<std::string> headersNotRead(const std::string& includeDir);

// The driver kit's headers give functions only (the native API that ntdll exports): their types
// and constants are kernel-mode ones.
bool isDriverKitHeader(const std::string& header);
std::set<std::string> withoutDriverKit(const std::set<std::string>& headers);

// Whether a newer SDK generation replaced the header (winsock.h by winsock2.h, d3d8.h by d3d9.h).
bool isSupersededHeader(const std::string& header);
// The successions, for the summary: "winsock2.h over winsock.h, vssym32.h over tmschema.h, ...".
std::string headerSuccessionText();
