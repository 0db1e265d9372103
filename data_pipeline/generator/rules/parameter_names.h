#pragma once
// Names for the parameters of Apis.txt: the prototype's own, else the Windows SDK metadata's, else
// that of Wine's definition of the function, else one read from the parameter's type; never a
// keyword of the dialect, unique in its declaration without regard to letter case.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/ground/left_out_counts.h"
#include "data_pipeline/generator/ground/parameter_records.h"
#include "data_pipeline/generator/kinds/c_types.h"
#include "data_pipeline/generator/kinds/function_declarations.h"

struct ParameterNameSources {
    const SourceDefinitions* sdkMetadata = nullptr;     // the SDK metadata extract; "paramN" is no name
    const SourceDefinitions* wineDefinitions = nullptr;  // Wine's own definitions in its DLL sources
};

// Where each parameter name came from.
enum class NameSource { Prototype, SdkMetadata, WineDefinition, TypeRule };
constexpr int nameSourceCount = 4;
const char* nameSourceText(NameSource source);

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
