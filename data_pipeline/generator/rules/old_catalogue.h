#pragma once
// What the catalogue of the previous header sets (MinGW-w64 10, Wine 8) held and this one may not:
// a pinned list, old_catalogue.txt, made once by comparing the two catalogues. Its names lost are
// reported with their reasons (a name listed again is stale); a function lost only because the new
// import libraries name an API set where the old ones named its DLL stays while a header still
// declares it with the stack bytes the old library's symbol had; its corrections, the names that two
// witnesses decided against MinGW-w64 then, are held against what MinGW-w64's headers give now.

#include <map>
#include <string>
#include <vector>

#include "data_pipeline/generator/ground/entry_records.h"
#include "data_pipeline/generator/kinds/function_declarations.h"
#include "data_pipeline/generator/rules/function_proof.h"
#include "data_pipeline/generator/kinds/struct_types.h"
#include "data_pipeline/generator/rules/witness_choice.h"

// One line of the list: NAME|KIND|lost|REASON, NAME|function|kept|LIBRARY@BYTES (the DLL and
// stack bytes of the old import library's symbol) or NAME|KIND|corrected|VALUE, KIND function,
// constant or type, VALUE what the old catalogue took (a constant as the data file writes it, a
// structure its size); '#' begins a comment line.
enum class OldState { Lost, Kept, Corrected };
struct OldCatalogueEntry {
    std::string name;
    std::string kind;
    OldState state = OldState::Lost;
    std::string text;   // the reason it is lost, the library it is kept from, or the value the correction took
};

// The list's entries; a line of another form or an unknown kind is an error.
std::vector<OldCatalogueEntry> parseOldCatalogue(const std::string& text, std::vector<std::string>& errors);

// The functions of the kept lines that a header still declares as a plain stdcall prototype of the
// listed stack bytes, with the listed library; notKept receives the others with the reason.
ApiResult keptFunctions(const std::vector<OldCatalogueEntry>& entries, const std::map<std::string, FunctionCandidate>& functions,
                        std::vector<std::string>& notKept);

// The catalogue as the generator ends with it.
struct CatalogueNow {
    const std::vector<DataLine>* functions = nullptr;
    const std::vector<DataLine>* constants = nullptr;
    const std::vector<DataLine>* types = nullptr;
    const std::map<std::string, TypeCandidate>* typeCandidates = nullptr;  // MinGW-w64's chosen layouts
    const WitnessAudit* witnesses = nullptr;
};

// How an old correction stands with the new headers.
enum class CorrectionNow {
    MadeByMinGW,     // MinGW-w64's headers give the corrected value themselves
    StillDecided,    // two witnesses (or the reviewed list) still decide against MinGW-w64
    Lost,            // the catalogue has another value now
};

struct OldCatalogueReport {
    bool given = false;
    std::vector<std::string> errors;             // lines of the list it could not read
    std::vector<OldCatalogueEntry> lost;         // names still lost
    std::vector<OldCatalogueEntry> stale;        // names listed as lost that the catalogue has again
    std::vector<OldCatalogueEntry> kept;         // functions kept from the old import libraries
    std::vector<std::string> notKept;            // kept lines that no header declares so, with the reason
    std::vector<std::pair<OldCatalogueEntry, CorrectionNow>> corrections;
    std::map<std::string, std::string> nowOf;    // a correction's value now, where it is not the old one
};

OldCatalogueReport auditOldCatalogue(const std::vector<OldCatalogueEntry>& entries, const CatalogueNow& now);

// The summary's section.
std::string oldCatalogueSummary(const OldCatalogueReport& report);
