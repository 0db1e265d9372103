#pragma once
// Names for the parameters of Apis.txt: the prototype's own, else the Windows SDK metadata's, else
// that of Wine's definition of the function, else one read from the parameter's type; never a
// keyword of the dialect, unique in its declaration without regard to letter case.

#include <clang-c/Index.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/catalogue_generator/data_file_writer.h"
#include "tools/catalogue_generator/left_out_counts.h"

// What a C type is, as the type rule reads it (through its typedefs).
enum class ValueClass {
    Unknown,    // no type known (a macro's parameter)
    Pointer,    // also a handle, an array, a reference, a function
    Signed,     // a signed integer
    Unsigned,   // an unsigned integer
    Boolean,    // C++'s bool or C's _Bool
    Floating,   // float or double
    Enumeration,
    Structure,  // a structure or union by value
};

// One catalogue slot of a parameter: "_lo" for the low half of a 64-bit integer, "_x" for a
// field of a structure by value, "" for a parameter of one slot.
struct ParameterSlot {
    std::string suffix;
    std::string code;  // "l", "SINGLE", "DOUBLE"
};

// One C parameter of a function as its declaration gives it.
struct ParameterInfo {
    std::string name;      // as the declaration spells it; empty where it names none
    std::string typeText;  // the type as written: "LPOPENFILENAMEA", "const INITCOMMONCONTROLSEX *"
    int slotCount = 1;     // the catalogue slots it takes: 2 for a 64-bit integer, one per 32 bits of a structure
    ValueClass valueClass = ValueClass::Unknown;
    long long byteSize = 0;  // sizeof the type; 0 when unknown
    // Its slots in order; where empty, slotCount slots of "l" (one "", two "_lo" "_hi", more "_0" "_1"...).
    std::vector<ParameterSlot> slots;
    int stackUnits() const;  // the 32-bit units it takes on the stack: 2 for a double
};
using FunctionParameters = std::vector<ParameterInfo>;

// Another source's names of one function's parameters, in order, with their types as written
// there where it has them (empty otherwise).
struct SourceParameter {
    std::string name;
    std::string typeText;
};
struct SourceDefinition {
    std::string library;  // the catalogue's library name of the DLL it belongs to: "user32", "winspool.drv"
    std::string file;     // where it was read, for the summary: "dlls/comdlg32/filedlg.c"
    std::vector<SourceParameter> parameters;
};
// By function name ("GetOpenFileNameA"); several definitions where several DLLs define the name.
using SourceDefinitions = std::map<std::string, std::vector<SourceDefinition>>;

struct ParameterNameSources {
    const SourceDefinitions* sdkMetadata = nullptr;     // the SDK metadata extract; "paramN" is no name
    const SourceDefinitions* wineDefinitions = nullptr;  // Wine's own definitions in its DLL sources
};

// The type, text and class of a declared C type (a parameter's or a member's).
ParameterInfo parameterTypeOf(CXType declared);

// The same read from a type's text alone (another source's "OPENFILENAMEA*", "HWND", "UINT"), where
// no parser saw the type: a pointer, a handle, an LP... typedef or a known scalar; else Unknown.
ParameterInfo parameterOfTypeText(const std::string& typeText);

// Whether a name is one of the keywords of the dialect (any letter case): "type", "String".
bool isDialectKeyword(const std::string& name);

// The type rule: a name read from the C type alone (HWND hWnd, LPRECT lpRect, DWORD dwValue).
std::string nameFromType(const ParameterInfo& type);
// A keyword used as a name, written under the type rule's prefix: type of a DWORD is dwType.
std::string keywordRenamed(const std::string& keyword, const ParameterInfo& type);

// The 32-bit stack units of a type as another source writes it, where that can be read with
// certainty; -1 otherwise. A text equal to the prototype's has the prototype's units.
int stackUnitsOfTypeText(const std::string& text, const ParameterInfo& prototype);

// Where each parameter name came from.
enum class NameSource { Prototype, SdkMetadata, WineDefinition, TypeRule };
constexpr int nameSourceCount = 4;
const char* nameSourceText(NameSource source);

// What the catalogue needs of a function to name its parameters.
struct FunctionToName {
    std::string cName;    // the exported name: "GetOpenFileNameA"
    std::string library;  // "comdlg32"
    FunctionParameters parameters;
    // Whose names the parameters' own are: the SDK metadata's for a function only it declares.
    bool declaredByMetadata = false;
};

struct KeywordRename {
    std::string entry;  // the function or type
    std::string from;
    std::string to;
};

struct ParameterNaming {
    std::map<std::string, std::array<int, nameSourceCount>> perLibrary;  // parameters named by each source
    LeftOutCounts definitionsNotTaken;  // "Wine's definition: another number of parameters"...
    std::vector<std::string> notTakenExamples;  // a few "GetFooA (Wine's definition, dlls/x/y.c): reason"
    std::vector<KeywordRename> keywordRenames;
    int uniqueNumbers = 0;  // names that took a number to stay unique in their declaration
    int ofMetadataFunctions = 0;  // names of functions only the SDK metadata declares (counted as its)
    bool haveSdkMetadata = false;
    bool haveWineDefinitions = false;
};

// The catalogue's parameter text of one function ("hWnd.l,lpRect.l"), every parameter named by the
// best source that names it; counts into naming.
std::string nameParameters(const FunctionToName& function, const ParameterNameSources& sources, ParameterNaming& naming);

// Rewrites the parameters of each Apis line (definition "library,alias,parameters") from the
// function beside it (functions[i] belongs to lines[i]).
ParameterNaming nameApiParameters(std::vector<DataLine>& lines, const std::vector<FunctionToName>& functions,
                                  const ParameterNameSources& sources);

// The summary's section: the rule, the counts by source and library, the definitions not taken,
// the keyword renames of parameters and of members (memberRenames).
std::string parameterNamesSummary(const ParameterNaming& naming, const std::vector<KeywordRename>& memberRenames,
                                  const std::vector<KeywordRename>& typeRenames);
