/*
 * Finds functions that appear when headers are read as C++ but not in the C units, and proves them
 * against import libraries. readCplusplusUnits parses one unit per job in parallel; visitCplusplus
 * gathers the declarations of each name, and leftOutReason then makes the name a candidate or a
 * counted refusal. The first job must be windows.h's, since its record names and precompiled form
 * serve the later units. addCplusplusFunctions takes the candidates through verifyFunctions and
 * groups the proven ones by library, and cplusplusSummary reports both results.
 */
#include "data_pipeline/generator/more_functions/cplusplus_units.h"

#include <filesystem>
#include <sstream>

#include "data_pipeline/generator/sources/clang_text.h"
#include "data_pipeline/generator/sources/parse_unit.h"

namespace {

constexpr const char* classMember = "class member";
constexpr const char* functionTemplate = "function template";
constexpr const char* overloaded = "overloaded (several signatures for one name)";
constexpr const char* namespacedCplusplus = "in a namespace, without C linkage";

// Every declaration of one name in a C++ unit that no C unit declares.
struct Declared {
    FunctionCandidate candidate;       // of its first plain function declaration
    // Kept as a set of canonical type spellings, so a repeated declaration adds nothing and a size
    // above 1 means real overloads.
    std::set<std::string> signatures;  // the types of its plain function declarations
    // Whether a plain function declaration was seen. While it is false, candidate, namespaced and
    // cLinkage hold just their defaults.
    bool plain = false;
    bool member = false;
    bool namespaced = false;
    bool cLinkage = true;
};

struct CplusplusVisit {
    const ParsedUnit* parsed;
    const std::string* header;
    const std::string* includeDir;
    const std::map<std::string, FunctionCandidate>* cFunctions;
    std::map<std::string, Declared> declared;
};

bool isMemberKind(CXCursorKind kind)
{
    return kind == CXCursor_CXXMethod || kind == CXCursor_Constructor || kind == CXCursor_Destructor ||
           kind == CXCursor_ConversionFunction;
}

bool inNamespace(CXCursor cursor)
{
    // Walks the semantic parents, so a function inside an extern "C" block or a class within a
    // namespace is still found to be in it.
    for (CXCursor parent = clang_getCursorSemanticParent(cursor); !clang_Cursor_isNull(parent) &&
                                                                  clang_getCursorKind(parent) != CXCursor_TranslationUnit;
         parent = clang_getCursorSemanticParent(parent)) {
        if (clang_getCursorKind(parent) == CXCursor_Namespace) return true;
    }
    return false;
}

// Whether the symbol a C++ caller links to is the C one: "_Name" or "_Name@N", not a mangled name.
bool hasCLinkage(CXCursor cursor, const std::string& name)
{
    const std::string symbol = takeString(clang_Cursor_getMangling(cursor));
    const std::string cName = "_" + name;
    // For the name Foo, "_Foo" matches whole and "_Foo@8" by its first five characters "_Foo@".
    // The "@" in the comparison keeps "_FooBar@8" from passing as Foo.
    return symbol == cName || symbol.compare(0, cName.size() + 1, cName + "@") == 0;
}

CXChildVisitResult visitCplusplus(CXCursor cursor, CXCursor, CXClientData data)
{
    CplusplusVisit& visit = *static_cast<CplusplusVisit*>(data);
    const CXCursorKind kind = clang_getCursorKind(cursor);
    switch (kind) {
    case CXCursor_LinkageSpec:
    case CXCursor_UnexposedDecl:  // libclang 14 gives an extern "C" block as one
    case CXCursor_Namespace:
    case CXCursor_ClassDecl:
    case CXCursor_StructDecl:
    case CXCursor_UnionDecl:
    case CXCursor_ClassTemplate:
    case CXCursor_ClassTemplatePartialSpecialization:
        // Containers are entered but not recorded themselves; the functions inside them come back
        // to this visitor with their own kind.
        return CXChildVisit_Recurse;
    case CXCursor_FunctionDecl:
    case CXCursor_FunctionTemplate:
        break;
    default:
        // Member kinds leave the switch here and go on to the filters below, so that a name found
        // just as a class member can be reported with that reason.
        if (!isMemberKind(kind)) return CXChildVisit_Continue;
    }
    const std::string name = cursorSpelling(cursor);
    // The filters come before the map lookup at declared[name], which creates an entry. A name
    // dropped by them therefore shows up neither as a function nor among the refusals.
    if (visit.cFunctions->count(name)) return CXChildVisit_Continue;
    if (cursorFile(cursor).compare(0, visit.includeDir->size(), *visit.includeDir) != 0) return CXChildVisit_Continue;
    // A header included by several units is seen in each; a declaration counts just in the unit
    // whose job header it was reached through.
    if (topHeaderOf(*visit.parsed, cursor) != *visit.header) return CXChildVisit_Continue;
    Declared& declared = visit.declared[name];
    if (kind != CXCursor_FunctionDecl) {
        // A function template sets no flag. An entry with both plain and member false is thus a
        // template, which leftOutReason relies on.
        declared.member = declared.member || isMemberKind(kind);
        return CXChildVisit_Continue;
    }
    // Inserted before the early return below, so later overloads are counted although the
    // candidate is taken from the first declaration. The canonical type resolves typedefs: f(INT)
    // and f(int) give one signature.
    declared.signatures.insert(takeString(clang_getTypeSpelling(clang_getCanonicalType(clang_getCursorType(cursor)))));
    if (declared.plain) return CXChildVisit_Continue;
    declared.plain = true;
    declared.namespaced = inNamespace(cursor);
    declared.cLinkage = hasCLinkage(cursor, name);
    declared.candidate = describeFunction(cursor, name);
    declared.candidate.origin = FunctionOrigin::CplusplusOnly;
    declared.candidate.header = *visit.header;
    declared.candidate.declaredIn = definingHeader(*visit.includeDir, cursor);
    return CXChildVisit_Continue;
}

// Why a name of a C++ unit is no plain function of C linkage; empty when it is one.
const char* leftOutReason(const Declared& declared)
{
    // A plain declaration outweighs members and templates of the same name: a name that is both a
    // method and one free function is judged as the free function.
    if (!declared.plain) return declared.member ? classMember : functionTemplate;
    if (declared.signatures.size() > 1) return overloaded;
    // Both conditions are needed. A namespaced function with C linkage passes, and so does a
    // global one without it, which readCplusplusUnits records in cplusplusLinkage.
    if (declared.namespaced && !declared.cLinkage) return namespacedCplusplus;
    // Points into the candidate's own string, so the result must not outlive the Declared. The
    // empty string, not null, means the function is accepted.
    return declared.candidate.leftOutReason.c_str();
}

struct CplusplusUnit {
    std::map<std::string, Declared> declared;
    bool clean = false;
    std::map<std::string, TypeCandidate> types;  // those asked for
};

// What a unit lays out: the structures asked for, only from a clean unit; for windows.h's unit the
// names of its records, which the later units' cursors do not reach through the precompiled header.
struct TypeRequest {
    // Null when nothing is wanted from the unit's header.
    const std::set<std::string>* names = nullptr;
    RecordNames* baseNames = nullptr;       // receives windows.h's record names
    const RecordNames* knownNames = nullptr;
};

// The same headers as the job's C unit. A unit with errors still gives its declarations, as a C
// unit does its functions: only the import libraries prove them.
void readUnit(const ParseSettings& settings, const UnitJob& job, const std::map<std::string, FunctionCandidate>& cFunctions,
              CplusplusUnit& unit, const TypeRequest& request)
{
    std::vector<std::string> headers = job.prerequisites;
    headers.push_back(job.header);
    ParsedUnit parsed = parseUnit(settings, headers, "", false);
    // The unit then keeps its defaults: no declarations, and clean false, so it is counted among
    // the units with errors.
    if (!parsed.unit) return;
    CplusplusVisit visit{&parsed, &job.header, &settings.includeDir, &cFunctions, {}};
    clang_visitChildren(clang_getTranslationUnitCursor(parsed.unit), visitCplusplus, &visit);
    unit.clean = parsed.headersWithErrors.empty();
    if (unit.clean && (request.names || request.baseNames)) {
        std::map<std::string, TypeCandidate> types;
        // A copy for each unit, because collectTypes works on the names it is given while the
        // later units share one baseNames across parallel tasks.
        RecordNames names = request.knownNames ? *request.knownNames : RecordNames();
        collectTypes(parsed, {job.header}, settings.includeDir, types, names);
        for (auto& [name, candidate] : types) {
            if (request.names && request.names->count(name)) unit.types.emplace(name, std::move(candidate));
        }
        // Reached just for a clean unit; if windows.h's unit has errors, baseNames stays empty and
        // the later units start without known names.
        if (request.baseNames) *request.baseNames = std::move(names);
    }
    // Cursors are valid only as long as their translation unit, so both the visit and collectTypes
    // have to come before this.
    disposeUnit(parsed);
    unit.declared = std::move(visit.declared);
}

}  // namespace

