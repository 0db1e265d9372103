/*
 * Checks catalogue entries against what a C or C++ compiler makes of the real headers. Entries
 * with the same source, GUID flag and header list share one generated unit, and the compiler's
 * error lines and assembly listing decide which of them agree. checkCatalogue builds groups and
 * command lines, then worker threads run checkGroup, which repeats runRound while entries stay
 * open and rounds remain. A failing round goes to judgeErrors, which closes an entry or changes
 * how the next unit writes it; a clean round goes to judgeCleanRound, which settles it. Each group
 * fills its own report, and the reports are added up after the workers have joined.
 */
#include "data_pipeline/check/catalogue_check.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <thread>
#include <tuple>

#include "data_pipeline/check/check_unit.h"
#include "data_pipeline/check/compiler_run.h"

namespace {

// A group needs a round for its first compile, one to try each further form of a type's name,
// one to emit the values of failed assertions and one that compiles cleanly.
constexpr int maxRounds = 8;
constexpr int hexBase = 16;
constexpr std::size_t valuesPerMember = 3;  // offset, size, __builtin_classify_type
// __builtin_classify_type's numbers: integer, char, enumeral and boolean types, and real ones.
constexpr std::uint32_t integerTypeClass = 1;
constexpr std::uint32_t booleanTypeClass = 4;
constexpr std::uint32_t floatingTypeClass = 8;
// Shift that joins the high and low words of a constant into one 64-bit value.
constexpr unsigned wordBits = 32;
// Lower bound of a negative constant that still fits 32 bits. A constant that is not negative only
// needs a zero high word, so 4294967295 fits too.
constexpr long long smallestValue = -2147483648LL;
constexpr char firstPrintable = ' ';
constexpr char lastPrintable = '~';

constexpr const char* unitStem = "unit_";
constexpr const char* reasonHeaders = "its headers do not compile with the cross compiler after windows.h";
constexpr const char* reasonNoType = "no typedef, structure or union of this name in its headers";
constexpr const char* reasonIncomplete = "its headers declare it without defining it";
constexpr const char* reasonNoWineHeaders = "an entry of Wine's headers, and no Wine include folder given";
constexpr const char* reasonNoCplusplus = "an entry of a C++ layout, and no C++ compiler given";
constexpr const char* wineHeadersFolder = "windows";
constexpr const char* wineRuntimeFolder = "msvcrt";
constexpr const char* cUnitSuffix = ".c";
constexpr const char* cplusplusUnitSuffix = ".cpp";
// judgeErrors looks for this at the very start of a message to tell a wrong value from a line the
// compiler rejects, so it has to match the compiler's own wording.
constexpr const char* assertionFailed = "static assertion failed";
constexpr const char* guidDefinitionMacro = "-DINITGUID";
// Searched for anywhere in the message, since the compiler puts the type's name and other words
// around it.
constexpr const char* incompleteTypeError = "incomplete type";

// Only Open entries go into the next unit; the other three outcomes are final.
enum class Outcome : std::uint8_t { Open, Passed, Different, Unreached };

// The unit part carries over from round to round: the form of the type's name, whether values are
// emitted and which members are left out. Each round compiles a copy of it, and the judging
// functions change the one kept here.
struct EntryProgress {
    UnitEntry unit;
    Outcome outcome = Outcome::Open;
    bool memberDifferent = false;  // a member was found different while the rest is still open
};

// The entries are pointers into the caller's CatalogueInputs, which therefore has to outlive the
// check.
struct GroupWork {
    EntrySource source = EntrySource::MinGW;
    bool guids = false;  // GUIDs, compiled with INITGUID
    std::vector<std::string> headers;
    std::vector<const CheckEntry*> entries;
    // Position in the order of the map's keys, given before the groups are sorted by size. It
    // names the unit's files and later restores the order of the reports.
    std::size_t number = 0;
};

// How the units of one header set and language are compiled; no compiler: they cannot be.
struct Compilation {
    std::string compiler;
    std::vector<std::string> arguments;
    std::filesystem::path unitFolder;
    bool cplusplus = false;
    // When set, runRound starts no compiler and closes each open entry with this reason.
    const char* unreachedReason = nullptr;
};

// Headers as a report names them, with the header set or language where it is not MinGW-w64's C.
std::string groupLabel(const GroupWork& work)
{
    const std::string headers = headerList(work.headers);
    switch (work.source) {
    case EntrySource::MinGW: return headers;
    case EntrySource::Wine: return headers + " (Wine's headers)";
    case EntrySource::Cplusplus: return headers + " (C++)";
    case EntrySource::Metadata: return headers + " (SDK metadata)";
    }
    // Reached only by a value outside the enumerators; without it such a value would run off the
    // end of the function.
    return headers;
}

// The changing state of one checkGroup call. One thread alone works on it, so nothing here is
// locked.
struct Group {
    const GroupWork* work;
    std::string headers;  // as reports name them
    std::vector<EntryProgress> entries;
    CheckReport report;

