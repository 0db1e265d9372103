/*
 * Turns the results of one generator run into a single report text. The sections go into one
 * string stream in a fixed order: totals, headers, functions, types and constants left out,
 * choices between definitions, then renames and letter case. Small helpers write the repeated list
 * shapes, and text prepared elsewhere is inserted as it stands. Midway the code builds the set of
 * listed types and a table of reasons for the absent ones; the sections on A and W pairs and on
 * renames both rely on these two, so they have to be complete first.
 */
#include "tools/catalogue_generator/catalogue_summary.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>

#include "tools/catalogue_generator/definition_choice.h"
#include "tools/catalogue_generator/left_out_counts.h"
#include "tools/catalogue_generator/unit_definitions.h"

namespace {

// The title stands even when there are no counts, so a reader sees that the section is empty and
// not forgotten.
void printCounts(std::ostream& out, const char* title, const LeftOutCounts& counts)
{
    out << title << "\n";
    for (const auto& [reason, count] : counts) out << "  " << count << "  " << reason << "\n";
}

// Definitions are printed in the order they are held. The titles passed in promise "chosen first",
// so whoever fills the vector has to put the chosen definition at its front.
void printSeveral(std::ostream& out, const char* title, const std::vector<SeveralDefinitions>& several)
{
    out << title << " " << several.size() << "\n";
    for (const SeveralDefinitions& entry : several) {
        out << "  " << entry.name << ":";
        for (const Definition& definition : entry.definitions) {
            out << " " << definition.header << " " << definition.value << (definition.isEnumerator ? " (enumerator)" : "") << ";";
        }
        out << "\n";
    }
}

// The number after the title counts choices, one line each, with the name that stays before the
// colon and the one that gives way after it.
void printCaseChoices(std::ostream& out, const char* title, const CaseCollisions& collisions)
{
    out << title << " " << collisions.choices.size() << "\n";
    for (const CaseChoice& choice : collisions.choices) {
        out << "  " << choice.kept << ": " << choice.dropped;
        if (!choice.alsoListedAs.empty()) out << " (also listed as " << choice.alsoListedAs << ")";
        out << "\n";
    }
}

// The types listed under a macro that renames them, those that are not (why) and the macros that
// their header #undefs.
void printRenames(std::ostream& out, const PlainNames& plainNames, const std::set<std::string>& listed,
                  const std::map<std::string, std::string>& whyNotListed)
{
    // Both lists are gathered before anything is printed, because each number stands ahead of its
    // names.
    std::vector<std::string> added;
    std::vector<std::string> notAdded;
    for (const auto& [name, type] : plainNames.renamed) {
        if (listed.count(name)) {
            added.push_back(name);
        } else {
            // A name without a recorded reason still gets a line: FOO renaming BAR would read "FOO
            // (BAR): left out".
            const auto why = whyNotListed.find(name);
            notAdded.push_back(name + " (" + type + "): " + (why == whyNotListed.end() ? "left out" : why->second));
        }
    }
    out << "Types under a macro that renames them (one name defined as another, directly or through such macros; the "
           "layout of the type it names in the ANSI view): "
        << added.size() << " added:";
    for (const std::string& name : added) out << " " << name;
    out << "\n" << notAdded.size() << " not listed:\n";
    for (const std::string& line : notAdded) out << "  " << line << "\n";
    out << "Macros of one name that their header #undefs as well (set anew for each declaration, no rename): "
        << plainNames.workingMacros.size() << ":";
    for (const std::string& name : plainNames.workingMacros) out << " " << name;
    out << "\n";
}

}  // namespace

