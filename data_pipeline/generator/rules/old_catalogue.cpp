/*
 * Holds a pinned text list of names from an earlier catalogue against the catalogue as it stands
 * now. parseOldCatalogue turns lines into entries with one of three states, and the state steers
 * the rest: keptFunctions turns kept entries into function lines, and auditOldCatalogue sorts
 * entries of all three states into the report that oldCatalogueSummary prints. Lines from
 * keptFunctions must be in the function list before the audit runs, or it does not report them as
 * kept. The audit leaves the report's errors and notKept empty, so a caller has to fill them for
 * the summary to show them.
 */
#include "data_pipeline/generator/rules/old_catalogue.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "data_pipeline/generator/ground/text_fields.h"

namespace {

// The spellings the parser accepts in the second field. The audit relies on that check: a kind
// that is neither function nor constant is taken as a type.
constexpr const char* kinds[] = {"function", "constant", "type"};

// The rules by which the catalogue takes another definition than MinGW-w64's.
bool decidesAgainstMinGW(WitnessRule rule)
{
    // Under the other rules a correction is judged by its value alone.
    return rule == WitnessRule::WineByWitnesses || rule == WitnessRule::WineBySameStructure ||
           rule == WitnessRule::CplusplusByWitness || rule == WitnessRule::Reviewed;
}

// Null when the name is absent. The pointer goes into the caller's vector, so it holds only until
// that vector changes.
const DataLine* lineOf(const std::vector<DataLine>& lines, const std::string& name)
{
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const DataLine& line) { return line.name == name; });
    return found == lines.end() ? nullptr : &*found;
}

const WitnessEntry* witnessOf(const std::vector<WitnessEntry>& entries, const std::string& name)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const WitnessEntry& entry) { return entry.name == name; });
    return found == entries.end() ? nullptr : &*found;
}

// What the catalogue gives the name now: a constant's value, a structure's size; empty: it lacks it.
std::string valueNow(const OldCatalogueEntry& entry, const CatalogueNow& now)
{
    // Only corrected entries get here, and the parser allows those for constants and types only,
    // so what is no constant is a type. The text must have the form of the list's VALUE, since the
    // audit compares the two as strings.
    if (entry.kind == "constant") {
        const DataLine* line = lineOf(*now.constants, entry.name);
        return line ? line->definition : std::string();
    }
    const auto candidate = now.typeCandidates->find(entry.name);
    return candidate == now.typeCandidates->end() ? std::string() : std::to_string(candidate->second.size);
}

const char* correctionText(CorrectionNow state)
{
    switch (state) {
    case CorrectionNow::MadeByMinGW: return "MinGW-w64's headers give it themselves";
    case CorrectionNow::StillDecided: return "still decided against MinGW-w64's";
    case CorrectionNow::Lost: return "no longer corrected";
    }
    return "";
}

}  // namespace

std::vector<OldCatalogueEntry> parseOldCatalogue(const std::string& text, std::vector<std::string>& errors)
{
    std::vector<OldCatalogueEntry> entries;
    // A return inside the lambda ends the work on one line only, so a bad line is recorded and the
    // rest of the list is still read.
    forEachTextLine(text, [&](const std::string& line) {
        if (line.empty() || line[0] == '#') return;
        const std::vector<std::string> fields = splitFields(line, '|');
        const bool knownKind = fields.size() == 4 && std::any_of(std::begin(kinds), std::end(kinds), [&](const char* kind) {
                                   return fields[1] == kind;
                               });
        const bool function = fields.size() == 4 && fields[1] == "function";
        // Ties each state to its kinds: lost goes with any, corrected with constants and types,
        // kept with functions whose last field has an '@'. So NAME|function|corrected|8 is an
        // error.
        const bool knownState = fields.size() == 4 && (fields[2] == "lost" || (fields[2] == "corrected" && !function) ||
                                                       (fields[2] == "kept" && function && fields[3].find('@') != std::string::npos));
        // The order of the tests matters: knownKind is false unless there are four fields, so
        // fields[0] and fields[3] are not reached on a shorter line.
        if (!knownKind || !knownState || fields[0].empty() || fields[3].empty()) {
            errors.push_back(line + ": not NAME|function, constant or type|lost|REASON, NAME|function|kept|LIBRARY@BYTES or "
                                    "NAME|constant or type|corrected|VALUE");
            return;
        }
        // The checks above let only three words through, so what is neither lost nor kept is
        // corrected.
        const OldState state = fields[2] == "lost" ? OldState::Lost : fields[2] == "kept" ? OldState::Kept : OldState::Corrected;
        entries.push_back({fields[0], fields[1], state, fields[3]});
    });
    return entries;
}

