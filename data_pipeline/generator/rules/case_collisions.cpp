/*
 * Removes entries whose names clash, either with another spelling that differs in letter case or
 * with a keyword, and repairs the structures that used a removed type. The removed lines are kept
 * in a map by exact name, because their fields are still needed after they have left the list.
 * Each member that names one is pointed at another name of the same structure, or replaced by the
 * structure's own fields, or else its type is left out, and with it the types that use it.
 * Choices, repairs and losses come back in a CaseCollisions, which the summary prints.
 */
#include "data_pipeline/generator/rules/case_collisions.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/kinds/struct_types.h"

namespace {

// An array member carries its range in its name, as in pt(0 TO 3), and not in its code.
constexpr const char* elementsOpen = "(0 TO ";
constexpr const char* fieldSeparator = "_";
constexpr int deepestNesting = 64;  // deeper than any structure: a cycle
constexpr const char* notInPlaceReason = "a member's type is left out for its letter case and cannot be written in place";
constexpr const char* builtInKeywordCodes[] = {"WORD", "SHORT", "SINGLE"};
constexpr const char* leftOutMemberReason = "member of a type left out for its letter case";

// Whether a is kept over b: windows.h's own definition, then a header that no newer SDK generation
// replaced, then the name more headers define, then the spelling with a capital where the other
// has a small letter (ASCII order).
bool preferred(const DataLine& a, const DataLine& b)
{
    // Each criterion decides only where the two lines differ in it. The last one compares exact
    // names, so two different spellings never tie and the choice does not depend on the order of
    // the lines.
    if (a.rank.ofBaseHeader != b.rank.ofBaseHeader) return a.rank.ofBaseHeader;
    if (a.rank.superseded != b.rank.superseded) return b.rank.superseded;
    if (a.rank.headers != b.rank.headers) return a.rank.headers > b.rank.headers;
    return a.name < b.name;
}

// Leaves out every line of a name that loses to another spelling; the lines left out by name.
CaseCollisions chooseSpellings(std::vector<DataLine>& lines, std::map<std::string, DataLine>& droppedLines)
{
    std::map<std::string, std::map<std::string, std::size_t>> spellings;  // caseless: exact name: its first line
    // A repeated exact name keeps the index of its first line, so repeats count as one spelling
    // and that first line stands for it in the comparison.
    for (std::size_t i = 0; i < lines.size(); ++i) spellings[caselessName(lines[i].name)].emplace(lines[i].name, i);
    CaseCollisions result;
    for (const auto& [caseless, names] : spellings) {
        // One exact spelling means no clash, even if several lines carry it.
        if (names.size() < 2) continue;
        std::size_t best = names.begin()->second;
        for (const auto& [name, index] : names) {
            if (preferred(lines[index], lines[best])) best = index;
        }
        for (const auto& [name, index] : names) {
            if (index == best) continue;
            // Names are stored and not indexes, since the erase below shifts the lines.
            result.choices.push_back({lines[best].name, name, ""});
            droppedLines.emplace(name, lines[index]);
        }
    }
    // Erasing by exact name takes out the repeated lines of a losing spelling too, not just the
    // one that was compared.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const DataLine& line) { return droppedLines.count(line.name) != 0; }),
                lines.end());
    return result;
}

// One field of a structure, cut out of the two parallel comma lists of its line: name.code from
// the definition, and the designator at the same position.
struct Member {
    std::string name;  // with its range
    std::string code;
    std::string designator;
};

// Gives nothing when the two lists differ in length or a field has no dot, since names, codes and
// designators could then not be paired.
std::optional<std::vector<Member>> membersOf(const DataLine& line)
{
    const std::vector<std::string> fields = splitFields(line.definition, ',');
    const std::vector<std::string> designators = splitFields(line.designators, ',');
    if (fields.size() != designators.size()) return std::nullopt;
    std::vector<Member> members;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The first dot separates name from code, so any later dot stays in the code.
        const std::size_t dot = fields[i].find('.');
        if (dot == std::string::npos) return std::nullopt;
        members.push_back({fields[i].substr(0, dot), fields[i].substr(dot + 1), designators[i]});
    }
    return members;
}

