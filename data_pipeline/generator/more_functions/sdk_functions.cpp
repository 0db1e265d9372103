/*
 * Picks the functions of the Windows SDK metadata that the headers leave undeclared, or declare in
 * a prototype the catalogue does not list, and turns them into catalogue lines.
 * declarationsOfUnits gathers what a header set declares, headerFunctionNames condenses the sets
 * into upper-cased names, and sdkOnlyFunctions filters the metadata against those names, settles
 * on one DLL per name and hands the rest to verifyFunctions with an import index cut down to them.
 * nameAnsiForms then brings the A/W names into line with the headers, and sdkOnlySummary reports
 * the counts. Name sets are compared through caselessName, while import symbols keep their letter
 * case.
 */
#include "data_pipeline/generator/more_functions/sdk_functions.h"

#include <sstream>

#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/more_functions/second_header_set.h"

namespace {

constexpr const char* aliasAnsi = "A";
constexpr const char* unnamedParameterPrefix = "p";
constexpr char wideSuffix = 'W';
constexpr char ansiSuffix = 'A';

// The decorated stdcall name: AmsiInitialize with 8 stack bytes gives "_AmsiInitialize@8". Another
// byte count gives another symbol, so finding the symbol confirms the stack size together with the
// name.
std::string symbolOf(const std::string& name, std::int32_t byteCount) { return "_" + name + "@" + std::to_string(byteCount); }

// A parameter the SDK names none of is named as a prototype's unnamed one, until the naming pass names it.
std::string slotText(const SdkFunction& function)
{
    std::string text;
    for (std::size_t i = 0; i < function.parameters.size(); ++i) {
        const SdkParameter& parameter = function.parameters[i];
        // The number counts parameters from 1, not slots: an unnamed third parameter is p3 even
        // where the first one takes two slots.
        const std::string name =
            isPlaceholderName(parameter.name) ? unnamedParameterPrefix + std::to_string(i + 1) : parameter.name;
        // A parameter of several slots repeats its name once per slot, told apart by the suffix. A
        // function without parameters gives an empty text.
        for (const SdkSlot& slot : parameter.slots) {
            if (!text.empty()) text += ",";
            text += name + slot.suffix + "." + slot.code;
        }
    }
    return text;
}

// The parameters as the naming pass reads them: a placeholder is no name, the type as the metadata writes it.
FunctionParameters parameterInfoOf(const SdkFunction& function)
{
    FunctionParameters parameters;
    for (const SdkParameter& parameter : function.parameters) {
        ParameterInfo info = parameterOfTypeText(parameter.typeText);
        // The p1, p2... of slotText are kept out of here, so that the naming pass can still see
        // which parameters lack a name.
        if (!isPlaceholderName(parameter.name)) info.name = parameter.name;
        for (const SdkSlot& slot : parameter.slots) info.slots.push_back({slot.suffix, slot.code});
        // Taken after the loop and before the move below, so that it agrees with the slots copied.
        info.slotCount = static_cast<int>(info.slots.size());
        parameters.push_back(std::move(info));
    }
    return parameters;
}

// Whether the import library of library exports the symbol.
bool exportedBy(const ExportIndex& exports, const std::string& symbol, const std::string& library)
{
    // The index keeps one library per symbol in bySymbol and the further ones in alsoExportedBy,
    // so both are asked before the answer is no. A symbol missing from bySymbol counts as exported
    // by nobody.
    const auto claimed = exports.bySymbol.find(symbol);
    if (claimed == exports.bySymbol.end()) return false;
    if (claimed->second.library == library) return true;
    const auto others = exports.alsoExportedBy.find(symbol);
    return others != exports.alsoExportedBy.end() && others->second.count(library);
}

// What verifyFunctions needs to know of the imports of one function: its symbols, the metadata's
// DLL as the library where that DLL's import library exports it, and every byte count of the name.
void copyImports(const ExportIndex& exports, const SdkFunction& function, ExportIndex& into, int& fromOtherLibrary)
{
    const std::string symbol = symbolOf(function.name, function.byteCount);
    const auto claimed = exports.bySymbol.find(symbol);
    if (claimed != exports.bySymbol.end()) {
        // A copy, because its library may be changed for this one function while the full index
        // stays as it is.
        ExportedFunction chosen = claimed->second;
        if (exportedBy(exports, symbol, function.library)) {
            chosen.library = function.library;
        } else {
            // The symbol exists, but not in the import library of the metadata's DLL: the library
            // that the full index names is kept and the case counted.
            ++fromOtherLibrary;
        }
        into.bySymbol[symbol] = chosen;
        const auto others = exports.alsoExportedBy.find(symbol);
        if (others != exports.alsoExportedBy.end()) into.alsoExportedBy[symbol] = others->second;
    }
    // The undecorated symbol and the byte counts are copied even where the decorated symbol was
    // not found, since a name exported with other stack bytes has its evidence here.
    const auto undecorated = exports.bySymbol.find("_" + function.name);
    if (undecorated != exports.bySymbol.end()) into.bySymbol.insert(*undecorated);
    const auto counts = exports.byteCounts.find(function.name);
    if (counts != exports.byteCounts.end()) into.byteCounts.insert(*counts);
}

// Replaces the second comma-separated field of a definition and leaves the library before it and
// the fields after it alone: "user32,A,rest" with an empty alias becomes "user32,,rest". The
// commas stay, so the later fields keep their positions.
void setAlias(DataLine& line, const std::string& alias)
{
    const std::size_t libraryEnd = line.definition.find(',');
    const std::size_t aliasEnd = line.definition.find(',', libraryEnd + 1);
    line.definition.replace(libraryEnd + 1, aliasEnd - libraryEnd - 1, alias);
}

}  // namespace