    // Records the finding and closes the entry, so no later round compiles it again.
    void different(EntryProgress& progress, const std::string& compilerValue)
    {
        report.differences.push_back({progress.unit.entry->name, headers, progress.unit.entry->catalogueText, compilerValue});
        progress.outcome = Outcome::Different;
    }
    // Leaves the entry open on purpose, so that its size and other members can still be judged.
    // The flag makes sure that a later clean round ends as Different and not as Passed.
    void memberDifferent(EntryProgress& progress, std::size_t member, const std::string& catalogueValue,
                         const std::string& compilerValue)
    {
        const CheckEntry& entry = *progress.unit.entry;
        report.differences.push_back({entry.name + "." + entry.members[member].name, headers, catalogueValue, compilerValue});
        progress.memberDifferent = true;
    }
    // Closes an entry that the compiler could not judge. One of MinGW's is counted under its
    // reason and listed; one of another source becomes a difference, such as "not proven: an entry
    // of a C++ layout, and no C++ compiler given".
    void unreached(EntryProgress& progress, const std::string& reason)
    {
        // An entry taken from another header set or language stands only where it is proven.
        if (progress.unit.entry->source != EntrySource::MinGW) {
            different(progress, "not proven: " + reason);
            return;
        }
        ++report.unreached[reason];
        report.unreachedEntries.push_back({progress.unit.entry->name, headers, reason});
        progress.outcome = Outcome::Unreached;
    }
};

// Writes a value in Basic's hexadecimal notation with capital digits: 255 gives &HFF.
std::string hexText(unsigned long long value)
{
    char buffer[32];
    // to_chars writes small letters and no terminating null, so the text is cut at the returned
    // pointer and capitalised afterwards.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, hexBase).ptr;
    std::string text(buffer, end);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "&H" + text;
}

// Shows the same 32 bits both ways, since a catalogue may state either: 4294967295 gives
// "&HFFFFFFFF (-1)".
std::string numberText(std::uint32_t bits)
{
    return hexText(bits) + " (" + std::to_string(static_cast<std::int32_t>(bits)) + ")";
}

// Bytes as the data file would quote them, with anything unprintable as \xNN.
std::string quotedText(std::string_view bytes)
{
    std::string text = "\"";
    for (const char c : bytes) {
        if (c >= firstPrintable && c <= lastPrintable) {
            text += c;
        } else {
            char escape[8];
            // The step through unsigned char keeps the escape at two digits. Where char is signed,
            // the byte E9 converted straight to unsigned would print as FFFFFFE9.
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            text += escape;
        }
    }
    return text + "\"";
}

std::string kindText(bool floating) { return floating ? ", floating-point" : ", integer"; }

std::string memberPlace(std::uint32_t offset, std::uint32_t size) { return "offset " + std::to_string(offset) + ", size " + std::to_string(size); }

// Moves from the plain name to the struct tag, then to the union tag, one step a round. An entry
// that has failed in all three forms is closed with the given reason.
void advanceTypeForm(Group& group, EntryProgress& progress, const char* reasonWhenLast)
{
    UnitEntry& unit = progress.unit;
    if (unit.form == TypeForm::Plain) unit.form = TypeForm::StructTag;
    else if (unit.form == TypeForm::StructTag) unit.form = TypeForm::UnionTag;
    else group.unreached(progress, reasonWhenLast);
}

// What a round's errors say about one entry; it stays open when another round can tell more.
void judgeErrors(Group& group, EntryProgress& progress, const std::vector<std::pair<UnitLine, std::string>>& errors)
{
    const CheckEntry& entry = *progress.unit.entry;
    UnitEntry& unit = progress.unit;
    // Returns a pointer into the errors vector, or null when no error is accepted, so callers can
    // both test for a kind of error and quote its message.
    const auto firstError = [&](auto accept) -> const std::pair<UnitLine, std::string>* {
        for (const auto& error : errors) {
            if (accept(error)) return &error;
        }
        return nullptr;
    };
    // rfind with position 0 is a test for the start of the text: it does not search further along.
    const auto isFailure = [](const std::pair<UnitLine, std::string>& error) { return error.second.rfind(assertionFailed, 0) == 0; };
    const auto* rejected = firstError([&](const auto& error) { return !isFailure(error); });

    // Nothing about a text or a GUID can be written differently in another round, so an error is
    // final. The list is never empty here, because runRound passes only entries that have at least
    // one error.
    if (entry.kind == EntryKind::Text || entry.kind == EntryKind::Guid) {
        group.different(progress, "error: " + errors.front().second);
        return;
    }
    // The order matters: a failed integer assertion explains the entry better than the errors that
    // may accompany it, and a rejected expression has no value to emit. If only the comparison of
    // the value failed, the next round emits the compiler's value for the report.
    if (entry.kind == EntryKind::Number) {
        if (firstError([&](const auto& error) { return isFailure(error) && error.first.part == LinePart::Integer; })) group.different(progress, "not an integer");
        else if (rejected) group.different(progress, "error: " + rejected->second);
        else unit.emitValues = true;
        return;
    }
    // Looked at before the size and the members, whose errors may only be consequences of a name
    // the compiler does not know.
    if (const auto* name = firstError([&](const auto& error) { return !isFailure(error) && error.first.part == LinePart::TypeName; })) {
        (void)name;
        advanceTypeForm(group, progress, reasonNoType);
        return;
    }
    // The type's name was accepted at this point, so the error concerns the type's size or, where
    // the entry has one, its array of unspecified size.
    if (const auto* sizeError = firstError([&](const auto& error) { return !isFailure(error) && error.first.part == LinePart::TypeSize; })) {
        // An array of unspecified size that the type does not have, or has not as an array.
        const bool aboutTheArray = !entry.unspecifiedArray.empty() && sizeError->second.find(incompleteTypeError) == std::string::npos;
        // A plain name that exists but has no size is declared without a definition. A tag form
        // proves less, since in C merely writing "struct X" declares an incomplete X, so after the
        // struct tag the union tag gets its turn.
        if (aboutTheArray) group.different(progress, "error: " + sizeError->second);
        else if (unit.form == TypeForm::Plain) group.unreached(progress, reasonIncomplete);
        else advanceTypeForm(group, progress, reasonNoType);
        return;
    }
    // The line that should emit the values was itself rejected, so no further round could show
    // what the compiler has.
    if (firstError([](const auto& error) { return error.first.part == LinePart::ValueData; })) {
        group.different(progress, "error: " + errors.front().second);
        return;
    }
    // Keeps the flags set in earlier rounds and adds false for the rest, so a member once left out
    // stays out.
    unit.memberLeftOut.resize(entry.members.size(), false);
    for (const auto& error : errors) {
        const bool memberLine = error.first.part == LinePart::MemberOffset || error.first.part == LinePart::MemberSize ||
                                error.first.part == LinePart::MemberKind;
        // A failed assertion says that something differs but not what the compiler has, so the
        // values are asked for in the next round.
        if (isFailure(error)) {
            unit.emitValues = true;
        } else if (memberLine && !unit.memberLeftOut[error.first.member]) {
            const MemberCheck& member = entry.members[error.first.member];
            // A member can have errors on its offset, size and kind lines. The flag set by the
            // first one stops the others from being reported, and takes the member out of the next
            // unit so that the rest can compile.
            unit.memberLeftOut[error.first.member] = true;
            group.memberDifferent(progress, error.first.member, member.designator + ": " + memberPlace(member.offset, member.size),
                                  "error: " + error.second);
        }
    }
}

// The data is three words: low half, high half and a flag for a negative value. For -1 both halves
// are FFFFFFFF and the flag is set, so the value fits and the low word is compared. For 4294967296
// the low word is 0 and the high word 1, which is reported as wider than 32 bits.
void judgeNumberValues(Group& group, EntryProgress& progress, const std::string& data)
{
    const std::uint32_t low = dataWord(data, 0);
    const std::uint32_t high = dataWord(data, 1);
    const bool negative = dataWord(data, 2) != 0;
    const unsigned long long wide = (static_cast<unsigned long long>(high) << wordBits) | low;
    // The sign flag is needed because the high word alone is ambiguous: all bits set is right for
    // a small negative number and far too large for an unsigned one.
    const bool fits = negative ? static_cast<long long>(wide) >= smallestValue : high == 0;
    if (!fits) {
        const std::string decimal = negative ? std::to_string(static_cast<long long>(wide)) : std::to_string(wide);
        group.different(progress, "wider than 32 bits: " + decimal);
    } else if (low != progress.unit.entry->bits) {
        group.different(progress, numberText(low));
    } else {
        progress.outcome = Outcome::Passed;
    }
}

void judgeTypeValues(Group& group, EntryProgress& progress, const std::string& data)
{
    const CheckEntry& entry = *progress.unit.entry;
    // Starts from what earlier rounds found, so a type whose rejected member was left out cannot
    // pass on the strength of the others.
    bool different = progress.memberDifferent;
    const std::uint32_t size = dataWord(data, 0);
    if (size != entry.size) {
        // Types with an array of unspecified size follow a size rule of their own; both values of
        // the report name it, so that the figures are read alike.
        const std::string rule = entry.unspecifiedArray.empty() ? "" : " (C's, or the end of " + entry.unspecifiedArray + "[0] where later)";
        group.report.differences.push_back(
            {entry.name, group.headers, "size " + std::to_string(entry.size) + rule, "size " + std::to_string(size) + rule});
        different = true;
    }
    // Word 0 was the size of the type; the members' values follow it, three words each.
    std::size_t word = 1;
    for (std::size_t m = 0; m < entry.members.size(); ++m) {
        const MemberCheck& member = entry.members[m];
        // The skipped members have no words in the data, so the index must not advance for them.
        // With the second of three members left out, the third is read from words 4 to 6. This has
        // to agree with the members for which unitText emits values.
        if (member.designator.empty() || (m < progress.unit.memberLeftOut.size() && progress.unit.memberLeftOut[m])) continue;
        // A catalogue member may cover only part of a C member, beginning partFrom bytes into it.
        // For a C member at offset 8 and a partFrom of 4, the place to compare is offset 12.
        const std::uint32_t offset = dataWord(data, word) + member.partFrom.value_or(0);
        const std::uint32_t memberSize = dataWord(data, word + 1);
        const std::uint32_t typeClass = dataWord(data, word + 2);
        const bool floating = typeClass == floatingTypeClass;
        // Only integer-like and floating-point classes have a kind to compare; whatever falls
        // outside them is judged by offset and size alone.
        const bool scalar = floating || (typeClass >= integerTypeClass && typeClass <= booleanTypeClass);
        word += valuesPerMember;
        // A part only has to end within the C member: 4 bytes from byte 4 fit a member of 8 bytes,
        // 8 bytes from there do not. A whole member needs exactly the same size.
        const bool sizeRight = member.partFrom ? *member.partFrom + member.size <= memberSize : memberSize == member.size;
        // The kind counts only when the catalogue states one and the C member is a scalar, so a
        // member marked Other cannot fail here.
        const bool kindRight = member.kind == NumberKind::Other || !scalar || (member.kind == NumberKind::Floating) == floating;
        if (offset == member.offset && sizeRight && kindRight) continue;
        const std::string part = member.partFrom ? "+" + std::to_string(*member.partFrom) : std::string();
        std::string cataloguePlace = memberPlace(member.offset, member.size);
        std::string compilerPlace = member.partFrom ? "offset " + std::to_string(offset) + " (the C member's size " + std::to_string(memberSize) + ")"
                                                    : memberPlace(offset, memberSize);
        // Where only the kind is wrong the offsets and sizes are equal, and without this addition
        // both sides of the report could read the same.
        if (!kindRight) {
            cataloguePlace += kindText(member.kind == NumberKind::Floating);
            compilerPlace += kindText(floating);
        }
        group.memberDifferent(progress, m, member.designator + part + ": " + cataloguePlace, member.designator + part + ": " + compilerPlace);
        different = true;
    }
    progress.outcome = different ? Outcome::Different : Outcome::Passed;
}

// Settles the entry on every path, which is why runRound needs no further round after a clean
// compile. GUIDs are found in the listing under their own names, the other data under names made
// from the entry's slot.
void judgeCleanRound(Group& group, EntryProgress& progress, const std::map<std::string, std::string>& data)
{
    const CheckEntry& entry = *progress.unit.entry;
    if (entry.kind == EntryKind::Guid) {
        const auto found = data.find(entry.name);
        const std::string compiled = found == data.end() ? std::string() : guidRegistryText(found->second);
        // The tests go from the coarsest to the finest: no definition at all, bytes that do not
        // form a GUID, then a GUID other than the catalogue's.
        if (found == data.end()) group.different(progress, "no definition in the compiler's listing");
        else if (compiled.empty()) group.different(progress, std::to_string(found->second.size()) + " bytes, no GUID");
        else if (compiled != entry.text) group.different(progress, "\"" + compiled + "\"");
        else progress.outcome = Outcome::Passed;
        return;
    }
    // Texts always have data to compare; numbers and types only after a failed assertion has asked
    // for it.
    const bool needsData = entry.kind == EntryKind::Text || progress.unit.emitValues;
    const auto found = data.find(entry.kind == EntryKind::Text ? textDataName(progress.unit.slot) : valueDataName(progress.unit.slot));
    if (needsData && found == data.end()) {
        group.different(progress, "no data in the compiler's listing");
        return;
    }
    if (entry.kind == EntryKind::Text) {
        // The terminating null is part of the comparison, so an embedded or absent null shows up
        // as a difference.
        const std::string expected = entry.text + '\0';
        // The report leaves out the last byte, normally the terminator: five bytes that end in a
        // null are shown as four characters. Empty data stays empty.
        if (found->second == expected) progress.outcome = Outcome::Passed;
        else group.different(progress, quotedText(found->second.substr(0, found->second.size() - (found->second.empty() ? 0 : 1))));
        return;
    }
    // No values were asked for, so the assertions that just compiled are the proof. Only a member
    // rejected in an earlier round still makes the entry different.
    if (!progress.unit.emitValues) {
        progress.outcome = progress.memberDifferent ? Outcome::Different : Outcome::Passed;
        return;
    }
    // Texts and GUIDs have returned above, so what is not a number here is a type.
    if (entry.kind == EntryKind::Number) judgeNumberValues(group, progress, found->second);
    else judgeTypeValues(group, progress, found->second);
}

// One round: compiles the group's open entries and judges what the compiler says; false when
// nothing is left open.
bool runRound(Group& group, const Compilation& compilation)
{
    // Maps a position in this round's unit back to the group's entry. With entry 1 of three
    // already closed it holds 0 and 2, and an error on the unit's entry 1 belongs to the group's
    // entry 2.
    std::vector<std::size_t> open;
    std::vector<UnitEntry> units;
    for (std::size_t i = 0; i < group.entries.size(); ++i) {
        if (group.entries[i].outcome != Outcome::Open) continue;
        open.push_back(i);
        units.push_back(group.entries[i].unit);
    }
    if (open.empty()) return false;

    if (compilation.unreachedReason) {
        for (const std::size_t i : open) group.unreached(group.entries[i], compilation.unreachedReason);
        return false;
    }
    const std::string stem = unitStem + std::to_string(group.work->number);
    const std::string unitFile = stem + (compilation.cplusplus ? cplusplusUnitSuffix : cUnitSuffix);
    const std::string listingFile = stem + ".s";
    const UnitText unit = unitText(group.work->headers, units, compilation.cplusplus);
    writeWholeFile(compilation.unitFolder / unitFile, unit.text);
    // A listing left by an earlier round must not be taken for the result of this one.
    std::filesystem::remove(compilation.unitFolder / listingFile);
    std::vector<std::string> arguments = compilation.arguments;
    // Both files are named without their folder, so that the file name in an error message equals
    // unitFile, which the comparison below relies on.
    arguments.insert(arguments.end(), {"-S", "-o", listingFile, unitFile});
    const CompilerRun run = runProgram(compilation.compiler, arguments, compilation.unitFolder, compilation.unitFolder / (stem + ".log"));
    ++group.report.compilerRuns;

    std::map<std::size_t, std::vector<std::pair<UnitLine, std::string>>> errorsByEntry;
    std::string headerError;
    std::string otherError;
    for (const CompilerError& error : compilerErrors(run.output)) {
        // Compiler lines count from 1 and the vector from 0, hence the range test before each
        // access with line - 1.
        const bool inUnit = error.file == unitFile && error.line >= 1 && error.line <= unit.lines.size();
        // Errors on the prelude belong to no entry and are treated below like errors inside a
        // header.
        if (inUnit && unit.lines[error.line - 1].part != LinePart::Prelude) {
            const UnitLine& line = unit.lines[error.line - 1];
            errorsByEntry[open[line.unitEntry]].emplace_back(line, error.message);
        } else if (error.line > 0 && headerError.empty()) {
            // Only the first located error is kept, since later ones are often its consequences.
            headerError = error.file + ":" + std::to_string(error.line) + ": " + error.message;
        } else if (error.line == 0 && otherError.empty()) {
            // An error without a line comes from the compiler or its driver and not from a place
            // in the source.
            otherError = error.message;
        }
    }
    // Once the headers or the compiler fail, errors on single entries prove nothing, so the whole
    // group is closed. The last condition covers a failure with no readable error, where the next
    // round would compile the same unit again.
    if (!headerError.empty() || !otherError.empty() || (run.exitCode != 0 && errorsByEntry.empty())) {
        // The headers are blamed only if there is a located error, no unlocated one and a positive
        // exit code. Anything else counts as a failed compiler and becomes a difference for each
        // open entry.
        const bool headersFail = !headerError.empty() && otherError.empty() && run.exitCode > 0;
        if (headersFail) group.report.headersNotCompiling[group.headers] = headerError;
        // Without an error to quote, the first line of the output stands in; if it has no line
        // break, all of it is taken.
        std::string failure = otherError.empty() ? run.output.substr(0, run.output.find('\n')) : otherError;
        for (const std::size_t i : open) {
            if (headersFail) group.unreached(group.entries[i], reasonHeaders);
            else group.different(group.entries[i], "the compiler failed: " + failure);
        }
        return false;
    }
    if (run.exitCode == 0) {
        const std::map<std::string, std::string> data = assemblyData(readWholeFile(compilation.unitFolder / listingFile));
        for (const std::size_t i : open) judgeCleanRound(group, group.entries[i], data);
        return false;
    }
    // Entries without an error stay open and are compiled again: a failed unit gives no listing,
    // and only a clean round can pass them.
    for (const auto& [index, errors] : errorsByEntry) judgeErrors(group, group.entries[index], errors);
    return true;
}

// Runs once, after the last round. Unreached entries count as neither checked nor different; all
// others count as checked, whatever the result.
void countChecked(Group& group)
{
    CheckReport& report = group.report;
    for (const EntryProgress& progress : group.entries) {
        // Still open means that the rounds ran out. The entry gets its difference here and is
        // counted as different below.
        if (progress.outcome == Outcome::Open) {
            group.report.differences.push_back({progress.unit.entry->name, group.headers, progress.unit.entry->catalogueText,
                                                "its unit kept failing for other reasons"});
        }
        if (progress.outcome == Outcome::Unreached) continue;
        // Counts entries and not findings: a type with a wrong size and two wrong members adds
        // three differences but only one here.
        if (progress.outcome != Outcome::Passed) ++report.entriesDifferent;
        const CheckEntry& entry = *progress.unit.entry;
        const bool proven = progress.outcome == Outcome::Passed;
        if (proven && entry.source == EntrySource::Wine) ++report.wineProven;
        if (proven && entry.source == EntrySource::Cplusplus) ++report.cplusplusProven;
        switch (entry.kind) {
        case EntryKind::Number:
            ++report.numbersChecked;
            if (entry.isEnumerator) ++report.enumeratorsChecked;
            break;
        case EntryKind::Text: ++report.textsChecked; break;
        case EntryKind::Guid: ++report.guidsChecked; break;
        case EntryKind::Type:
            ++report.typesChecked;
            if (!entry.unspecifiedArray.empty()) ++report.unspecifiedArraysChecked;
            // Members without a designator are never compared, so they are not counted either.
            report.membersChecked += static_cast<std::size_t>(std::count_if(
                entry.members.begin(), entry.members.end(), [](const MemberCheck& member) { return !member.designator.empty(); }));
            break;
        }
    }
}

// Works on its own Group and only reads its arguments, so several threads can run it at once.
// Their files do not collide, because the names contain the group's number.
CheckReport checkGroup(const GroupWork& work, const Compilation& compilation)
{
    Group group{&work, groupLabel(work), {}, {}};
    group.entries.resize(work.entries.size());
    for (std::size_t i = 0; i < work.entries.size(); ++i) {
        group.entries[i].unit.entry = work.entries[i];
        // The slot stays fixed while the unit shrinks from round to round, so the names of an
        // entry's data do not change.
        group.entries[i].unit.slot = i;
    }
    int round = 0;
    while (round < maxRounds && runRound(group, compilation)) ++round;
    countChecked(group);
    return group.report;
}

// -w keeps warnings out of the output. Without tracking of macro expansion, an error inside a
// macro is reported at the line that uses it, which ties it to an entry. Plain output leaves out
// source excerpts and colours that would get in the way of reading the messages.
constexpr const char* commonArguments[] = {"-w", "-ftrack-macro-expansion=0", "-fdiagnostics-plain-output"};

// The folders the compiler searches for <...> in the language, as it lists them.
std::vector<std::string> compilerSearchFolders(const CheckSettings& settings, const std::string& compiler, const char* language)
{
    const std::filesystem::path workFolder = std::filesystem::absolute(settings.workFolder);
    std::filesystem::create_directories(workFolder);
    const std::filesystem::path empty = workFolder / "empty_unit.h";
    writeWholeFile(empty, "");
    // With -v the preprocessor prints its search list even for an empty file; the preprocessed
    // text itself is thrown away.
    const CompilerRun run =
        runProgram(compiler, {"-x", language, "-E", "-v", "-o", "/dev/null", empty.string()}, workFolder,
                   workFolder / ("search_folders_" + std::filesystem::path(compiler).filename().string() + "_" + language + ".log"));
    std::vector<std::string> folders;
    bool listing = false;
    std::size_t start = 0;
    while (start < run.output.size()) {
        std::size_t end = run.output.find('\n', start);
        // The last line may lack a line break; it then ends where the output ends, and the loop
        // stops after it.
        if (end == std::string::npos) end = run.output.size();
        const std::string line = run.output.substr(start, end - start);
        start = end + 1;
        // Folders are the indented lines between the two markers, taken without their leading
        // space. The list for quoted includes is printed before the first marker and so is not
        // taken.
        if (line.rfind("#include <...> search starts here:", 0) == 0) listing = true;
        else if (line.rfind("End of search list.", 0) == 0) listing = false;
        else if (listing && !line.empty() && line[0] == ' ') folders.push_back(line.substr(1));
    }
    return folders;
}

// The compiler's own search folders with the MinGW-w64 headers of the settings in place of the
// folder of its own windows.h (first where none has it) and, for C++ with the settings' standard
// library folders, those before its C list in place of its own C++ folders: -nostdinc and one
// -isystem a folder, so that no header of the compiler's own set is reached, through #include_next
// neither. Nothing (its own list) where the settings name neither.
std::vector<std::string> headerSetArguments(const CheckSettings& settings, const std::string& compiler, const char* language)
{
    const bool ownLibrary = std::string(language) == "c++" && !settings.cplusplusIncludeDirs.empty();
    // An empty result leaves the compiler with its built-in list, since -nostdinc is then not
    // passed either.
    if ((settings.mingwIncludeDir.empty() && !ownLibrary) || compiler.empty()) return {};
    std::vector<std::string> folders;
    if (ownLibrary) {
        for (const std::string& folder : settings.cplusplusIncludeDirs) folders.push_back(std::filesystem::absolute(folder).string());
    }
    // Without a MinGW folder in the settings there is nothing to put in, so the replacement counts
    // as done from the start.
    bool replaced = settings.mingwIncludeDir.empty();
    const std::string mingw = replaced ? std::string() : std::filesystem::absolute(settings.mingwIncludeDir).lexically_normal().string();
    // With the settings' own C++ library the list is asked for as C, which leaves the compiler's
    // C++ folders out of it.
    for (const std::string& folder : compilerSearchFolders(settings, compiler, ownLibrary ? "c" : language)) {
        // The new folder takes the exact place of the first one that has a windows.h. The order
        // has to survive, because #include_next continues from the current folder to the ones
        // after it.
        if (!replaced && std::filesystem::is_regular_file(std::filesystem::path(folder) / "windows.h")) {
            folders.push_back(mingw);
            replaced = true;
        } else {
            folders.push_back(folder);
        }
    }
    // No folder had a windows.h, so the new one goes before the compiler's C folders but after the
    // C++ ones: with two C++ folders it is inserted at index 2.
    if (!replaced) folders.insert(folders.begin() + (ownLibrary ? settings.cplusplusIncludeDirs.size() : 0), mingw);
    std::vector<std::string> arguments = {"-nostdinc"};
    for (const std::string& folder : folders) arguments.insert(arguments.end(), {"-isystem", folder});
    return arguments;
}

std::vector<std::string> baseArguments(const CheckSettings& settings, const std::vector<UnitDefinition>& definitions,
                                       const std::filesystem::path& precompiledFolder, const std::vector<std::string>& headerSet,
                                       const char* standard = "-std=gnu11")
{
    std::vector<std::string> arguments = {standard};
    arguments.insert(arguments.end(), std::begin(commonArguments), std::end(commonArguments));
    for (const UnitDefinition& definition : definitions) arguments.push_back("-D" + definition.name + "=" + definition.value);
    // This has to be the first -I, so that its windows.h is found before the one in any other
    // folder. Folders given by -I are searched before those given by -isystem.
    if (!precompiledFolder.empty()) arguments.insert(arguments.end(), {"-I", precompiledFolder.string()});
    for (const std::string& folder : settings.includeFolders) {
        arguments.insert(arguments.end(), {"-I", std::filesystem::absolute(folder).string()});
    }
    arguments.insert(arguments.end(), headerSet.begin(), headerSet.end());
    return arguments;
}

// windows.h once for every unit: a precompiled copy in a folder searched first. A later
// #include <windows.h> from another header finds this folder's windows.h, which passes on to the
// real one (whose guard is then set).
bool precompileWindowsHeader(const CheckSettings& settings, const std::vector<UnitDefinition>& definitions,
                             const std::vector<std::string>& headerSet, const std::filesystem::path& workFolder,
                             const std::filesystem::path& precompiledFolder)
{
    std::filesystem::create_directories(precompiledFolder);
    const std::filesystem::path source = workFolder / "precompiled_windows.h";
    // This source is compiled without the precompiled folder in its search path, so its include
    // reaches the real windows.h.
    writeWholeFile(source, "#include <windows.h>\n");
    writeWholeFile(precompiledFolder / "windows.h", "#include_next <windows.h>\n");
    // The definitions and the header set are the same as for the units that use the result,
    // because GCC accepts a precompiled header only under matching macros and options.
    std::vector<std::string> arguments = baseArguments(settings, definitions, {}, headerSet);
    arguments.insert(arguments.end(), {"-x", "c-header", "-o", (precompiledFolder / "windows.h.gch").string(), source.string()});
    const CompilerRun run = runProgram(settings.compiler, arguments, workFolder, workFolder / "precompiled_windows.log");
    // A failed run must not leave a partial file behind; the caller then compiles the units
    // without this folder.
    if (run.exitCode != 0) std::filesystem::remove(precompiledFolder / "windows.h.gch");
    return run.exitCode == 0;
}

// Wine's headers with their own C runtime (stddef.h, stdarg.h ...) in place of the compiler's, as
// Wine builds with them: only the compiler's own folder besides. Its units define nothing before
// windows.h, as the generator's units of that set do not.
Compilation wineCompilation(const CheckSettings& settings, const std::filesystem::path& unitFolder)
{
    Compilation compilation{settings.compiler, {"-std=gnu11"}, unitFolder, false, nullptr};
    const std::filesystem::path wine = settings.wineIncludeDir.empty() ? std::filesystem::path()
                                                                        : std::filesystem::absolute(settings.wineIncludeDir);
    // Tests for the subfolder and not just the given path, so a wrong folder is reported as the
    // reason and does not surface as header errors.
    if (wine.empty() || !std::filesystem::is_directory(wine / wineHeadersFolder)) {
        compilation.unreachedReason = reasonNoWineHeaders;
        return compilation;
    }
    const CompilerRun run = runProgram(settings.compiler, {"-print-file-name=include"}, unitFolder, unitFolder / "wine_include.log");
    // The compiler prints one path and a line break, which must not end up in the argument.
    const std::string ownFolder = run.output.substr(0, run.output.find('\n'));
    compilation.arguments.insert(compilation.arguments.end(), std::begin(commonArguments), std::end(commonArguments));
    // After -nostdinc only these three folders are searched. The -I folders come before the
    // -isystem one wherever they stand, so a stddef.h of the Wine runtime folder wins over the
    // compiler's.
    compilation.arguments.insert(compilation.arguments.end(), {"-nostdinc", "-isystem", ownFolder, "-I", (wine / wineRuntimeFolder).string(),
                                                               "-I", (wine / wineHeadersFolder).string()});
    return compilation;
}

// Adds only what checkGroup fills in. The number of units, the metadata counts and the flags are
// set on the total by checkCatalogue.
void addReport(CheckReport& total, CheckReport&& part)
{
    total.numbersChecked += part.numbersChecked;
    total.enumeratorsChecked += part.enumeratorsChecked;
    total.textsChecked += part.textsChecked;
    total.guidsChecked += part.guidsChecked;
    total.typesChecked += part.typesChecked;
    total.unspecifiedArraysChecked += part.unspecifiedArraysChecked;
    total.membersChecked += part.membersChecked;
    total.wineProven += part.wineProven;
    total.cplusplusProven += part.cplusplusProven;
    for (const auto& [reason, count] : part.unreached) total.unreached[reason] += count;
    // A label already present keeps its first error. That can happen when the constants and the
    // GUIDs of the same headers form two groups and both fail.
    total.headersNotCompiling.merge(part.headersNotCompiling);
    for (UnreachedEntry& entry : part.unreachedEntries) total.unreachedEntries.push_back(std::move(entry));
    for (CatalogueDifference& difference : part.differences) total.differences.push_back(std::move(difference));
    total.entriesDifferent += part.entriesDifferent;
    total.compilerRuns += part.compilerRuns;
}

}  // namespace