ApiResult keptFunctions(const std::vector<OldCatalogueEntry>& entries, const std::map<std::string, FunctionCandidate>& functions,
                        std::vector<std::string>& notKept)
{
    ApiResult kept;
    for (const OldCatalogueEntry& entry : entries) {
        if (entry.state != OldState::Kept) continue;
        // The first '@' divides the text: LIB@16 gives the library LIB and the bytes 16. The
        // parser has made sure that there is one.
        const std::string library = entry.text.substr(0, entry.text.find('@'));
        const std::string bytes = entry.text.substr(entry.text.find('@') + 1);
        const auto candidate = functions.find(entry.name);
        if (candidate == functions.end()) {
            notKept.push_back(entry.name + ": no header declares it");
        } else if (!candidate->second.leftOutReason.empty()) {
            notKept.push_back(entry.name + ": " + candidate->second.leftOutReason);
        } else if (std::to_string(candidate->second.byteCount) != bytes) {
            // The bytes are compared as text, so a listed 016 does not match a prototype of 16
            // bytes.
            notKept.push_back(entry.name + ": its prototype takes " + std::to_string(candidate->second.byteCount) + " bytes, the old symbol " + bytes);
        } else {
            // The two vectors are filled in step, one element each per function, so that an index
            // means the same function in both. The two commas leave the middle field of the
            // definition empty; nameApiParameters looks for the second comma to find where the
            // parameters start.
            const FunctionCandidate& function = candidate->second;
            kept.lines.push_back({entry.name, library + ",," + function.parameters, function.header});
            kept.lineFunctions.push_back({entry.name, library, function.parameterInfo, false});
            ++kept.functionsPerLibrary[library];
        }
    }
    return kept;
}

OldCatalogueReport auditOldCatalogue(const std::vector<OldCatalogueEntry>& entries, const CatalogueNow& now)
{
    OldCatalogueReport report;
    report.given = true;
    for (const OldCatalogueEntry& entry : entries) {
        const std::vector<DataLine>& lines =
            entry.kind == "function" ? *now.functions : entry.kind == "constant" ? *now.constants : *now.types;
        // A lost name that has a line again makes the list entry stale; otherwise it is still
        // lost.
        if (entry.state == OldState::Lost) {
            (lineOf(lines, entry.name) ? report.stale : report.lost).push_back(entry);
            continue;
        }
        if (entry.state == OldState::Kept) {
            // A kept entry without a line in the final catalogue is dropped here without a word;
            // the reasons for refusals come from keptFunctions.
            if (lineOf(lines, entry.name)) report.kept.push_back(entry);
            continue;
        }
        const WitnessEntry* witness =
            witnessOf(entry.kind == "constant" ? now.witnesses->constants : now.witnesses->types, entry.name);
        CorrectionNow state = CorrectionNow::Lost;
        const std::string value = valueNow(entry, now);
        // The witnesses' decision is asked first, because the value alone cannot tell the cases
        // apart: where they still decide against MinGW-w64, the old value may stand in the
        // catalogue just because of that decision.
        if (witness && decidesAgainstMinGW(witness->rule)) {
            state = CorrectionNow::StillDecided;
        } else if (value == entry.text) {
            state = CorrectionNow::MadeByMinGW;
        } else {
            // Filled for each correction that ends as Lost, which the summary's lookup depends on.
            // The key is the name alone, so of two lost corrections with one name the later text
            // stands.
            report.nowOf[entry.name] = value.empty() ? "not in the catalogue" : value;
            if (witness) report.nowOf[entry.name] += std::string(", ") + witnessRuleText(witness->rule);
        }
        report.corrections.emplace_back(entry, state);
    }
    return report;
}

std::string oldCatalogueSummary(const OldCatalogueReport& report)
{
    std::ostringstream out;
    if (!report.given) return "The previous header sets' catalogue: no list given\n";
    // A kind without lost names has no element here; reading it below with [] creates one that is
    // zero.
    std::map<std::string, int> lostByKind;
    for (const OldCatalogueEntry& entry : report.lost) ++lostByKind[entry.kind];
    out << "The previous header sets' catalogue (old_catalogue.txt), names it listed that this one lacks: " << report.lost.size()
        << " (" << lostByKind["function"] << " functions, " << lostByKind["constant"] << " constants, " << lostByKind["type"]
        << " types); stale (listed again): " << report.stale.size() << "\n";
    for (const std::string& error : report.errors) out << "  not read: " << error << "\n";
    for (const OldCatalogueEntry& entry : report.stale) out << "  stale: " << entry.name << " (" << entry.kind << ")\n";
    for (const OldCatalogueEntry& entry : report.lost) out << "  " << entry.name << " (" << entry.kind << "): " << entry.text << "\n";
    out << "  Functions kept (a header still declares them; the old import library named their DLL, the new one an API set): "
        << report.kept.size() << ":";
    for (const OldCatalogueEntry& entry : report.kept) out << " " << entry.name << " (" << entry.text << ")";
    out << "\n";
    for (const std::string& reason : report.notKept) out << "  not kept: " << reason << "\n";
    std::map<CorrectionNow, int> byState;
    for (const auto& [entry, state] : report.corrections) ++byState[state];
    out << "  Its corrections of MinGW-w64 (names two witnesses or the reviewed list decided against it): "
        << report.corrections.size() << "; " << byState[CorrectionNow::MadeByMinGW] << " " << correctionText(CorrectionNow::MadeByMinGW)
        << ", " << byState[CorrectionNow::StillDecided] << " " << correctionText(CorrectionNow::StillDecided) << ", "
        << byState[CorrectionNow::Lost] << " " << correctionText(CorrectionNow::Lost) << "\n";
    // Corrections still decided appear in the count above only; the list names those whose state
    // has changed.
    for (const auto& [entry, state] : report.corrections) {
        if (state == CorrectionNow::StillDecided) continue;
        out << "    " << entry.name << " " << entry.text << ": " << correctionText(state);
        // at() throws on a missing name, so a Lost correction needs the nowOf text that the audit
        // writes for it.
        if (state == CorrectionNow::Lost) out << " (now " << report.nowOf.at(entry.name) << ")";
        out << "\n";
    }
    return out.str();
}