std::string aliasOfLine(const DataLine& line)
{
    // The alias is the text between the first and the second comma, so a line without one gives an
    // empty string.
    const std::size_t libraryEnd = line.definition.find(',');
    return line.definition.substr(libraryEnd + 1, line.definition.find(',', libraryEnd + 1) - libraryEnd - 1);
}

void insertListedNames(const std::vector<DataLine>& lines, std::set<std::string>& names)
{
    for (const DataLine& line : lines) {
        names.insert(caselessName(line.name));
        // With an empty alias this is the same name again, which the set drops. A line MessageBox
        // with alias "A" gives MESSAGEBOX and MESSAGEBOXA.
        names.insert(caselessName(line.name + aliasOfLine(line)));
    }
}

bool keepUnderFullName(DataLine& line, const std::set<std::string>& takenNames)
{
    // Both conditions are tested before the line is touched, so a false result leaves it
    // unchanged.
    if (aliasOfLine(line) != aliasAnsi || !takenNames.count(caselessName(line.name))) return false;
    line.name += aliasAnsi;
    // The name now carries the A itself, so the alias has to go: aliasOfLine appended to the name
    // would otherwise give MessageBoxAA.
    setAlias(line, "");
    return true;
}

void nameAnsiForms(std::vector<DataLine>& lines, const std::set<std::string>& declaredNames, AnsiForms& counts)
{
    // The names as they stand before the loop renames lines, so that an A form does not take a
    // plain name that another line already has.
    std::set<std::string> listed;
    for (const DataLine& line : lines) listed.insert(caselessName(line.name));
    for (DataLine& line : lines) {
        // Lines already under a plain name can only move to the full name. They skip the steps
        // below, which go the other way.
        if (aliasOfLine(line) == aliasAnsi) {
            if (keepUnderFullName(line, declaredNames)) ++counts.keptUnderFullName;
            continue;
        }
        // A name of one letter would leave an empty stem.
        if (line.name.size() < 2 || line.name.back() != ansiSuffix) continue;
        const std::string stem = line.name.substr(0, line.name.size() - 1);
        const std::string upperStem = caselessName(stem);
        // FooA becomes Foo with alias "A" only if FOOW is declared while FOO is neither declared
        // by a header nor listed here. Without the last two tests two different functions could
        // end up under one name.
        if (!declaredNames.count(upperStem + wideSuffix) || declaredNames.count(upperStem) || listed.count(upperStem)) continue;
        line.name = stem;
        setAlias(line, aliasAnsi);
        ++counts.underPlainName;
    }
}

FunctionCandidate metadataCandidate(const SdkFunction& function)
{
    FunctionCandidate candidate;
    candidate.name = function.name;
    candidate.parameters = slotText(function);
    candidate.parameterInfo = parameterInfoOf(function);
    candidate.byteCount = function.byteCount;
    candidate.origin = FunctionOrigin::SdkMetadata;
    candidate.slotsKnown = true;
    candidate.header = function.api;
    candidate.declaredIn = function.api;
    return candidate;
}

std::string addedPerLibraryLine(const ApiResult& apis)
{
    return std::string("  Added per library:") + (apis.functionsPerLibrary.empty() ? "" : " ") + countsText(apis.functionsPerLibrary) + "\n";
}