// The reverse of membersOf: it rebuilds both lists together, which keeps them the same length and
// in the same order.
void setMembers(DataLine& line, const std::vector<Member>& members)
{
    line.definition.clear();
    line.designators.clear();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) {
            line.definition += ",";
            line.designators += ",";
        }
        line.definition += members[i].name + "." + members[i].code;
        line.designators += members[i].designator;
    }
}

bool sameLayout(const DataLine& a, const DataLine& b)
{
    // Lines without a record are not matched at all, because two empty records would say nothing
    // about the types being the same.
    return !a.record.empty() && a.record == b.record && a.definition == b.definition && a.designators == b.designators;
}

// The state of one mendMembers call. It points at the caller's map of dropped lines, which must
// outlive it, and remembers the fields of each dropped type so that they are worked out once.
struct Mending {
    const std::map<std::string, DataLine>* dropped;
    std::map<std::string, std::string> keptAlias;  // dropped type: a kept name of its record that can stand as a code
    std::map<std::string, std::optional<std::vector<Member>>> inPlace;  // dropped type: its members, mended
    int renamed = 0;
    int written = 0;
};

// Declared ahead because mended and droppedMembers call each other: a dropped type's fields may
// themselves be of dropped types.
std::optional<std::vector<Member>> mended(Mending& mending, const std::vector<Member>& members, int depth);

// The fields of a dropped type with its own dropped members already replaced. The type must be a
// key of the dropped map, which mended checks before it calls.
std::optional<std::vector<Member>> droppedMembers(Mending& mending, const std::string& type, int depth)
{
    const auto known = mending.inPlace.find(type);
    if (known != mending.inPlace.end()) return known->second;
    // A type that reaches itself through its members would recurse without end; past the depth
    // limit it gives nothing, and that result travels back up to the type that started the chain.
    std::optional<std::vector<Member>> members = depth > deepestNesting ? std::nullopt : membersOf(mending.dropped->at(type));
    if (members) {
        // The counters are put back after the nested work. The result is reused from the cache, so
        // counting here would depend on which use came first, while the totals stand for members
        // of listed types.
        const int renamed = mending.renamed;
        const int written = mending.written;
        members = mended(mending, *members, depth + 1);
        mending.renamed = renamed;  // counted where they are used
        mending.written = written;
    }
    // Failures are remembered as well, so a type that cannot be written out is not tried again for
    // the next member that names it.
    mending.inPlace.emplace(type, members);
    return members;
}

// The members with each dropped type replaced; nothing when one cannot be.
std::optional<std::vector<Member>> mended(Mending& mending, const std::vector<Member>& members, int depth)
{
    std::vector<Member> result;
    bool writtenOut = false;
    for (const Member& member : members) {
        if (!mending.dropped->count(member.code)) {
            result.push_back(member);
            continue;
        }
        // Another name of the same structure is tried first, because it changes just the code: the
        // member keeps its name, its range and its designator.
        const auto alias = mending.keptAlias.find(member.code);
        if (alias != mending.keptAlias.end()) {
            result.push_back({member.name, alias->second, member.designator});
            ++mending.renamed;
            continue;
        }
        const std::optional<std::vector<Member>> fields = droppedMembers(mending, member.code, depth);
        // One member that cannot be replaced gives up the whole structure, since a list without it
        // would have the wrong layout.
        if (!fields) return std::nullopt;
        const std::size_t open = member.name.find(elementsOpen);
        const std::string base = member.name.substr(0, open);
        // For pt(0 TO 3) the text after the opening is 3), from which stoi reads 3, so the count
        // is 4. Without a range the member counts as one element and its base is the whole name.
        const int count = open == std::string::npos ? 1 : std::stoi(member.name.substr(open + std::string(elementsOpen).size())) + 1;
        for (int index = 0; index < count; ++index) {
            const std::string number = std::to_string(index);
            // With fields x and y, a plain member pt becomes pt_x and pt_y with designators pt.x
            // and pt.y. An array pt(0 TO 1) becomes pt_0_x, pt_0_y, pt_1_x and pt_1_y, with
            // designators from pt[0].x to pt[1].y.
            const std::string prefix = open == std::string::npos ? base + fieldSeparator : base + fieldSeparator + number + fieldSeparator;
            const std::string designatorPrefix = open == std::string::npos ? member.designator + "." : member.designator + "[" + number + "].";
            for (const Member& field : *fields) {
                // If either part has no designator the result has none. The empty entry is still
                // stored, so the two lists stay equally long.
                const std::string designator = field.designator.empty() || member.designator.empty() ? "" : designatorPrefix + field.designator;
                result.push_back({prefix + field.name, field.code, designator});
            }
        }
        // Counts the member once, however many elements and fields it turned into.
        ++mending.written;
        writtenOut = true;
    }
    // Writing out can produce a name that is already there: a member a with a field b becomes a_b
    // beside an existing a_b. Renamed codes leave the names alone, so they need no such pass.
    if (writtenOut) {
        std::vector<std::string> names;
        for (const Member& member : result) names.push_back(member.name);
        makeMemberNamesUnique(names);
        for (std::size_t i = 0; i < names.size(); ++i) result[i].name = names[i];
    }
    return result;
}