// Every pointer in the inputs is dereferenced without a check, apart from none: the caller sets
// them all and keeps what they point to alive during the call.
std::string catalogueSummaryText(const SummaryInputs& in)
{
    // Counted among the constants that were kept, so this figure is a part of the constants total
    // and not an addition to it.
    const auto enumeratorCount =
        std::count_if(in.constants->lines.begin(), in.constants->lines.end(), [](const DataLine& line) { return line.isEnumerator; });
    std::ostringstream summary;
    summary << "Catalogue: " << in.apis->lines.size() << " functions from " << in.apis->functionsPerLibrary.size() << " libraries, "
            << in.types->lines.size() << " types, " << in.constants->lines.size() << " constants (" << enumeratorCount
            << " of them enumerators)\n";
    // Headers are grouped by the kind of their first error, so the group sizes are added up: two
    // kinds with 3 and 1 headers give 4, where the size of the map would give 2.
    std::size_t unitsWithErrors = 0;
    for (const auto& [kind, failing] : *in.headersWithErrors) unitsWithErrors += failing.size();
    summary << "Headers: " << in.headerCount << " top-level, each in a unit of its own after windows.h; " << unitsWithErrors
            << " do not parse and give functions only; " << in.libraryCount << " system import libraries read\n";
    summary << "Windows version the catalogue describes (defined in every unit): " << in.windowsVersion
            << "\n";
    summary << "Defined in every unit before windows.h, as a program defines them to include a header:";
    for (const UnitDefinition& definition : *in.definitions) {
        // Version definitions are skipped here because the line above already gives the Windows
        // version. A definition with an empty value is shown as its bare name, others as
        // NAME=value.
        if (!isVersionDefinition(definition)) summary << " " << definition.name << (definition.value.empty() ? "" : "=" + definition.value);
    }
    summary << "\n";
    summary << "Headers not read (not 32-bit Windows):";
    for (const std::string& header : in.headersNotRead) summary << " " << header;
    summary << "\n";
    summary << "Headers that do not parse after windows.h, by their first error:\n";
    for (const auto& [kind, failing] : *in.headersWithErrors) {
        summary << "  " << failing.size() << "  " << kind << ":";
        for (const std::string& header : failing) summary << " " << header;
        summary << "\n";
    }
    summary << "Functions per library:\n";
    for (const auto& [library, count] : in.apis->functionsPerLibrary) summary << "  " << count << "  " << library << "\n";
    printCounts(summary, "Functions beyond plain stdcall prototypes:", in.apis->added);
    summary << "Library of a function: " << libraryChoiceText() << "\n";
    if (in.haveSystemDlls) {
        // Summed first, since the total is printed ahead of the breakdown by library.
        int confirmed = 0;
        for (const auto& [library, count] : in.apis->confirmedByDllPerLibrary) confirmed += count;
        summary << "System DLLs (" << in.systemDllsDir << ", " << in.systemDllTablesRead << " export tables read): a stdcall prototype "
                << "that no import library names is kept when its header's DLL exports it; " << headerLibraryText() << "\n";
        summary << "  " << confirmed << " confirmed by the DLL's export table, not by an import library";
        // The colon comes only with the first library and a comma with each later one, as in ": a
        // 7, b 5". Without libraries the line ends with no stray colon.
        const char* separator = ": ";
        for (const auto& [library, count] : in.apis->confirmedByDllPerLibrary) {
            summary << separator << library << " " << count;
            separator = ", ";
        }
        summary << "\n";
    } else {
        // Two cases end up here: no folder was given, or one was given and is reported as not
        // found.
        summary << "System DLLs: " << (in.systemDllsDir.empty() ? std::string("none given") : in.systemDllsDir + " not found")
                << "; only the import libraries prove functions\n";
    }
    // Prepared sections are added without a line end, so each has to bring its own; an empty one
    // leaves no gap.
    summary << in.cplusplusSection;
    summary << in.parameterNamesSection;
    printCounts(summary, "Functions left out:", in.apis->leftOut);
    std::vector<std::string> withUnspecifiedArray;
    for (const DataLine& line : in.types->lines) {
        if (!line.unspecifiedArray.empty()) withUnspecifiedArray.push_back(line.name);
    }
    summary << "Types whose array of unspecified size (T name[], or T name[0] ending the structure) is one element, as the "
               "Windows SDK declares it, their size C's or where that element ends: " << withUnspecifiedArray.size() << ":";
    for (const std::string& name : withUnspecifiedArray) summary << " " << name;
    summary << "\n";
    printCounts(summary, "Types left out:", in.types->leftOut);
    printCounts(summary, "Constants left out (macros):", in.constants->leftOut);
    printCounts(summary, "Enumerators left out:", in.constants->enumeratorsLeftOut);
    summary << "Several definitions of a name: " << definitionRuleText() << ".\n";
    printSeveral(summary, "Constants defined differently by several headers (chosen first):", in.constants->several);
    printSeveral(summary, "Types defined differently by several headers (chosen first):", *in.severalTypes);
    summary << in.secondSetSection;
    summary << in.wineDefinitionsSection;
    summary << in.witnessSection;
    summary << in.sdkOnlySection;
    std::set<std::string> listedTypes;
    for (const DataLine& line : in.types->lines) listedTypes.insert(line.name);
    // A copy, so the reasons added below do not reach the results it came from.
    std::map<std::string, std::string> whyNotListed = in.types->leftOutReasonOf;
    // emplace leaves an existing entry alone, so the earliest reason wins: one recorded while the
    // types were collected, then the letter case, then a member's type.
    for (const CaseChoice& choice : in.typeCase->choices) whyNotListed.emplace(choice.dropped, "left out for its letter case, " + choice.kept + " kept");
    for (const auto& [name, reason] : in.typeCase->typesLeftOut) whyNotListed.emplace(name, reason);
    const std::vector<AnsiWidePair> pairs = ansiWidePairs(*in.plainNames, *in.typeCandidates, listedTypes, whyNotListed);
    std::vector<std::string> addedPlain;
    for (const auto& [plain, ansi] : in.plainNames->ansiFormOf) {
        if (listedTypes.count(plain)) addedPlain.push_back(plain);
    }
    summary << "Types under the plain name of their A and W forms where the header makes it a macro (the A form's "
               "layout, as the ANSI view resolves it): "
            << addedPlain.size() << " added:";
    for (const std::string& plain : addedPlain) summary << " " << plain;
    summary << "\n";
    // A pair with an empty missingReason counts as listed. With 10 pairs, 3 of them with a reason,
    // the line says 7 listed and 3 not. count_if returns a signed number, hence the cast before it
    // is subtracted from the size.
    const auto withoutEntry = std::count_if(pairs.begin(), pairs.end(), [](const AnsiWidePair& p) { return !p.missingReason.empty(); });
    summary << "A and W pairs of structures whose header defines the plain name: " << pairs.size() << ", "
            << pairs.size() - static_cast<std::size_t>(withoutEntry) << " listed under it, " << withoutEntry << " not:\n";
    for (const AnsiWidePair& pair : pairs) {
        if (!pair.missingReason.empty()) summary << "  " << pair.plain << " (" << pair.ansi << ", " << pair.wide << "): " << pair.missingReason << "\n";
    }
    printSeveral(summary, "Plain names and renames that headers resolve to different types (chosen first):", in.plainNames->several);
    printRenames(summary, *in.plainNames, listedTypes, whyNotListed);
    summary << "Letter case: " << caseRuleText() << ".\n";
    printCaseChoices(summary, "Functions left out for their letter case (kept: left out):", *in.apiCase);
    printCaseChoices(summary, "Constants left out for their letter case (kept: left out):", *in.constantCase);
    printCaseChoices(summary, "Types left out for their letter case (kept: left out):", *in.typeCase);
    summary << "Types whose member named a type left out for its letter case: " << in.typeCase->typesMended.size() << " mended ("
            << in.typeCase->membersRenamed << " members as another name of the same structure, " << in.typeCase->membersInPlace
            << " written out in place), " << in.typeCase->typesLeftOut.size() << " left out";
    // Same device as for the DLL counts, but with plain spaces between the names.
    const char* separator = ": ";
    for (const std::string& name : in.typeCase->typesMended) {
        summary << separator << name;
        separator = " ";
    }
    summary << "\n";
    for (const auto& [name, reason] : in.typeCase->typesLeftOut) summary << "  " << name << ": " << reason << "\n";
    return summary.str();
}
