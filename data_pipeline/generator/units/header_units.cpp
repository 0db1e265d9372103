#include "data_pipeline/generator/units/header_units.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <functional>
#include <thread>

#include "data_pipeline/generator/ground/file_text.h"
#include "data_pipeline/generator/ground/process_resources.h"
#include "data_pipeline/generator/units/error_identifier.h"

void runInParallel(std::size_t count, const std::function<void(std::size_t)>& task)
{
    const unsigned threads = usableCoreCount();
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::min<std::size_t>(threads, count); ++t) {
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) task(i);
        });
    }
    for (std::thread& worker : workers) worker.join();
}

bool inDriverKitUnit(const UnitJob& job)
{
    return job.base != baseHeader;
}

namespace {

// The driver kit's units: a kernel-mode header is read alone (the kit's own base headers), else
// after ntdef.h (the base of the miniport drivers' headers, miniport.h and video.h, which give
// themselves what ntddk.h would: INTERFACE_TYPE), else after the kit's base header; the kit's
// folder is searched as its headers expect (<ntddk.h>). The last base is tried for every header
// that still fails, the others for the kit's own.
constexpr const char* kernelBases[] = {"", "ntdef.h", "ddk/ntddk.h"};
constexpr const char* kernelBase = "ddk/ntddk.h";
constexpr const char* driverKitIncludeFolder = "ddk";
// A kernel-mode header that lacks one of the user-mode basic types (DWORD, BYTE, UINT) is read after
// windef.h, as the kit's own portcls.h includes it beside ntddk.h.
constexpr const char* userModeTypesHeader = "windef.h";
constexpr const char* userModeTypeFiles[] = {"minwindef.h", "windef.h"};
constexpr const char* unknownTypeError = "unknown type name '...'";

// Numbers the files the units' planning parses are saved to, beside the precompiled windows.h.
std::atomic<unsigned> nextSavedPlan{0};

ParseSettings settingsOfUnit(const ParseSettings& settings, const UnitJob& job)
{
    if (job.cplusplus) {
        // The caller gives a windows.h precompiled as C++, or none.
        ParseSettings cplusplus = settings;
        cplusplus.cplusplus = true;
        return cplusplus;
    }
    if (!inDriverKitUnit(job)) return settings;
    ParseSettings kernel = settings;
    kernel.precompiledBase.clear();
    kernel.unitBase = job.base;
    kernel.moreIncludeDirs = {(std::filesystem::path(settings.includeDir) / driverKitIncludeFolder).string()};
    return kernel;
}

// The headers that a unit included through the given top-level header, as an #include names them.
std::set<std::string> includedThrough(const ParsedUnit& parsed, const std::string& header, const std::string& includeDir)
{
    std::string prefix = includeDir;
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    std::set<std::string> included;
    for (const auto& [path, top] : parsed.topHeaderOfFile) {
        if (top == header && path.compare(0, prefix.size(), prefix) == 0) included.insert(path.substr(prefix.size()));
    }
    return included;
}

// The unit's definitions that are constants, as macros written in windows.h.
void addDefinitionMacros(const std::vector<UnitDefinition>& definitions, std::vector<MacroDefinition>& macros)
{
    for (const UnitDefinition& definition : definitions) {
        if (definition.isConstant) macros.push_back({definition.name, {SourceToken{true, false, definition.value}}, baseHeader});
    }
}

// A planning parse finds the header's macros, functions and types, and whether it parses cleanly;
// a clean unit is parsed again with its macros' evaluations appended. A header with errors gives
// its functions and types only (the import libraries prove the functions) and its macros for the
// renames of functions, one of the driver kit functions only, clean or not. baseNames: the record
// names of windows.h; ownNames receives the unit's.
void runUnit(const ParseSettings& baseSettings, UnitJob& job, const RecordNames& baseNames, RecordNames* ownNames = nullptr)
{
    const ParseSettings settings = settingsOfUnit(baseSettings, job);
    std::vector<std::string> headers = job.prerequisites;
    headers.push_back(job.header);
    const std::set<std::string> own = {job.header};
    const bool driverKit = isDriverKitHeader(job.header) || inDriverKitUnit(job);
    // After a precompiled windows.h the evaluations are parsed after the planning parse, saved in
    // its turn, instead of after the headers read again.
    const bool savable = !driverKit && !settings.precompiledBase.empty();
    ParsedUnit plan = parseUnit(settings, headers, "", true, savable);
    if (!plan.unit) {
        job.error = "not parsed";
        return;
    }
    job.clean = plan.headersWithErrors.empty();
    job.error = plan.firstError;
    job.errorText = plan.firstErrorText;
    if (!job.clean) job.missing = missingOfFirstError(plan);
    if (job.clean) {
        job.declared = declaredNames(plan, own, settings.includeDir);
        job.included = includedThrough(plan, job.header, settings.includeDir);
    }
    if (!driverKit) {
        job.macros = collectMacros(plan, own, settings.includeDir);
        if (job.header == baseHeader) addDefinitionMacros(settings.definitions, job.macros);
        job.enumerators = collectEnumerators(plan, own, settings.includeDir);
    }
    job.functionMacros = collectFunctionMacros(plan, own, settings.includeDir);
    collectFunctions(plan, own, settings.includeDir, job.functions);
    if (!driverKit) {
        RecordNames names = baseNames;
        collectTypes(plan, own, settings.includeDir, job.types, names);
        if (ownNames) *ownNames = std::move(names);
    }
    if (!job.clean || driverKit) {
        disposeUnit(plan);
        return;
    }

    ParseSettings evaluation = settings;
    const std::string savedPlan = savable ? settings.precompiledBase + "." + std::to_string(nextSavedPlan++) : std::string();
    if (savable && saveUnit(plan, savedPlan)) evaluation.precompiledBase = savedPlan;
    disposeUnit(plan);
    ParsedUnit evaluated = parseUnit(evaluation, headers, evaluationText(job.macros) + typeMacroText(job.macros), false);
    if (evaluated.unit) {
        job.values = evaluateMacros(evaluated);
        job.typeMacros = typeMacros(evaluated, job.macros, settings.includeDir);
    }
    disposeUnit(evaluated);
    if (savable) std::filesystem::remove(savedPlan);  // also what a failed save may have left
}

// Whether windows.h's unit declares the name or defines it as a macro (THIS_ of basetyps.h, which
// dsadmin.h's "expected parameter declarator" stands on): then it is not what a header lacks.
bool inBaseUnit(const UnitJob& base, const std::string& name)
{
    return base.declared.count(name) ||
           std::any_of(base.macros.begin(), base.macros.end(), [&](const MacroDefinition& macro) { return macro.name == name; });
}

// The functions a unit gives and another one of the same header gave, the unit's own first.
void keepFunctionsOf(const UnitJob& earlier, UnitJob& job)
{
    for (const auto& [name, candidate] : earlier.functions) job.functions.emplace(name, candidate);
}

// A header that fails and asks whether another one came before it (#ifdef of its guard), where
// its first error leads to no header, is tried after that one (ksproxy.h's GUIDs of ks.h).
struct GuardedPrerequisite {
    const char* guard;
    const char* header;
};
constexpr GuardedPrerequisite prerequisitesOfFailingHeaders[] = {
    {"_KS_", "ks.h"},  // ksproxy.h
};

std::string guardedPrerequisiteOfFailing(const std::string& includeDir, const std::string& header)
{
    const std::string text = fileText(std::filesystem::path(includeDir) / header);
    for (const GuardedPrerequisite& guarded : prerequisitesOfFailingHeaders) {
        const std::string asks = "#ifdef " + std::string(guarded.guard);
        if (header != guarded.header && text.find(asks + "\n") != std::string::npos) return guarded.header;
    }
    return {};
}

// In a unit of the driver kit: the prerequisite that gives what the first error lacks. A name the
// kit's own clean units declare comes from them; a user-mode basic type that windows.h declares,
// from windef.h; none otherwise (0).
std::size_t kernelPrerequisite(const std::vector<UnitJob>& jobs, const std::map<std::string, std::size_t>& jobOfHeader,
                               const std::map<std::string, std::size_t>& kernelDeclaring, const std::string& name)
{
    if (const auto kernel = kernelDeclaring.find(name); kernel != kernelDeclaring.end()) return kernel->second;
    const auto inBase = jobs.front().declared.find(name);
    const auto windef = jobOfHeader.find(userModeTypesHeader);
    if (inBase == jobs.front().declared.end() || windef == jobOfHeader.end()) return 0;
    const bool basicType = std::find(std::begin(userModeTypeFiles), std::end(userModeTypeFiles), inBase->second) !=
                           std::end(userModeTypeFiles);
    return basicType ? windef->second : 0;
}

// The names the clean units after windows.h declare, of the driver kit or the others, each with
// the first job that declares it (one named before stays).
void addCleanUnitsNames(const std::vector<UnitJob>& jobs, bool driverKitUnits, std::map<std::string, std::size_t>& declaring)
{
    for (std::size_t i = 1; i < jobs.size(); ++i) {
        if (!jobs[i].clean || inDriverKitUnit(jobs[i]) != driverKitUnits) continue;
        for (const auto& [name, file] : jobs[i].declared) declaring.emplace(name, i);
    }
}

// A retry's prerequisites: the prerequisite's own, the prerequisite, then those the header had
// before that are not among them.
std::vector<std::string> prerequisitesAfter(const UnitJob& prerequisite, const std::vector<std::string>& earlier)
{
    std::vector<std::string> prerequisites = prerequisite.prerequisites;
    prerequisites.push_back(prerequisite.header);
    for (const std::string& header : earlier) {
        if (std::find(prerequisites.begin(), prerequisites.end(), header) == prerequisites.end()) prerequisites.push_back(header);
    }
    return prerequisites;
}

// A header that does not parse after windows.h is tried again after the clean header that its
// first error names, or that declares the name its first error quotes (with that header's own
// prerequisites), for a few rounds while each round finds a new one; a header of the kit's folder
// too, since some are user-mode ones (ws2san.h after ws2spi.h). driverKitUnits: the same for
// the headers in units of the driver kit, on their base (or that of a prerequisite read in a unit
// of the kit on a base of its own: video.h after miniport.h), keeping the functions they gave before.
void findPrerequisites(const ParseSettings& settings, std::vector<UnitJob>& jobs, const RecordNames& baseNames,
                       bool driverKitUnits = false)
{
    constexpr int rounds = 4;
    std::map<std::string, std::size_t> declaringJob;
    std::map<std::string, std::size_t> kernelDeclaring;  // of the clean units of the driver kit
    std::map<std::string, std::size_t> jobOfHeader;
    for (std::size_t i = 1; i < jobs.size(); ++i) jobOfHeader.emplace(jobs[i].header, i);
    std::map<std::string, std::string> guardedOfFailing;  // read from each header's text once, not every round
    for (int round = 0; round < rounds; ++round) {
        if (driverKitUnits) addCleanUnitsNames(jobs, true, kernelDeclaring);
        // The header a name is written in before one that merely includes it, and the newer SDK
        // generation before an older one.
        for (const auto& [writtenThere, older] : {std::pair{true, false}, std::pair{true, true}, std::pair{false, false},
                                                  std::pair{false, true}}) {
            for (std::size_t i = 1; i < jobs.size(); ++i) {
                if (!jobs[i].clean || isSupersededHeader(jobs[i].header) != older) continue;
                for (const auto& [name, file] : jobs[i].declared) {
                    if ((file == jobs[i].header) == writtenThere) declaringJob.emplace(name, i);
                }
                for (const MacroDefinition& macro : jobs[i].macros) {
                    if ((macro.header == jobs[i].header) == writtenThere) declaringJob.emplace(macro.name, i);
                }
            }
        }
        std::vector<UnitJob> retries;
        std::vector<std::size_t> retried;
        for (std::size_t i = 1; i < jobs.size(); ++i) {
            const UnitJob& job = jobs[i];
            if (job.clean || (driverKitUnits && !inDriverKitUnit(job))) continue;
            const MissingDeclaration& missing = job.missing;
            std::size_t helper = 0;
            if (!missing.header.empty() && jobOfHeader.count(missing.header)) helper = jobOfHeader.at(missing.header);
            if (!helper && driverKitUnits) helper = kernelPrerequisite(jobs, jobOfHeader, kernelDeclaring, missing.name);
            // A name that windows.h declares or defines is not what the header lacks (the error is about another one).
            const bool inBase = inBaseUnit(jobs.front(), missing.name);
            if (!helper && !inBase && declaringJob.count(missing.name)) helper = declaringJob.at(missing.name);
            if (!helper && !driverKitUnits) {
                auto known = guardedOfFailing.find(job.header);
                if (known == guardedOfFailing.end()) {
                    known = guardedOfFailing.emplace(job.header, guardedPrerequisiteOfFailing(settings.includeDir, job.header)).first;
                }
                const auto guarded = jobOfHeader.find(known->second);
                if (guarded != jobOfHeader.end()) helper = guarded->second;
            }
            if (!helper || helper == i || !jobs[helper].clean) continue;
            const UnitJob& prerequisite = jobs[helper];
            if (std::find(job.prerequisites.begin(), job.prerequisites.end(), prerequisite.header) != job.prerequisites.end()) continue;
            UnitJob retry;
            retry.header = job.header;
            retry.base = inDriverKitUnit(prerequisite) && !prerequisite.base.empty() ? prerequisite.base : job.base;
            retry.prerequisites = prerequisitesAfter(prerequisite, job.prerequisites);
            if (std::find(retry.prerequisites.begin(), retry.prerequisites.end(), job.header) != retry.prerequisites.end()) continue;
            retries.push_back(std::move(retry));
            retried.push_back(i);
        }
        if (retries.empty()) return;
        runInParallel(retries.size(), [&](std::size_t r) { runUnit(settings, retries[r], baseNames); });
        for (std::size_t r = 0; r < retries.size(); ++r) {
            if (driverKitUnits) keepFunctionsOf(jobs[retried[r]], retries[r]);
            jobs[retried[r]] = std::move(retries[r]);
        }
    }
}

// A header that no prerequisite lets parse after windows.h but that parses in a unit of the driver
// kit is a kernel-mode one, read there for its functions; one of the kit's own folder stays in the
// kit's unit even with errors (what it lacks is looked for there), with the functions it gave, and
// so does one whose first error after windows.h is an unknown type that only the kit's clean units
// declare (kcom.h's PDEVICE_OBJECT).
void readKernelModeHeaders(const ParseSettings& settings, std::vector<UnitJob>& jobs, const RecordNames& baseNames)
{
    std::vector<std::size_t> failing;
    for (std::size_t i = 1; i < jobs.size(); ++i) {
        if (!jobs[i].clean) failing.push_back(i);
    }
    for (const char* base : kernelBases) {
        std::vector<UnitJob> tries;
        std::vector<std::size_t> tried;
        const bool kitHeadersOnly = std::string(base) != kernelBase;
        std::map<std::string, std::size_t> kernelNames;  // what the kit's clean units declare
        if (!kitHeadersOnly) addCleanUnitsNames(jobs, true, kernelNames);
        for (const std::size_t i : failing) {
            // Alone (and after ntdef.h) only the kit's own headers, which include what they need.
            if (jobs[i].clean || (kitHeadersOnly && !isDriverKitHeader(jobs[i].header))) continue;
            UnitJob kernel;
            kernel.header = jobs[i].header;
            kernel.base = base;
            tries.push_back(std::move(kernel));
            tried.push_back(i);
        }
        runInParallel(tries.size(), [&](std::size_t t) { runUnit(settings, tries[t], baseNames); });
        for (std::size_t t = 0; t < tries.size(); ++t) {
            UnitJob& job = jobs[tried[t]];
            const bool kernelType = job.error == unknownTypeError && kernelNames.count(job.missing.name);
            const bool kernelMode = !kitHeadersOnly && (isDriverKitHeader(job.header) || kernelType);
            if (!tries[t].clean && !kernelMode) continue;
            keepFunctionsOf(job, tries[t]);
            job = std::move(tries[t]);
        }
    }
}

// Headers that the parser reads as C++ (it skips the bodies of inline functions) but that the cross
// compiler's g++, which the catalogue check compiles with, rejects: left unread, with g++'s error.
struct RejectedHeader {
    const char* header;
    const char* error;
};
constexpr RejectedHeader rejectedByCrossCompiler[] = {
    {"adoctint.h", "declaration does not declare anything (line 1183)"},
    {"mailmsgprops.h", "expected primary-expression before ')' token (line 95, an inline function's body)"},
    {"msputils.h", "'TAPIMEDIATYPE_AUDIO' was not declared in this scope (line 18, a template's body)"},
};
constexpr const char* cplusplusRejectedText = "C++ only, and g++ rejects it: ";

// A header that does not parse as C after windows.h, nor in the driver kit's unit, is read as C++
// where that parses (with the prerequisites found for it), keeping the functions it gave; one of
// the kit's folder too (usbprotocoldefs.h's unions nest a struct of the same tag each, which only
// C++ scopes to its union), and it still gives functions only.
void readCplusplusOnlyHeaders(const ParseSettings& settings, const ParseSettings& cplusplusSettings, std::vector<UnitJob>& jobs,
                              const RecordNames& baseNames)
{
    std::vector<UnitJob> tries;
    std::vector<std::size_t> tried;
    for (std::size_t i = 1; i < jobs.size(); ++i) {
        if (jobs[i].clean) continue;
        const auto rejected = std::find_if(std::begin(rejectedByCrossCompiler), std::end(rejectedByCrossCompiler),
                                           [&](const RejectedHeader& r) { return jobs[i].header == r.header; });
        if (rejected != std::end(rejectedByCrossCompiler)) {
            jobs[i].error = std::string(cplusplusRejectedText) + rejected->error;
            continue;
        }
        // With the prerequisites found for its C unit, and, where it had some, without them as well:
        // what C lacked C++ may not, and a prerequisite may include again what the header includes
        // (wsdclient.h after wsdhost.h: wsdtypes.h, which has no guard, twice).
        // A kit unit's prerequisites follow the kit's base, not windows.h: it is tried without them.
        const bool ownPrerequisites = !inDriverKitUnit(jobs[i]) && !jobs[i].prerequisites.empty();
        for (const bool withPrerequisites : {true, false}) {
            if (!withPrerequisites && !ownPrerequisites) continue;
            UnitJob cplusplus;
            cplusplus.header = jobs[i].header;
            if (withPrerequisites && ownPrerequisites) cplusplus.prerequisites = jobs[i].prerequisites;
            cplusplus.cplusplus = true;
            tries.push_back(std::move(cplusplus));
            tried.push_back(i);
        }
    }
    runInParallel(tries.size(), [&](std::size_t t) { runUnit(cplusplusSettings, tries[t], baseNames); });
    // Once more after the clean C unit's header that declares the name a C++ unit's first error
    // lacks (textserv.h's CHARFORMATW of richedit.h), with that header's prerequisites: as C where
    // that parses then (winineti.h after wininet.h), else as C++.
    std::map<std::string, std::size_t> declaringJob;
    addCleanUnitsNames(jobs, false, declaringJob);
    std::vector<std::size_t> again;
    for (std::size_t t = 0; t < tries.size(); ++t) {
        const auto helper = declaringJob.find(tries[t].missing.name);
        if (tries[t].clean || helper == declaringJob.end() || inBaseUnit(jobs.front(), helper->first)) continue;
        std::vector<std::string> prerequisites = prerequisitesAfter(jobs[helper->second], tries[t].prerequisites);
        if (std::find(prerequisites.begin(), prerequisites.end(), tries[t].header) != prerequisites.end()) continue;
        UnitJob retry;
        retry.header = tries[t].header;
        retry.prerequisites = std::move(prerequisites);
        retry.cplusplus = true;
        tries[t] = std::move(retry);
        again.push_back(t);
    }
    runInParallel(again.size(), [&](std::size_t a) {
        UnitJob& retry = tries[again[a]];
        UnitJob asC = retry;
        asC.cplusplus = false;
        runUnit(settings, asC, baseNames);
        if (asC.clean) {
            retry = std::move(asC);
        } else {
            runUnit(cplusplusSettings, retry, baseNames);
        }
    });
    // The first clean try of a header: with its C unit's prerequisites before without them.
    for (std::size_t t = 0; t < tries.size(); ++t) {
        if (!tries[t].clean || jobs[tried[t]].clean) continue;
        keepFunctionsOf(jobs[tried[t]], tries[t]);
        jobs[tried[t]] = std::move(tries[t]);
    }
}

// A header that does not parse in a unit of its own is read through a clean unit that includes it,
// the one its first error names first ("Include via adoguids.h header only"), a C unit before a C++
// one (windowsnumerics.impl.h through windowsnumerics.h: C++ only).
void findIncludingHeaders(std::vector<UnitJob>& jobs)
{
    for (UnitJob& job : jobs) {
        if (job.clean) continue;
        const std::string& named = job.missing.header;
        int chosenRank = -1;
        for (const UnitJob& other : jobs) {
            if (!other.clean || inDriverKitUnit(other) || !other.included.count(job.header)) continue;
            const int rank = (other.cplusplus ? 0 : 2) + (other.header == named ? 1 : 0);
            if (rank <= chosenRank) continue;
            job.readThrough = other.header;
            chosenRank = rank;
        }
    }
}

// A header that asks whether another one came before it (#ifdef of the guard that header or one it
// includes defines) is read after that one, as a program that uses that part of it includes them.
constexpr GuardedPrerequisite guardedPrerequisites[] = {
    {"_WINSOCK2API_", "winsock2.h"},  // winhttp.h, mstcpip.h
    {"_WS2DEF_", "winsock2.h"},       // windns.h's server status
    {"_WS2IPDEF_", "ws2tcpip.h"},     // iphlpapi.h's IPv6 tables
};

void addGuardedPrerequisites(const std::string& includeDir, std::vector<UnitJob>& jobs)
{
    for (UnitJob& job : jobs) {
        if (job.header == baseHeader) continue;
        const std::string text = fileText(std::filesystem::path(includeDir) / job.header);
        for (const GuardedPrerequisite& guarded : guardedPrerequisites) {
            const bool asks = text.find(guarded.guard) != std::string::npos;
            const bool defines = text.find("#define " + std::string(guarded.guard)) != std::string::npos;
            const bool known = std::find(job.prerequisites.begin(), job.prerequisites.end(), guarded.header) != job.prerequisites.end();
            if (asks && !defines && !known && job.header != guarded.header) job.prerequisites.push_back(guarded.header);
        }
    }
}

}  // namespace

