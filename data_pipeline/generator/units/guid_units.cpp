#include "data_pipeline/generator/units/guid_units.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "data_pipeline/generator/ground/file_text.h"
#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/kinds/guid_definitions.h"

const char* const guidDefinitionMacro = "INITGUID";

namespace {

// What a header's own text holds where it declares a GUID: DEFINE_GUID and the macros built on
// it (DEFINE_OLEGUID, OUR_GUID_ENTRY, DEFINE_KNOWN_FOLDER...), or an IID or CLSID written out;
// compared in upper case (GDI+'s BlurEffectGuid). A unit whose header holds none of them is not
// read again.
constexpr const char* guidWords[] = {"GUID", "IID", "KNOWN_FOLDER"};

// The files an #include names, as an #include names them.
std::vector<std::string> includedFiles(const std::string& text)
{
    std::vector<std::string> files;
    for (std::size_t at = text.find("#include"); at != std::string::npos; at = text.find("#include", at + 1)) {
        const std::size_t open = text.find_first_of("<\"\n", at);
        if (open == std::string::npos || text[open] == '\n') continue;
        const std::size_t close = text.find_first_of(">\"\n", open + 1);
        if (close == std::string::npos || text[close] == '\n') continue;
        files.push_back(text.substr(open + 1, close - open - 1));
    }
    return files;
}

// The files an #include of the header names, and those they name in turn, that exist in includeDir.
void addIncludedFiles(const std::string& includeDir, const std::string& header, std::set<std::string>& files)
{
    if (!files.insert(header).second) return;
    for (const std::string& file : includedFiles(fileText(std::filesystem::path(includeDir) / header))) {
        if (std::filesystem::is_regular_file(std::filesystem::path(includeDir) / file)) addIncludedFiles(includeDir, file, files);
    }
}

// Whether a header, or a file it includes that windows.h does not (whose GUIDs its unit gives),
// holds one of the words. known: the answers so far, by file.
bool mayDefineGuids(const std::string& includeDir, const std::string& header, const std::set<std::string>& ofBase,
                    std::map<std::string, bool>& known)
{
    const auto [found, added] = known.emplace(header, false);
    if (!added) return found->second;
    const std::string text = fileText(std::filesystem::path(includeDir) / header);
    const std::string upper = caselessName(text);
    bool result = std::any_of(std::begin(guidWords), std::end(guidWords), [&](const char* word) { return upper.find(word) != std::string::npos; });
    for (const std::string& file : includedFiles(text)) {
        if (result) break;
        if (!ofBase.count(file) && std::filesystem::is_regular_file(std::filesystem::path(includeDir) / file)) {
            result = mayDefineGuids(includeDir, file, ofBase, known);
        }
    }
    known[header] = result;
    return result;
}

struct GuidUnit {
    std::vector<GuidDefinition> guids;
    bool read = false;
    bool clean = false;
};

void readUnit(const ParseSettings& settings, const UnitJob& job, GuidUnit& unit)
{
    std::vector<std::string> headers = job.prerequisites;
    headers.push_back(job.header);
    ParsedUnit parsed = parseUnit(settings, headers, "", false);
    if (!parsed.unit) return;
    unit.read = true;
    unit.clean = parsed.headersWithErrors.empty();
    if (unit.clean) unit.guids = unitGuids(parsed, {job.header}, settings.includeDir);
    disposeUnit(parsed);
}

}  // namespace

SetGuids readGuidUnits(const ParseSettings& settings, const std::vector<UnitJob>& jobs, const std::string& precompiledPath)
{
    SetGuids result;
    std::set<std::string> ofBase;
    addIncludedFiles(settings.includeDir, baseHeader, ofBase);
    std::map<std::string, bool> known;
    std::vector<const UnitJob*> clean;
    for (const UnitJob& job : jobs) {
        if (!job.clean || isDriverKitHeader(job.header) || inDriverKitUnit(job) || job.cplusplus) continue;
        if (job.header == baseHeader || mayDefineGuids(settings.includeDir, job.header, ofBase, known)) clean.push_back(&job);
    }
    if (clean.empty()) return result;
    ParseSettings withGuids = settings;
    withGuids.precompiledBase.clear();
    withGuids.definitions.push_back({guidDefinitionMacro, "", false});
    std::vector<GuidUnit> units(clean.size());
    // windows.h's own unit beside its precompiled form, then the others after it.
    bool precompiled = false;
    const bool baseFirst = clean.front()->header == baseHeader;
    runInParallel(2, [&](std::size_t i) {
        if (i == 0 && baseFirst) readUnit(withGuids, *clean.front(), units.front());
        if (i == 1) precompiled = precompileBaseHeader(withGuids, precompiledPath);
    });
    ParseSettings afterBase = withGuids;
    if (precompiled) afterBase.precompiledBase = precompiledPath;
    const std::size_t first = baseFirst ? 1 : 0;
    runInParallel(clean.size() - first, [&](std::size_t i) { readUnit(afterBase, *clean[i + first], units[i + first]); });
    std::filesystem::remove(precompiledPath);

    for (std::size_t i = 0; i < clean.size(); ++i) {
        if (!units[i].read) continue;
        ++result.units;
        if (!units[i].clean) {
            ++result.unitsWithErrors;
            continue;
        }
        for (GuidDefinition& guid : units[i].guids) {
            result.definitions[guid.name].push_back({clean[i]->header, clean[i]->prerequisites, guid.header, guid.value, false});
        }
    }
    return result;
}