CplusplusDeclarations readCplusplusUnits(const ParseSettings& settings, const std::vector<UnitJob>& jobs,
                                         const std::map<std::string, FunctionCandidate>& cFunctions,
                                         const std::string& precompiledPath,
                                         const std::map<std::string, std::set<std::string>>& typesWanted)
{
    CplusplusDeclarations result;
    // Without this, jobs.front() would have no element and the unsigned jobs.size() - 1 below
    // would wrap to a huge count.
    if (jobs.empty()) return result;
    ParseSettings cplusplus = settings;
    cplusplus.cplusplus = true;
    // Drops the base the caller's settings came with: the first unit and the precompiling start
    // from none, and the later units get the one built here as C++.
    cplusplus.precompiledBase.clear();
    std::vector<CplusplusUnit> units(jobs.size());
    bool precompiled = false;
    // windows.h's own unit beside its precompiled form, then the others after it.
    const auto wanted = [&](const UnitJob& job) {
        const auto found = typesWanted.find(job.header);
        return found == typesWanted.end() ? nullptr : &found->second;
    };
    RecordNames baseNames;
    // The two tasks write to different variables, units.front() and baseNames in one and
    // precompiled in the other, and both just read the shared settings, which change after the
    // call.
    runInParallel(2, [&](std::size_t i) {
        if (i == 0) {
            readUnit(cplusplus, jobs.front(), cFunctions, units.front(),
                     {wanted(jobs.front()), typesWanted.empty() ? nullptr : &baseNames, nullptr});
        } else {
            precompiled = precompileBaseHeader(cplusplus, precompiledPath);
        }
    });
    // If precompiling fails, the base stays empty and the remaining units are still read, without
    // it.
    if (precompiled) cplusplus.precompiledBase = precompiledPath;
    // Task i reads job i + 1, since job 0 is done: with 5 jobs, tasks 0 to 3 read jobs 1 to 4.
    // Each task writes to its own element of units, which was sized beforehand, and baseNames is
    // no longer written, so no lock is needed.
    runInParallel(jobs.size() - 1, [&](std::size_t i) {
        readUnit(cplusplus, jobs[i + 1], cFunctions, units[i + 1], {wanted(jobs[i + 1]), nullptr, &baseNames});
    });
    // Has to wait until the last unit is read, as the units after the first are parsed on top of
    // this file.
    std::filesystem::remove(precompiledPath);
    // merge leaves a name that is already present, so the earliest job's layout wins, whatever
    // order the parallel tasks finished in.
    for (CplusplusUnit& unit : units) result.types.merge(unit.types);

    std::map<std::string, const Declared*> first;  // of a name that several units declare, the first unit's
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        result.headers.push_back(jobs[i].header);
        if (!units[i].clean) ++result.unitsWithErrors;
        // emplace keeps the first entry, and that entry alone decides below whether the name is
        // left out. The pointers lead into units, which must stay unchanged until the loop over
        // first is done.
        for (const auto& [name, entry] : units[i].declared) first.emplace(name, &entry);
    }
    for (const auto& [name, entry] : first) {
        const char* reason = leftOutReason(*entry);
        if (*reason) {
            countLeftOut(result.leftOut, reason);
            continue;
        }
        result.functions.emplace(name, entry->candidate);
        if (!entry->cLinkage) result.cplusplusLinkage.insert(name);
    }
    return result;
}