std::vector<UnitJob> runUnits(const ParseSettings& settings, const std::vector<std::string>& headers,
                              const std::string& precompiledPath, bool otherUnits)
{
    std::vector<UnitJob> jobs(headers.size());
    for (std::size_t i = 0; i < headers.size(); ++i) jobs[i].header = headers[i];
    addGuardedPrerequisites(settings.includeDir, jobs);
    RecordNames baseNames;
    bool precompiled = false;
    runInParallel(2, [&](std::size_t i) {
        if (i == 0) {
            runUnit(settings, jobs.front(), {}, &baseNames);
        } else {
            precompiled = precompileBaseHeader(settings, precompiledPath);
        }
    });
    ParseSettings afterBase = settings;
    if (precompiled) afterBase.precompiledBase = precompiledPath;
    runInParallel(jobs.size() - 1, [&](std::size_t i) { runUnit(afterBase, jobs[i + 1], baseNames); });
    findPrerequisites(afterBase, jobs, baseNames);
    if (!otherUnits) {
        std::filesystem::remove(precompiledPath);
        return jobs;
    }
    readKernelModeHeaders(settings, jobs, baseNames);
    findPrerequisites(settings, jobs, baseNames, true);
    // windows.h precompiled as C++ for the C++ units, beside the C one.
    ParseSettings cplusplus = settings;
    cplusplus.cplusplus = true;
    const std::string cplusplusPrecompiled = precompiledPath + ".cplusplus";
    if (precompileBaseHeader(cplusplus, cplusplusPrecompiled)) cplusplus.precompiledBase = cplusplusPrecompiled;
    readCplusplusOnlyHeaders(afterBase, cplusplus, jobs, baseNames);
    std::filesystem::remove(cplusplusPrecompiled);
    findIncludingHeaders(jobs);
    std::filesystem::remove(precompiledPath);
    return jobs;
}