CheckReport checkCatalogue(const CatalogueInputs& inputs, const CheckSettings& settings)
{
    CheckReport total;
    // Differences found while the inputs were read open the report, each counted as one entry.
    total.differences = inputs.differences;
    total.entriesDifferent = inputs.differences.size();
    total.originsWithoutEntry = inputs.originsWithoutEntry;
    total.metadataGuids = inputs.metadataGuids;
    total.metadataConstants = inputs.metadataConstants;
    total.typesHaveDesignators = inputs.typesHaveDesignators;

    // The header list is part of the key in its given order, so the same headers in another order
    // make a unit of their own. The map's ordering also gives each group the same number in every
    // run on the same inputs.
    std::map<std::tuple<EntrySource, bool, std::vector<std::string>>, GroupWork> groups;
    for (const CheckEntry& entry : inputs.entries) {
        const bool guid = entry.kind == EntryKind::Guid;
        GroupWork& work = groups[{entry.source, guid, entry.headers}];
        work.source = entry.source;
        work.guids = guid;
        work.headers = entry.headers;
        work.entries.push_back(&entry);
    }
    // The pointers stay valid because a map does not move its elements and nothing is added after
    // this point.
    std::vector<GroupWork*> order;
    for (auto& [headers, work] : groups) {
        work.number = order.size();
        order.push_back(&work);
    }
    // The largest units first, so that the last one to finish is a small one.
    std::stable_sort(order.begin(), order.end(), [](const GroupWork* a, const GroupWork* b) { return a->entries.size() > b->entries.size(); });
    total.units = order.size();

    // Made absolute because the compiler is started in other folders, where a relative path would
    // lead elsewhere.
    const std::filesystem::path workFolder = std::filesystem::absolute(settings.workFolder);
    Compilation compilation{settings.compiler, {}, workFolder / "units"};
    // Emptied on every run, so that no unit, listing or log of an earlier one is mixed in; nothing
    // else should be kept in this folder.
    std::filesystem::remove_all(compilation.unitFolder);
    std::filesystem::create_directories(compilation.unitFolder);
    const std::filesystem::path precompiledFolder = workFolder / "precompiled";
    std::filesystem::remove_all(precompiledFolder);
    const std::vector<std::string> headerSet = headerSetArguments(settings, settings.compiler, "c");
    // The compile is tried only if the settings ask for it. If it fails the check goes on without
    // it, only slower, and the summary says so.
    total.precompiledHeaderUsed =
        settings.precompiledHeader && precompileWindowsHeader(settings, inputs.definitions, headerSet, workFolder, precompiledFolder);
    compilation.arguments = baseArguments(settings, inputs.definitions,
                                          total.precompiledHeaderUsed ? precompiledFolder : std::filesystem::path(), headerSet);
    // The few units of the other sources need no precompiled windows.h.
    // GUIDs need INITGUID before windows.h, so theirs is not the precompiled one.
    std::map<std::pair<EntrySource, bool>, Compilation> compilations = {{{EntrySource::MinGW, false}, compilation}};
    // A further compilation is prepared only when some group needs it, which spares the compiler
    // runs that find its folders.
    const auto used = [&](EntrySource source, bool guids) {
        return std::any_of(order.begin(), order.end(), [&](const GroupWork* work) { return work->source == source && work->guids == guids; });
    };
    // Works on a copy, so the compilation for plain constants stays without the macro.
    const auto withGuids = [](Compilation guidCompilation) {
        guidCompilation.arguments.insert(guidCompilation.arguments.begin(), guidDefinitionMacro);
        return guidCompilation;
    };
    if (used(EntrySource::MinGW, true)) {
        compilations.emplace(std::pair{EntrySource::MinGW, true},
                             withGuids(Compilation{settings.compiler, baseArguments(settings, inputs.definitions, {}, headerSet),
                                                   compilation.unitFolder}));
    }
    // Both variants are made together, because finding Wine's folders is the costly part and their
    // arguments differ by one macro.
    if (used(EntrySource::Wine, false) || used(EntrySource::Wine, true)) {
        const Compilation wine = wineCompilation(settings, compilation.unitFolder);
        compilations.emplace(std::pair{EntrySource::Wine, false}, wine);
        compilations.emplace(std::pair{EntrySource::Wine, true}, withGuids(wine));
    }
    if (used(EntrySource::Cplusplus, false)) {
        Compilation cplusplus{settings.cplusplusCompiler,
                              baseArguments(settings, inputs.definitions, {},
                                            headerSetArguments(settings, settings.cplusplusCompiler, "c++"), "-std=gnu++17"),
                              compilation.unitFolder, true, nullptr};
        // The entries are still handed to their groups, where this reason turns each of them into
        // a difference instead of dropping it silently.
        if (settings.cplusplusCompiler.empty()) cplusplus.unreachedReason = reasonNoCplusplus;
        compilations.emplace(std::pair{EntrySource::Cplusplus, false}, std::move(cplusplus));
    }

    // Sized before the threads start, so each writes its own element and none moves; no lock is
    // needed.
    std::vector<CheckReport> parts(order.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic counter hands each index to exactly one thread, and a thread ends when it
        // draws one past the end. The compilations are only read here.
        for (std::size_t i = next++; i < order.size(); i = next++) parts[i] = checkGroup(*order[i], compilations.at({order[i]->source, order[i]->guids}));
    };
    std::vector<std::thread> workers;
    // The calling thread works too, so 4 jobs start 3 threads, and 0 or 1 job starts none.
    for (unsigned j = 1; j < std::max(1u, settings.jobs); ++j) workers.emplace_back(work);
    work();
    // The threads use local variables by reference, so they must end before the reports are read
    // and before this function returns.
    for (std::thread& worker : workers) worker.join();

    // Reports in the order of the headers' names, whatever order the units ran in.
    std::vector<std::size_t> byNumber(order.size());
    // Turns the sort by size around: if group 1 ran first and group 0 second, byNumber holds 1 and
    // 0, and the report of group 0 is added first.
    for (std::size_t i = 0; i < order.size(); ++i) byNumber[order[i]->number] = i;
    for (const std::size_t i : byNumber) addReport(total, std::move(parts[i]));
    return total;
}

