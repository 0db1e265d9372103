#pragma once
// Functions of the headers: their stack parameters as a 32-bit stdcall caller passes them.

#include <clang-c/Index.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/ground/left_out_counts.h"
#include "data_pipeline/generator/kinds/c_types.h"

struct ParsedUnit;

// What the catalogue needs of a function to name its parameters.
struct FunctionToName {
    std::string cName;    // the exported name: "GetOpenFileNameA"
    std::string library;  // "comdlg32"
    FunctionParameters parameters;
    // Whose names the parameters' own are: the SDK metadata's for a function only it declares.
    bool declaredByMetadata = false;
};

// How the generator came to a function's parameters.
enum class FunctionOrigin {
    Prototype,           // a stdcall prototype
    EmptyParameterList,  // "()" in C, taken as no parameters when the import says @0
    Intrinsic,           // declared cdecl, inline or as an intrinsic; the import is stdcall
    Renamed,             // a macro renames it to a declared function (psapi's K32..., _Interlocked...)
    FunctionMacro,       // a function-like macro: one 32-bit slot per macro parameter
    CplusplusOnly,       // a stdcall prototype that its header declares only for C++
    SdkMetadata,         // declared by no header, only by the Windows SDK metadata
    WineDefinition,      // declared by nothing, exported by an import library and defined by Wine's source
};

extern const char* const notStdcallReason;
extern const char* const invalidDeclarationReason;
const char* originText(FunctionOrigin origin);

// The COM proxy/stub and marshalling helpers generated for every interface (HWND_UserSize): not for callers.
bool isMarshallingHelper(const std::string& name);

struct FunctionCandidate {
    std::string name;
    std::string parameters;       // "hWnd.l,lpText.l", empty without parameters
    std::int32_t byteCount = 0;   // what the parameters take on the stack
    std::string leftOutReason;    // empty when the declaration itself is usable
    FunctionOrigin origin = FunctionOrigin::Prototype;
    bool slotsKnown = false;      // parameters and byteCount hold even when the reason is notStdcallReason
    std::string header;           // the top-level header it was declared through
    std::string declaredIn;       // the file that declares it: "commctrl.h", "gdiplus/gdiplusflat.h"
    FunctionParameters parameterInfo;  // each C parameter: its own name, its type as written, its slots
};

// A function declaration's parameters and stack bytes, or the reason it cannot be used; a C++
// reference is passed as the pointer it is.
FunctionCandidate describeFunction(CXCursor cursor, const std::string& name);

// Every function declared in the given top-level headers of the unit, first declaration only.
void collectFunctions(const ParsedUnit& parsed, const std::set<std::string>& headers, const std::string& includeDir,
                      std::map<std::string, FunctionCandidate>& functions);