HeaderSetDeclarations declarationsOfUnits(const std::vector<UnitJob>& jobs)
{
    HeaderSetDeclarations set;
    for (const UnitJob& job : jobs) {
        // Inserting into the map keeps the first declaration of a name, so the order of the jobs
        // decides between units that both declare it. The macros are appended without such a
        // choice.
        set.functions.insert(job.functions.begin(), job.functions.end());
        set.functionMacros.insert(set.functionMacros.end(), job.functionMacros.begin(), job.functionMacros.end());
        set.objectMacros.insert(set.objectMacros.end(), job.macros.begin(), job.macros.end());
    }
    return set;
}

HeaderFunctionNames headerFunctionNames(const std::vector<const HeaderSetDeclarations*>& sets, const std::vector<DataLine>& listed)
{
    HeaderFunctionNames names;
    std::set<std::string> listedNames;
    // Includes the full names of A forms, so a header's MessageBoxA is not taken for unlisted when
    // the catalogue has it as MessageBox with alias "A".
    insertListedNames(listed, listedNames);
    // A declaration counts as usable when it has no reason against it, or one that the SDK's own
    // declaration can settle: the calling convention or a parse the parser recovered from.
    const auto usable = [](const FunctionCandidate& candidate) {
        return candidate.leftOutReason.empty() || candidate.leftOutReason == notStdcallReason ||
               candidate.leftOutReason == invalidDeclarationReason;
    };
    std::set<std::string> macroNames;
    std::set<std::string> unlisted;
    for (const HeaderSetDeclarations* set : sets) {
        names.declared.merge(declaredFunctionNames(set->functions, set->functionMacros, set->objectMacros));
        // Called without functions, this yields the function-like macros and the object macros
        // whose body mentions their own name. A macro that merely renames to another function is
        // not in this set.
        macroNames.merge(declaredFunctionNames({}, set->functionMacros, set->objectMacros));
        for (const auto& [name, candidate] : set->functions) {
            if (usable(candidate) && !listedNames.count(caselessName(name))) unlisted.insert(caselessName(name));
        }
    }
    // A name is unlisted only where no set lists it in another form and no set declares it unusably.
    for (const HeaderSetDeclarations* set : sets) {
        for (const auto& [name, candidate] : set->functions) {
            // Done in a second pass over the sets, after the names of each have been collected. In
            // one pass, a later set could put back a name that an earlier one had ruled out.
            if (!usable(candidate)) unlisted.erase(caselessName(name));
        }
    }
    for (const std::string& name : unlisted) {
        if (!macroNames.count(name)) names.unlistedPrototypes.insert(name);
    }
    return names;
}

// Works in three steps: choose one metadata entry per name, build candidates with an index of just
// their imports, and let verifyFunctions decide which are added. The chosen entries point into
// functions, which must outlive the call.
SdkOnlyFunctions sdkOnlyFunctions(const std::vector<SdkFunction>& functions, int unreadLines, const HeaderFunctionNames& names,
                                  const ExportIndex& exports)
{
    SdkOnlyFunctions result;
    result.functionsRead = static_cast<int>(functions.size());
    result.unreadLines = unreadLines;
    // Of one name for several DLLs, the first whose own import library proves it, else the first.
    std::map<std::string, const SdkFunction*> chosen;
    for (const SdkFunction& function : functions) {
        const std::string upperName = caselessName(function.name);
        // Any import library will do here, not just that of the metadata's DLL. The stack bytes
        // have to match, though, because the symbol contains them.
        const bool provenAsTheSdkDeclaresIt = exports.bySymbol.count(symbolOf(function.name, function.byteCount)) > 0;
        // A header's declaration wins unless it is an unlisted prototype and the import proves the
        // SDK's version. An unlisted prototype without that proof is counted as declared by
        // headers.
        if (names.declared.count(upperName) && !(names.unlistedPrototypes.count(upperName) && provenAsTheSdkDeclaresIt)) {
            ++result.declaredByHeaders;
            continue;
        }
        auto [entry, added] = chosen.emplace(function.name, &function);
        if (added) continue;
        ++result.repeated;
        const std::string symbol = symbolOf(function.name, function.byteCount);
        const SdkFunction& first = *entry->second;
        // The entry held gives way only if its own DLL does not prove it and the new one's does.
        // If Foo is listed for a.dll and then b.dll and just b's import library exports it, b.dll
        // is chosen; once a proven entry is held, later ones do not replace it.
        if (!exportedBy(exports, symbolOf(first.name, first.byteCount), first.library) && exportedBy(exports, symbol, function.library)) {
            entry->second = &function;
        }
    }
    std::map<std::string, FunctionCandidate> candidates;
    ExportIndex imports;
    for (const auto& [name, function] : chosen) {
        candidates.emplace(name, metadataCandidate(*function));
        // The library is settled per function here, because verifyFunctions receives the index and
        // not the DLL that the metadata names.
        copyImports(exports, *function, imports, result.fromOtherLibrary);
    }
    result.apis = verifyFunctions(candidates, imports);
    for (const DataLine& line : result.apis.lines) {
        // Name and alias together give the exported name, whichever of the two ways the line lists
        // an A form.
        const std::string fullName = line.name + aliasOfLine(line);
        // A declared name can get this far only as an unlisted prototype that an import proved, so
        // being declared is enough to tell that the line stands in for a header's.
        if (names.declared.count(caselessName(fullName))) result.standingIn.push_back(fullName);
    }
    // Follows the verification, because it renames finished lines: the names the candidates were
    // proven by must not change before that.
    nameAnsiForms(result.apis.lines, names.declared, result.ansiForms);
    return result;
}