std::string differenceLine(const CatalogueDifference& difference)
{
    return difference.name + "|" + difference.headers + "|catalogue: " + difference.catalogueValue + "|compiler: " + difference.compilerValue;
}

std::string unreachedLine(const UnreachedEntry& entry) { return entry.name + "|" + entry.headers + "|" + entry.reason; }

std::string summaryText(const CheckReport& report)
{
    std::string text;
    const auto line = [&](const std::string& label, std::size_t count) { text += label + ": " + std::to_string(count) + "\n"; };
    line("numeric constants checked", report.numbersChecked);
    line("  enumerators among them", report.enumeratorsChecked);
    line("string constants checked", report.textsChecked);
    line("GUIDs checked (the bytes of their definitions, INITGUID defined)", report.guidsChecked);
    line("GUIDs of the SDK metadata alone (not compiled)", report.metadataGuids);
    line("other constants of the SDK metadata alone (their form read, not compiled)", report.metadataConstants);
    line("types checked", report.typesChecked);
    line("  with an array of unspecified size as one element", report.unspecifiedArraysChecked);
    line(report.typesHaveDesignators ? "members checked" : "members checked (the origins give no designators: sizes only)", report.membersChecked);
    line("entries proven in units of Wine's headers", report.wineProven);
    line("entries proven in C++ units", report.cplusplusProven);
    // The total comes first and its reasons follow as indented lines, so it is summed before they
    // are written.
    std::size_t unreached = 0;
    for (const auto& [reason, count] : report.unreached) unreached += count;
    line("unreached", unreached);
    for (const auto& [reason, count] : report.unreached) text += "  " + std::to_string(count) + ": " + reason + "\n";
    for (const auto& [headers, error] : report.headersNotCompiling) text += "  headers that do not compile: " + headers + " (" + error + ")\n";
    if (report.originsWithoutEntry) line("origin lines without an entry in the data files", report.originsWithoutEntry);
    line("units", report.units);
    line("compiler runs", report.compilerRuns);
    text += std::string("precompiled windows.h: ") + (report.precompiledHeaderUsed ? "used" : "not used") + "\n";
    // Single findings here, entries on the next line; the first number can be larger, since one
    // type may differ in several members.
    line("differences", report.differences.size());
    line("entries with a difference", report.entriesDifferent);
    return text;
}