std::set<std::string> parsingHeaders(const std::vector<UnitJob>& jobs)
{
    std::set<std::string> headers;
    for (const UnitJob& job : jobs) {
        if (job.clean && !inDriverKitUnit(job) && !job.cplusplus) headers.insert(job.header);
    }
    return headers;
}

std::vector<UnitConstants> constantsOfUnits(std::vector<UnitJob>& jobs, bool cplusplusUnits)
{
    std::vector<UnitConstants> units;
    for (UnitJob& job : jobs) {
        if (job.clean && !inDriverKitUnit(job) && job.cplusplus == cplusplusUnits) units.push_back({job.header, job.prerequisites, job.macros, std::move(job.values), job.enumerators});
    }
    return units;
}

std::string otherUnitsSummary(const std::vector<UnitJob>& jobs)
{
    std::vector<std::string> kernel;
    std::vector<std::string> through;
    std::vector<std::string> cplusplus;
    for (const UnitJob& job : jobs) {
        if (job.clean && job.cplusplus) cplusplus.push_back(job.header);
        if (job.clean && inDriverKitUnit(job)) kernel.push_back(job.header + (job.base.empty() ? "" : " (after " + job.base + ")"));
        if (!job.readThrough.empty()) through.push_back(job.header + " (" + job.readThrough + ")");
    }
    std::ostringstream out;
    out << "Kernel-mode headers, which parse only in a unit of the driver kit (alone, else after ntdef.h for the miniport "
           "drivers' headers, else after its base header, its folder searched too), and give functions only: " << kernel.size() << ":";
    for (const std::string& header : kernel) out << " " << header;
    out << "\nHeaders read through a header whose clean unit includes them (as they must be included): " << through.size() << ":";
    for (const std::string& header : through) out << " " << header;
    out << "\nHeaders only C++ can read, read as C++ after windows.h (constants and types of names no C unit defines, "
           "proven in C++ units): " << cplusplus.size() << ":";
    for (const std::string& header : cplusplus) out << " " << header;
    out << "\n";
    return out.str();
}

void releaseUnitEntries(std::vector<UnitJob>& jobs, bool keepConstants)
{
    for (UnitJob& job : jobs) {
        job.declared = {};
        job.functionMacros = {};
        job.functions = {};
        job.types = {};
        job.typeMacros = {};
        if (keepConstants) continue;
        job.macros = {};
        job.enumerators = {};
        job.values = {};
    }
    // The workers' pools that held them are not those the caller allocates from.
    returnFreedMemory();
}