std::string sdkOnlySummary(const std::optional<SdkOnlyFunctions>& functions, const std::string& whyNone)
{
    std::ostringstream out;
    // An absent result differs from an empty one: it prints the reason in one line, while a run
    // that added nothing prints the whole section with zeros.
    if (!functions) {
        out << "Functions only the Windows SDK metadata declares: none listed (" << whyNone << ")\n";
        return out.str();
    }
    const ApiResult& apis = functions->apis;
    out << "Functions only the Windows SDK metadata declares (" << functions->functionsRead
        << " x86 functions read";
    if (functions->unreadLines) out << ", " << functions->unreadLines << " lines that do not read";
    out << "): a function that no header of either set declares in any form (also as another calling convention, variadic, "
           "a macro, or the plain name of an A/W pair; letter case aside) is added when an import library exports its "
           "_Name@N with the stack bytes of the metadata's parameter types, the import library of the DLL the metadata "
           "names where that one exports it; its parameters named as the metadata names them (param0... left to the "
           "naming pass); API sets and the umbrella libraries (mincore, windowsapp, onecore) prove nothing\n";
    out << "  " << apis.lines.size() << " functions added, " << functions->fromOtherLibrary
        << " of them proven by another import library than that of the DLL the metadata names\n";
    out << addedPerLibraryLine(apis);
    out << "  " << functions->standingIn.size()
        << " of them for a header's prototype that the catalogue does not list although it is usable but for its calling "
           "convention, stack size or the parser's reading of it (its cdecl where the import is stdcall, another stack size "
           "than the import's, a declaration the parser recovered from), where the import library proves the SDK's; not "
           "for a macro's name, a variadic function, a marshalling helper or a declaration left out for another reason:";
    for (const std::string& name : functions->standingIn) out << " " << name;
    out << "\n";
    // Both A form lines are left out at zero, unlike the main counts, which are printed
    // regardless.
    if (functions->ansiForms.underPlainName) {
        out << "  " << functions->ansiForms.underPlainName << " A forms under their plain names beside a header's W form\n";
    }
    if (functions->ansiForms.keptUnderFullName) {
        out << "  " << functions->ansiForms.keptUnderFullName << " A forms under their full names: a header declares the plain name\n";
    }
    out << "  Functions of the metadata not added:\n";
    out << "    " << functions->declaredByHeaders << "  declared by a header of either set (the header's declaration decides)\n";
    if (functions->repeated) out << "    " << functions->repeated << "  the name again for another DLL\n";
    for (const auto& [reason, count] : apis.leftOut) out << "    " << count << "  " << reason << "\n";
    out << "  Stack size differs from the import library (left out): " << apis.byteCountDisagreements.size() << "\n";
    // Each entry shows the bytes the metadata gives beside those found in the import library, of
    // which there may be several.
    for (const ByteCountDisagreement& entry : apis.byteCountDisagreements) {
        out << "    " << entry.name << " (" << entry.declaredIn << "): " << entry.declaredBytes << " bytes, the import library";
        for (const std::int32_t bytes : entry.importedBytes) out << " " << bytes;
        out << "\n";
    }
    return out.str();
}
