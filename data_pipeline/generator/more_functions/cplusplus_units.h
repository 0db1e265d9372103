#pragma once
// What the headers declare only for C++: a header read once more as C++, in a unit of the same
// headers as its C unit, and the plain functions there that no C unit declares. Only the import
// libraries prove them (an _Name@N with their stack bytes); a reference parameter is the pointer
// it is.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_pipeline/generator/rules/function_proof.h"
#include "data_pipeline/generator/units/header_units.h"
#include "data_pipeline/generator/ground/left_out_counts.h"

struct CplusplusDeclarations {
    std::vector<std::string> headers;                    // the top-level headers read as C++
    int unitsWithErrors = 0;
    std::map<std::string, FunctionCandidate> functions;  // plain functions of the C++ units, not yet proven
    std::set<std::string> cplusplusLinkage;              // those of them the header does not give C linkage
    LeftOutCounts leftOut;                               // declarations that are no such function, by reason
    // The C++ layouts of the structures asked for, where a header lays them out for C++ as well.
    std::map<std::string, TypeCandidate> types;
};

// Reads the headers of the jobs (windows.h first) as C++ after a precompiled windows.h written to
// precompiledPath (removed again) and keeps what declares a name that cFunctions lacks; lays out
// the structures of typesWanted (by the header they are written in) in that header's C++ unit.
CplusplusDeclarations readCplusplusUnits(const ParseSettings& settings, const std::vector<UnitJob>& jobs,
                                         const std::map<std::string, FunctionCandidate>& cFunctions,
                                         const std::string& precompiledPath,
                                         const std::map<std::string, std::set<std::string>>& typesWanted = {});

struct CplusplusFunctions {
    std::map<std::string, std::vector<std::string>> namesOfLibrary;  // the proven ones
    LeftOutCounts leftOut;                                           // the others, by reason
};

// Proves the declarations by the import libraries and adds the proven ones to functions.
CplusplusFunctions addCplusplusFunctions(const CplusplusDeclarations& declarations, const ExportIndex& exports,
                                         std::map<std::string, FunctionCandidate>& functions);

// The summary's part on them.
std::string cplusplusSummary(const CplusplusDeclarations& declarations, const CplusplusFunctions& proven);