CplusplusFunctions addCplusplusFunctions(const CplusplusDeclarations& declarations, const ExportIndex& exports,
                                         std::map<std::string, FunctionCandidate>& functions)
{
    ApiResult verified = verifyFunctions(declarations.functions, exports);
    CplusplusFunctions result;
    result.leftOut = std::move(verified.leftOut);
    for (const DataLine& line : verified.lines) {
        const std::string library = line.definition.substr(0, line.definition.find(','));
        const std::size_t aliasStart = library.size() + 1;
        // The definition begins with the library and the alias suffix, each ended by a comma. With
        // line.name "Foo" and "user32,W,...", library has 6 characters, aliasStart is 7, the next
        // comma is at 8, so one character "W" is taken and the name is "FooW". An empty alias
        // leaves line.name as it is.
        const std::string name = line.name + line.definition.substr(aliasStart, line.definition.find(',', aliasStart) - aliasStart);
        result.namesOfLibrary[library].push_back(name);
        // at() throws if the rebuilt name is not one of the declarations, so name and alias must
        // join to exactly the key verifyFunctions was given. emplace leaves a function that is
        // already in the map untouched.
        functions.emplace(name, declarations.functions.at(name));
    }
    return result;
}

std::string cplusplusSummary(const CplusplusDeclarations& declarations, const CplusplusFunctions& proven)
{
    std::ostringstream out;
    std::size_t count = 0;
    for (const auto& [library, names] : proven.namesOfLibrary) count += names.size();
    out << "Declared only for C++ (every header read once more as C++, in a unit of the same headers: "
        << declarations.headers.size() << " units, " << declarations.unitsWithErrors << " with errors; a plain function of a "
        << "name that no C unit declares, of C linkage or in no namespace, stdcall, proven by an import library, a reference "
        << "parameter as a pointer): " << count << " functions";
    const char* separator = ": ";
    for (const auto& [library, names] : proven.namesOfLibrary) {
        out << separator << library << " " << names.size();
        separator = ", ";
    }
    out << "\n";
    std::size_t withoutCLinkage = 0;
    for (const auto& [library, names] : proven.namesOfLibrary) {
        out << "  " << library << ":";
        for (const std::string& name : names) {
            out << " " << name;
            // count on a set is 0 or 1, so this adds one for each proven name without C linkage.
            withoutCLinkage += declarations.cplusplusLinkage.count(name);
        }
        out << "\n";
    }
    if (withoutCLinkage) out << "  " << withoutCLinkage << " of them declared without C linkage, proven by the decorated import name alone\n";
    out << "Declared only for C++, left out:\n";
    // Copied because declarations is const: the refusals of the proof are added to those of the
    // reading, so a reason found in both gives one line.
    LeftOutCounts leftOut = declarations.leftOut;
    addCounts(leftOut, proven.leftOut);
    for (const auto& [reason, number] : leftOut) out << "  " << number << "  " << reason << "\n";
    return out.str();
}