// False also for a line that membersOf cannot split. A true result therefore means that membersOf
// has a list to give, which mendMembers relies on when it dereferences it.
bool namesAny(const DataLine& line, const std::map<std::string, DataLine>& types)
{
    const std::optional<std::vector<Member>> members = membersOf(line);
    return members && std::any_of(members->begin(), members->end(), [&](const Member& m) { return types.count(m.code) != 0; });
}

}  // namespace

CaseCollisions keepOnePerCaselessName(std::vector<DataLine>& lines)
{
    // The dropped lines are discarded here, since no members are mended for these entries.
    std::map<std::string, DataLine> dropped;
    return chooseSpellings(lines, dropped);
}

namespace {

// Mends the members of the lines that named a dropped type (see keepOneTypePerCaselessName).
struct LeftOutReasons {
    // The two texts differ by the cause of the drop, so that one mending routine can serve both
    // letter case and keywords.
    const char* notInPlace;
    const char* memberOfLeftOut;
};
constexpr LeftOutReasons caseReasons{notInPlaceReason, leftOutMemberReason};
constexpr LeftOutReasons keywordReasons{"a member's type is named like a keyword of the dialect and cannot be written in place",
                                        "member of a type left out for its name, a keyword of the dialect"};

// Expects the dropped lines to be gone from the list already. It first finds other names for each
// dropped type, then mends the lines, and last removes the types that could not be mended along
// with their users.
void mendMembers(std::vector<DataLine>& lines, const std::map<std::string, DataLine>& dropped, CaseCollisions& result,
                 const LeftOutReasons& reasons)
{
    Mending mending{&dropped, {}, {}, 0, 0};
    for (CaseChoice& choice : result.choices) {
        // A choice whose type was taken out of the dropped map needs no mending, and the at below
        // would throw for it.
        if (!dropped.count(choice.dropped)) continue;
        const DataLine& line = dropped.at(choice.dropped);
        std::vector<std::string> others;
        for (const DataLine& kept : lines) {
            if (sameLayout(kept, line)) others.push_back(kept.name);
        }
        // Sorting makes the pick independent of the order of the lines: emplace keeps the first
        // name that can stand as a member code, while all of the names are listed for the reader.
        std::sort(others.begin(), others.end());
        for (const std::string& other : others) {
            choice.alsoListedAs += (choice.alsoListedAs.empty() ? "" : ",") + other;
            if (usableAsMemberCode(other)) mending.keptAlias.emplace(choice.dropped, other);
        }
    }

    std::map<std::string, DataLine> leftOut;
    for (DataLine& line : lines) {
        if (!namesAny(line, dropped)) continue;
        const std::optional<std::vector<Member>> members = mended(mending, *membersOf(line), 0);
        if (!members) {
            result.typesLeftOut.emplace(line.name, reasons.notInPlace);
            // The line itself stays until the end, because erasing it here would disturb the loop
            // over the lines.
            leftOut.emplace(line.name, line);
            continue;
        }
        setMembers(line, *members);
        result.typesMended.push_back(line.name);
    }
    result.membersRenamed = mending.renamed;
    result.membersInPlace = mending.written;
    // A type that uses a type left out here goes too.
    for (std::size_t before = 0; before != leftOut.size();) {
        before = leftOut.size();
        for (const DataLine& line : lines) {
            if (!leftOut.count(line.name) && namesAny(line, leftOut)) {
                result.typesLeftOut.emplace(line.name, reasons.memberOfLeftOut);
                leftOut.emplace(line.name, line);
            }
        }
    }
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const DataLine& line) { return leftOut.count(line.name) != 0; }),
                lines.end());
}

}  // namespace

