/*
 * Checks how a list of entries from an older catalogue is read and held against a new one.
 * parseOldCatalogue turns the text into entries that are lost, kept or corrected, and the later
 * calls work on those: keptFunctions makes lines of kept functions where a prototype supports
 * them, and auditOldCatalogue sorts lost and corrected entries by what the new lines say, for
 * oldCatalogueSummary to put into words. The two helpers build prototypes and witness entries by
 * hand, so no header is parsed.
 */
#include <gtest/gtest.h>

#include "data_pipeline/generator/rules/old_catalogue.h"

namespace {

// The parameter text is a fixed value.l unless the byte count is 0, so a count of 8 does not mean
// two parameters here.
FunctionCandidate prototype(const std::string& name, std::int32_t bytes, const std::string& reason = "")
{
    FunctionCandidate candidate;
    candidate.name = name;
    candidate.byteCount = bytes;
    candidate.parameters = bytes ? "value.l" : "";
    candidate.leftOutReason = reason;
    candidate.header = "expanded.h";
    return candidate;
}

WitnessEntry witness(const std::string& name, WitnessRule rule)
{
    WitnessEntry entry;
    entry.name = name;
    entry.rule = rule;
    return entry;
}

TEST(OldCatalogue, ALineOfAnotherFormIsAnErrorAndTheOthersAreRead)
{
    std::vector<std::string> errors;
    // Four lines break the form: a function cannot be corrected, a kept function needs @ and its
    // bytes, macro is no kind, and SHORT has three fields in place of four.
    const std::vector<OldCatalogueEntry> entries = parseOldCatalogue(
        "# comment\r\nGONE|constant|lost|its header no longer defines it\r\nKEPT|function|kept|lib@4\n"
        "FIXED|type|corrected|56\nBAD|function|corrected|4\nNOBYTES|function|kept|lib\nODD|macro|lost|x\nSHORT|type|lost\n",
        errors);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].state, OldState::Lost);
    // The line ended in CR LF, and the CR must not stay in the text.
    EXPECT_EQ(entries[0].text, "its header no longer defines it");
    EXPECT_EQ(entries[1].state, OldState::Kept);
    EXPECT_EQ(entries[2].state, OldState::Corrected);
    EXPECT_EQ(entries[2].kind, "type");
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].substr(0, 22), "BAD|function|corrected");
}

TEST(OldCatalogue, AKeptFunctionStaysOnlyWhereAHeaderDeclaresItWithTheOldSymbolsStackBytes)
{
    std::vector<std::string> errors;
    const std::vector<OldCatalogueEntry> entries = parseOldCatalogue(
        "HasThing|function|kept|gamemode@4\nNoArguments|function|kept|gamemode@0\nWider|function|kept|gamemode@4\n"
        "Undeclared|function|kept|gamemode@4\nVariadic|function|kept|gamemode@4\n",
        errors);
    // Variadic has the 4 bytes that its old symbol asks for, so its left-out reason alone keeps it
    // out.
    const std::map<std::string, FunctionCandidate> functions = {
        {"HasThing", prototype("HasThing", 4)}, {"NoArguments", prototype("NoArguments", 0)},
        {"Wider", prototype("Wider", 8)}, {"Variadic", prototype("Variadic", 4, "variadic")}};
    std::vector<std::string> notKept;
    const ApiResult kept = keptFunctions(entries, functions, notKept);
    ASSERT_EQ(kept.lines.size(), 2u);
    EXPECT_EQ(kept.lines[0].name, "HasThing");
    // The library is the part before the @ in gamemode@4, and the parameters come from the new
    // prototype.
    EXPECT_EQ(kept.lines[0].definition, "gamemode,,value.l");
    EXPECT_EQ(kept.lines[0].origin, "expanded.h");
    EXPECT_EQ(kept.lines[1].definition, "gamemode,,");
    EXPECT_EQ(kept.functionsPerLibrary.at("gamemode"), 2);
    EXPECT_EQ(notKept, (std::vector<std::string>{"Wider: its prototype takes 8 bytes, the old symbol 4",
                                                 "Undeclared: no header declares it", "Variadic: variadic"}));
}

TEST(OldCatalogue, NamesListedAgainAreStaleAndEachOldCorrectionIsHeldAgainstTheNewHeaders)
{
    std::vector<std::string> errors;
    const std::vector<OldCatalogueEntry> entries = parseOldCatalogue(
        "Gone|function|lost|no header declares it\nBack|constant|lost|was gone\nGONE_T|type|lost|gone\n"
        "MADE|constant|corrected|23\nSTILL|constant|corrected|&H25\nDRIFTED|constant|corrected|&H1FFFFFF\n"
        "WIDER_T|type|corrected|56\nSAME_T|type|corrected|8\n",
        errors);
    const std::vector<DataLine> functions;
    const std::vector<DataLine> constants = {{"Back", "1", "a.h"}, {"MADE", "23", "a.h"}, {"STILL", "&H25", "a.h"},
                                             {"DRIFTED", "&HFFFFFF", "a.h"}};
    const std::vector<DataLine> types = {{"WIDER_T", "a.l", "a.h"}, {"SAME_T", "a.l", "a.h"}};
    std::map<std::string, TypeCandidate> candidates;
    candidates["WIDER_T"].size = 52;  // MinGW-w64's own; the catalogue took 56 by its witnesses
    candidates["SAME_T"].size = 8;
    WitnessAudit audit;
    // DRIFTED has a witness entry as well, yet its correction ends as lost, since its value is no
    // longer the old one: &HFFFFFF against &H1FFFFFF.
    audit.constants = {witness("STILL", WitnessRule::WineByWitnesses), witness("DRIFTED", WitnessRule::NoTwoAgree)};
    audit.types = {witness("WIDER_T", WitnessRule::WineByWitnesses)};
    const OldCatalogueReport report = auditOldCatalogue(entries, {&functions, &constants, &types, &candidates, &audit});

    ASSERT_EQ(report.stale.size(), 1u);
    EXPECT_EQ(report.stale[0].name, "Back");
    // Gone and GONE_T remain lost, because no new list has them; Back is listed again and so
    // counts as stale only.
    ASSERT_EQ(report.lost.size(), 2u);
    std::map<std::string, CorrectionNow> states;
    for (const auto& [entry, state] : report.corrections) states[entry.name] = state;
    // Value and witness together settle a correction: MADE has its old value and no witness entry,
    // so the headers give it themselves, while STILL has its old value by the decision of the
    // witnesses.
    EXPECT_EQ(states, (std::map<std::string, CorrectionNow>{{"MADE", CorrectionNow::MadeByMinGW},
                                                            {"STILL", CorrectionNow::StillDecided},
                                                            {"DRIFTED", CorrectionNow::Lost},
                                                            {"WIDER_T", CorrectionNow::StillDecided},
                                                            {"SAME_T", CorrectionNow::MadeByMinGW}}));
    const std::string summary = oldCatalogueSummary(report);
    EXPECT_NE(summary.find("lacks: 2 (1 functions, 0 constants, 1 types); stale (listed again): 1\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find(": 5; 2 MinGW-w64's headers give it themselves, 2 still decided against MinGW-w64's, 1 no longer corrected\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("DRIFTED &H1FFFFFF: no longer corrected (now &HFFFFFF, "), std::string::npos) << summary;
}

}  // namespace