CaseCollisions keepOneTypePerCaselessName(std::vector<DataLine>& lines)
{
    std::map<std::string, DataLine> dropped;
    // The spellings have to be settled first: mending looks for other names among the lines that
    // remain.
    CaseCollisions result = chooseSpellings(lines, dropped);
    mendMembers(lines, dropped, result, caseReasons);
    return result;
}

CaseCollisions leaveOutTypesNamedAsKeywords(std::vector<DataLine>& lines, const std::function<bool(const std::string&)>& isKeyword)
{
    std::map<std::string, DataLine> dropped;
    CaseCollisions result;
    for (const DataLine& line : lines) {
        // The kept name is empty because no other spelling takes the place of this one. The result
        // of emplace makes repeated lines of one name a single choice.
        if (isKeyword(line.name) && dropped.emplace(line.name, line).second) result.choices.push_back({"", line.name, ""});
    }
    // Has to come before the built-in codes are taken out of the map, or the lines of types with
    // those names would stay in the list.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const DataLine& line) { return dropped.count(line.name) != 0; }),
                lines.end());
    // A member whose code is WORD, SHORT or SINGLE is of the dialect's own type, never of a type so named.
    for (const char* code : builtInKeywordCodes) dropped.erase(code);
    mendMembers(lines, dropped, result, keywordReasons);
    return result;
}

// This wording goes into the summary and repeats the order of tests in preferred and the three
// remedies in mendMembers, so a change there has to be made here too.
std::string caseRuleText()
{
    return "of names that differ in letter case only, each category keeps one: windows.h's own definition; else one "
           "that no newer SDK generation replaced; else the name more headers define; else the spelling with a capital "
           "where the other has a small letter (RECT over Rect). Another name that its header gives the structure left "
           "out (GDI+'s GpRect for Rect) is an entry of its own already, listed below as \"also listed as\". A type "
           "whose member named the one left out names such a name instead, else has its fields written out in place, else is left out";
}

namespace {

void printCaseChoices(std::ostream& out, const char* title, const CaseCollisions& collisions)
{
    out << title << " " << collisions.choices.size() << "\n";
    for (const CaseChoice& choice : collisions.choices) {
        // A line reads, for instance, RECT: Rect (also listed as GpRect), with the kept spelling
        // first.
        out << "  " << choice.kept << ": " << choice.dropped;
        if (!choice.alsoListedAs.empty()) out << " (also listed as " << choice.alsoListedAs << ")";
        out << "\n";
    }
}

}  // namespace

std::string caseCollisionsSummary(const CaseCollisions& apiCase, const CaseCollisions& constantCase, const CaseCollisions& typeCase)
{
    std::ostringstream out;
    out << "Letter case: " << caseRuleText() << ".\n";
    printCaseChoices(out, "Functions left out for their letter case (kept: left out):", apiCase);
    printCaseChoices(out, "Constants left out for their letter case (kept: left out):", constantCase);
    printCaseChoices(out, "Types left out for their letter case (kept: left out):", typeCase);
    out << "Types whose member named a type left out for its letter case: " << typeCase.typesMended.size() << " mended ("
            << typeCase.membersRenamed << " members as another name of the same structure, " << typeCase.membersInPlace
            << " written out in place), " << typeCase.typesLeftOut.size() << " left out";
    // The first name follows a colon and the later ones a space; with no type mended the line ends
    // after the counts.
    const char* separator = ": ";
    for (const std::string& name : typeCase.typesMended) {
        out << separator << name;
        separator = " ";
    }
    out << "\n";
    // Each type left out gets a line with its reason, which tells a member that could not be
    // written in place from one whose type was itself left out.
    for (const auto& [name, reason] : typeCase.typesLeftOut) out << "  " << name << ": " << reason << "\n";
    return out.str();
}
