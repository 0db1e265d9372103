#include "data_pipeline/generator/sources/wine_definitions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "data_pipeline/generator/ground/file_text.h"
#include "data_pipeline/generator/sources/wine_export_lists.h"

namespace {

namespace fs = std::filesystem;

// Wine's macros for the stdcall convention (its headers define each as __stdcall, directly or
// through another), the forms gcc spells itself, and WINAPIV, whose variadic definitions are counted.
constexpr std::string_view conventionMacros[] = {
    "WINAPI", "WINAPIV", "CALLBACK", "APIENTRY", "NTAPI", "WINGDIPAPI", "__stdcall", "_stdcall", "STDMETHODCALLTYPE",
    "STDAPICALLTYPE", "PASCAL", "APIPRIVATE", "RPC_ENTRY", "SEC_ENTRY", "__RPC_API", "__RPC_USER", "__RPC_STUB",
    "__RPC_CALLEE", "ACMAPI", "DDAPI", "IMAGEAPI", "NET_API_FUNCTION", "VFWAPI", "WMIAPI", "EXPENTRY",
    // These carry the return type too.
    "STDAPI", "WINOLEAPI", "STDMETHODIMP", "BOOLAPI",
};
// Followed by the return type in parentheses: STDAPI_(BOOL) Name(...).
constexpr std::string_view conventionMacrosWithType[] = {"STDAPI_", "WINOLEAPI_", "STDMETHODIMP_"};

// Words that make a declarator group a decoration, not the name: __attribute__((...)), DECLSPEC_ALIGN(8).
constexpr std::string_view decorationPrefixes[] = {"__attribute__", "__declspec", "DECLSPEC_", "__ASM_"};

// Words after which the last identifier of a parameter is still its type: a parameter needs
// another type word before its name.
constexpr std::string_view qualifierWords[] = {"const", "volatile", "restrict", "__restrict", "struct", "union", "enum",
                                               "register", "GDIPCONST", "CONST"};
constexpr std::string_view annotationWords[] = {"IN", "OUT", "OPTIONAL"};
constexpr std::string_view builtinTypeWords[] = {"void",   "char",     "short",   "int",     "long",    "float",
                                                 "double", "signed",   "unsigned", "_Bool",  "__int64", "__int32",
                                                 "__int16", "__int8",  "const",   "volatile", "restrict", "__restrict"};

constexpr const char* sourceFolder = "dlls";
constexpr const char* testFolder = "tests";
constexpr const char* sourceExtension = ".c";
constexpr std::string_view otherMachineSuffixes[] = {"_arm", "_arm64", "_arm64ec", "_x86_64", "_aarch64"};

template <std::size_t N>
bool isOneOf(std::string_view word, const std::string_view (&words)[N])
{
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

enum class TokenKind { Identifier, Number, Punctuator, Literal };

struct Token {
    TokenKind kind;
    std::string_view text;
};

bool isIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$'; }
bool isIdentifierChar(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHorizontalSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r'; }

// A literal #if condition: 0 rules its branch out, another number rules it in; anything else may
// be either, so every branch is read (an __i386__ definition and its twin for other machines).
enum class Condition { False, True, Unknown };

Condition literalCondition(std::string_view condition)
{
    while (!condition.empty() && isHorizontalSpace(condition.front())) condition.remove_prefix(1);
    while (!condition.empty() && isHorizontalSpace(condition.back())) condition.remove_suffix(1);
    if (condition.empty() || !std::all_of(condition.begin(), condition.end(), isDigit)) return Condition::Unknown;
    return condition.find_first_not_of('0') == std::string_view::npos ? Condition::False : Condition::True;
}

// One #if group: whether its current branch is read, and whether an earlier branch was certainly taken.
struct ConditionalGroup {
    bool branchRead = true;
    bool taken = false;
};

// Where the tokenizer is in a file, and the #if groups open there.
struct Scanner {
    std::string_view text;
    std::size_t at = 0;
    std::vector<ConditionalGroup> groups;
};

constexpr std::size_t averageTokenBytes = 5;

char peek(const Scanner& s, std::size_t ahead) { return s.at + ahead < s.text.size() ? s.text[s.at + ahead] : '\0'; }

bool continuesLine(const Scanner& s) { return s.text[s.at] == '\\' && (peek(s, 1) == '\n' || peek(s, 1) == '\r'); }

bool reading(const Scanner& s)
{
    return std::all_of(s.groups.begin(), s.groups.end(), [](const ConditionalGroup& group) { return group.branchRead; });
}

void skipBlockComment(Scanner& s)
{
    const std::size_t end = s.text.find("*/", s.at + 2);
    s.at = end == std::string_view::npos ? s.text.size() : end + 2;
}

void skipLineComment(Scanner& s)
{
    while (s.at < s.text.size() && s.text[s.at] != '\n') s.at += continuesLine(s) ? 2 : 1;
}

void skipNumber(Scanner& s)
{
    while (s.at < s.text.size()) {
        const char c = s.text[s.at];
        const char before = s.text[s.at - 1];
        const bool exponentSign = (c == '+' || c == '-') && (before == 'e' || before == 'E' || before == 'p' || before == 'P');
        if (!exponentSign && !isIdentifierChar(c) && c != '.') break;
        ++s.at;
    }
}

// Up to the closing quote; a literal never spans a line, so a stray apostrophe in a branch that
// is not read ends with its line.
void skipLiteral(Scanner& s, char quote)
{
    ++s.at;
    while (s.at < s.text.size() && s.text[s.at] != quote && s.text[s.at] != '\n') s.at += s.text[s.at] == '\\' ? 2 : 1;
    if (s.at < s.text.size() && s.text[s.at] == quote) ++s.at;
}

// A preprocessor line, continued lines and comments included; only the conditionals count.
void readDirective(Scanner& s)
{
    ++s.at;
    std::string line;
    while (s.at < s.text.size() && s.text[s.at] != '\n') {
        const char c = s.text[s.at];
        if (continuesLine(s)) {
            s.at += peek(s, 1) == '\r' && peek(s, 2) == '\n' ? 3 : 2;
            line += ' ';
        } else if (c == '/' && peek(s, 1) == '*') {
            skipBlockComment(s);
            line += ' ';
        } else if (c == '/' && peek(s, 1) == '/') {
            skipLineComment(s);
        } else if (c == '"' || c == '\'') {
            const std::size_t start = s.at;
            skipLiteral(s, c);
            line.append(s.text.substr(start, s.at - start));
        } else {
            line += c;
            ++s.at;
        }
    }
    std::size_t nameStart = 0;
    while (nameStart < line.size() && isHorizontalSpace(line[nameStart])) ++nameStart;
    std::size_t nameEnd = nameStart;
    while (nameEnd < line.size() && isIdentifierChar(line[nameEnd])) ++nameEnd;
    const std::string_view name = std::string_view(line).substr(nameStart, nameEnd - nameStart);
    const std::string_view condition = std::string_view(line).substr(nameEnd);
    if (name == "if" || name == "ifdef" || name == "ifndef") {
        const Condition value = name == "if" ? literalCondition(condition) : Condition::Unknown;
        s.groups.push_back({value != Condition::False, value == Condition::True});
    } else if (name == "elif" && !s.groups.empty()) {
        ConditionalGroup& group = s.groups.back();
        const Condition value = group.taken ? Condition::False : literalCondition(condition);
        group.branchRead = value != Condition::False;
        group.taken = group.taken || value == Condition::True;
    } else if (name == "else" && !s.groups.empty()) {
        s.groups.back().branchRead = !s.groups.back().taken;
    } else if (name == "endif" && !s.groups.empty()) {
        s.groups.pop_back();
    }
}

// The tokens of a C file outside comments, literals (one Literal token each), preprocessor lines
// and the branches of #if that a literal 0 rules out.
std::vector<Token> tokensOf(std::string_view source)
{
    Scanner s{source, 0, {}};
    std::vector<Token> tokens;
    tokens.reserve(source.size() / averageTokenBytes);
    bool lineStart = true;
    while (s.at < s.text.size()) {
        const char c = s.text[s.at];
        if (c == '\n') {
            lineStart = true;
            ++s.at;
        } else if (isHorizontalSpace(c)) {
            ++s.at;
        } else if (continuesLine(s)) {
            s.at += 2;
        } else if (c == '/' && peek(s, 1) == '*') {
            skipBlockComment(s);
        } else if (c == '/' && peek(s, 1) == '/') {
            skipLineComment(s);
        } else if (c == '#' && lineStart) {
            readDirective(s);
        } else {
            lineStart = false;
            const std::size_t start = s.at;
            TokenKind kind = TokenKind::Punctuator;
            if (isIdentifierStart(c)) {
                kind = TokenKind::Identifier;
                while (s.at < s.text.size() && isIdentifierChar(s.text[s.at])) ++s.at;
            } else if (isDigit(c) || (c == '.' && isDigit(peek(s, 1)))) {
                kind = TokenKind::Number;
                skipNumber(s);
            } else if (c == '"' || c == '\'') {
                kind = TokenKind::Literal;
                skipLiteral(s, c);
            } else if (c == '.' && peek(s, 1) == '.' && peek(s, 2) == '.') {
                s.at += 3;
            } else {
                ++s.at;
            }
            if (reading(s)) tokens.push_back({kind, s.text.substr(start, s.at - start)});
        }
    }
    return tokens;
}

bool isPunctuator(const Token& token, char c)
{
    return token.kind == TokenKind::Punctuator && token.text.size() == 1 && token.text[0] == c;
}

// The index just past the group that opens at `open` ('(' or '['), or npos where a ';', '{' or '}'
// comes first or the file ends: no parameter list or declarator holds one.
std::size_t pastGroup(const std::vector<Token>& tokens, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind != TokenKind::Punctuator || token.text.size() != 1) continue;
        switch (token.text[0]) {
        case '(':
        case '[': ++depth; break;
        case ')':
        case ']':
            if (--depth == 0) return i + 1;
            break;
        case ';':
        case '{':
        case '}': return std::string_view::npos;
        default: break;
        }
    }
    return std::string_view::npos;
}

bool isDecoration(std::string_view word)
{
    return std::any_of(std::begin(decorationPrefixes), std::end(decorationPrefixes),
                       [&](std::string_view prefix) { return startsWith(word, prefix); });
}

// The type text of a parameter's tokens but one: single spaces, none inside "**", after '(' or
// '[', or before ')', ']', ',' and '['.
std::string typeTextOf(const std::vector<Token>& tokens, std::size_t begin, std::size_t end, std::size_t without)
{
    std::string text;
    std::string_view previous;
    for (std::size_t i = begin; i < end; ++i) {
        if (i == without) continue;
        const std::string_view current = tokens[i].text;
        const bool joined = previous.empty() || previous == "(" || previous == "[" || current == ")" || current == "]" ||
                            current == "," || current == "[" || (previous == "*" && current == "*") ||
                            (previous == ")" && current == "(");
        if (!joined) text += ' ';
        text.append(current);
        previous = current;
    }
    return text;
}

// A parameter's tokens without the words that Wine's windef.h defines as nothing (IN PVOID
// Environment OPTIONAL).
std::vector<Token> withoutAnnotations(const std::vector<Token>& tokens, std::size_t begin, std::size_t end)
{
    std::vector<Token> kept;
    for (std::size_t i = begin; i < end; ++i) {
        if (tokens[i].kind != TokenKind::Identifier || !isOneOf(tokens[i].text, annotationWords)) kept.push_back(tokens[i]);
    }
    return kept;
}

// One parameter from its tokens: its name (the identifier a function pointer's declarator group
// holds, else the last identifier before any array brackets, where a type word comes before it)
// and its type as written without the name.
SourceParameter parameterOf(const std::vector<Token>& tokens)
{
    constexpr std::size_t none = std::string_view::npos;
    std::size_t nameAt = none;
    bool declaratorGroup = false;
    for (std::size_t i = 0; i < tokens.size() && !declaratorGroup; ++i) {
        if (!isPunctuator(tokens[i], '(')) continue;
        const std::size_t close = pastGroup(tokens, i);
        if (close == none) break;
        const bool decoration = i > 0 && tokens[i - 1].kind == TokenKind::Identifier && isDecoration(tokens[i - 1].text);
        declaratorGroup = !decoration && std::any_of(tokens.begin() + i, tokens.begin() + close, [](const Token& t) {
            return isPunctuator(t, '*');
        });
        for (std::size_t j = close - 1; declaratorGroup && j > i; --j) {
            if (tokens[j].kind == TokenKind::Identifier && !isOneOf(tokens[j].text, conventionMacros) &&
                !isOneOf(tokens[j].text, qualifierWords)) {
                nameAt = j;
                break;
            }
        }
        i = close - 1;
    }
    if (!declaratorGroup) {
        std::size_t last = tokens.size();
        while (last > 0 && isPunctuator(tokens[last - 1], ']')) {
            // Back over one [...] group.
            int depth = 0;
            while (last > 0) {
                --last;
                if (isPunctuator(tokens[last], ']')) ++depth;
                else if (isPunctuator(tokens[last], '[') && --depth == 0) break;
            }
        }
        if (last > 0 && tokens[last - 1].kind == TokenKind::Identifier && !isOneOf(tokens[last - 1].text, builtinTypeWords)) {
            const bool typeBefore = std::any_of(tokens.begin(), tokens.begin() + (last - 1), [](const Token& t) {
                return t.kind != TokenKind::Identifier || !isOneOf(t.text, qualifierWords);
            });
            const bool tagBefore = last > 1 && (tokens[last - 2].text == "struct" || tokens[last - 2].text == "union" ||
                                                tokens[last - 2].text == "enum");
            if (typeBefore && !tagBefore) nameAt = last - 1;
        }
    }
    SourceParameter parameter;
    if (nameAt != none) parameter.name = std::string(tokens[nameAt].text);
    parameter.typeText = typeTextOf(tokens, 0, tokens.size(), nameAt);
    return parameter;
}

// Whether the declaration whose calling convention stands at `convention` is file-local: a static
// among the words before it, back to the end of the previous declaration or statement.
bool isFileLocal(const std::vector<Token>& tokens, std::size_t convention)
{
    for (std::size_t i = convention; i-- > 0;) {
        const Token& token = tokens[i];
        if (token.kind == TokenKind::Punctuator &&
            (isPunctuator(token, ';') || isPunctuator(token, '{') || isPunctuator(token, '}') || isPunctuator(token, ')'))) {
            return false;
        }
        if (token.text == "static") return true;
    }
    return false;
}

// Past __attribute__((...)) and words such as DECLSPEC_HIDDEN after a parameter list.
std::size_t pastTrailingDecorations(const std::vector<Token>& tokens, std::size_t at)
{
    while (at < tokens.size() && tokens[at].kind == TokenKind::Identifier) {
        if (at + 1 < tokens.size() && isPunctuator(tokens[at + 1], '(')) {
            const std::size_t past = pastGroup(tokens, at + 1);
            if (past == std::string_view::npos) return at;
            at = past;
        } else {
            ++at;
        }
    }
    return at;
}

bool isIdentifier(std::string_view word)
{
    return !word.empty() && isIdentifierStart(word.front()) && std::all_of(word.begin(), word.end(), isIdentifierChar);
}

}  // namespace

std::vector<ExportAlias> exportAliases(std::string_view exportList)
{
    std::vector<ExportAlias> aliases;
    for (const ExportListEntry& entry : parseExportList(exportList)) {
        if (entry.convention != stdcallConvention || entry.byOrdinalOnly || entry.forOtherMachines) continue;
        std::string_view target = entry.implementation;
        ExportAlias alias;
        const std::size_t dot = target.find('.');
        if (dot != std::string_view::npos) {
            for (const char c : target.substr(0, dot)) alias.targetLibrary += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            target.remove_prefix(dot + 1);
        }
        if (!isIdentifier(entry.name) || !isIdentifier(target) || (target == entry.name && alias.targetLibrary.empty())) continue;
        alias.exportName = entry.name;
        alias.target = std::string(target);
        alias.argumentCount = entry.arguments.size();
        aliases.push_back(std::move(alias));
    }
    return aliases;
}

SourceScan scanDefinitions(std::string_view source)
{
    SourceScan scan;
    const std::vector<Token> tokens = tokensOf(source);
    constexpr std::size_t none = std::string_view::npos;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Identifier) continue;
        std::size_t at = i + 1;
        if (isOneOf(tokens[i].text, conventionMacrosWithType)) {
            if (at >= tokens.size() || !isPunctuator(tokens[at], '(')) continue;
            at = pastGroup(tokens, at);
            if (at == none) continue;
        } else if (!isOneOf(tokens[i].text, conventionMacros)) {
            continue;
        }
        // Decorations before the name (DECLSPEC_HOTPATCH, __attribute__((...))); the name is the
        // identifier that '(' follows.
        std::size_t nameAt = none;
        while (at + 1 < tokens.size() && tokens[at].kind == TokenKind::Identifier) {
            if (isPunctuator(tokens[at + 1], '(')) {
                if (!isDecoration(tokens[at].text)) {
                    nameAt = at;
                    break;
                }
                at = pastGroup(tokens, at + 1);
                if (at == none) break;
            } else {
                ++at;
            }
        }
        if (nameAt == none) continue;
        const std::size_t open = nameAt + 1;
        const std::size_t close = pastGroup(tokens, open);
        if (close == none) continue;
        const std::size_t after = pastTrailingDecorations(tokens, close);
        i = close - 1;
        if (after >= tokens.size()) continue;
        if (isPunctuator(tokens[after], ';') || isPunctuator(tokens[after], ',')) {
            ++scan.prototypes;
            continue;
        }
        if (!isPunctuator(tokens[after], '{')) continue;
        if (isFileLocal(tokens, i)) {
            ++scan.fileLocal;
            continue;
        }
        DefinitionInSource definition;
        definition.name = std::string(tokens[nameAt].text);
        bool variadic = false;
        const std::size_t listEnd = close - 1;
        const bool voidList = listEnd == open + 2 && (tokens[open + 1].text == "void" || tokens[open + 1].text == "VOID");
        for (std::size_t begin = open + 1; begin < listEnd && !voidList;) {
            std::size_t end = begin;
            int depth = 0;
            for (; end < listEnd; ++end) {
                const Token& token = tokens[end];
                if (isPunctuator(token, '(') || isPunctuator(token, '[')) ++depth;
                else if (isPunctuator(token, ')') || isPunctuator(token, ']')) --depth;
                else if (depth == 0 && isPunctuator(token, ',')) break;
            }
            if (end == begin + 1 && tokens[begin].text == "...") variadic = true;
            else if (end > begin) definition.parameters.push_back(parameterOf(withoutAnnotations(tokens, begin, end)));
            begin = end + 1;
        }
        if (variadic) {
            ++scan.variadic;
            continue;
        }
        for (const SourceParameter& parameter : definition.parameters) {
            if (parameter.name.empty()) ++scan.unnamedParameters;
        }
        scan.definitions.push_back(std::move(definition));
    }
    return scan;
}

std::string libraryOfSourceFile(const std::string& relativePath)
{
    const std::string prefix = std::string(sourceFolder) + "/";
    if (!startsWith(relativePath, prefix)) return "";
    const std::size_t end = relativePath.find('/', prefix.size());
    if (end == std::string::npos) return "";
    return relativePath.substr(prefix.size(), end - prefix.size());
}

namespace {

// Wine names a file of code for one machine after it: signal_arm64.c, signal_x86_64.c.
bool isForOtherMachines(const std::string& file)
{
    const std::string stem = fs::path(file).stem().string();
    return std::any_of(std::begin(otherMachineSuffixes), std::end(otherMachineSuffixes), [&](std::string_view suffix) {
        return stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

// The exports of each DLL's export list that take the parameters of the function they name; added after
// every C file is read, so an alias never names another alias.
void addExportAliases(const fs::path& root, const std::vector<std::string>& exportLists, SourceDefinitions& definitions,
                    WineDefinitionsReport& report)
{
    std::vector<std::pair<std::string, SourceDefinition>> added;
    std::set<std::pair<std::string, std::string>> aliased;  // export name and library
    for (const std::string& exportList : exportLists) {
        const std::string library = libraryOfSourceFile(exportList);
        if (library.empty()) continue;
        ++report.exportListsRead;
        for (const ExportAlias& alias : exportAliases(fileText(root / exportList))) {
            const auto own = definitions.find(alias.exportName);
            if ((own != definitions.end() &&
                 std::any_of(own->second.begin(), own->second.end(), [&](const SourceDefinition& d) { return d.library == library; })) ||
                !aliased.insert({alias.exportName, library}).second) {
                continue;
            }
            const auto target = definitions.find(alias.target);
            if (target == definitions.end()) {
                ++report.aliasesWithoutDefinition;
                continue;
            }
            const std::string& targetLibrary = alias.targetLibrary.empty() ? library : alias.targetLibrary;
            const std::vector<SourceDefinition>& candidates = target->second;
            // Of several in that DLL (twins for other machines), the first with the export list's count.
            auto inTargetLibrary = std::find_if(candidates.begin(), candidates.end(), [&](const SourceDefinition& d) {
                return d.library == targetLibrary && d.parameters.size() == alias.argumentCount;
            });
            if (inTargetLibrary == candidates.end()) {
                inTargetLibrary = std::find_if(candidates.begin(), candidates.end(),
                                               [&](const SourceDefinition& d) { return d.library == targetLibrary; });
            }
            const SourceDefinition& chosen = inTargetLibrary != candidates.end() ? *inTargetLibrary : candidates.front();
            if (chosen.parameters.size() != alias.argumentCount) {
                ++report.aliasesOfAnotherCount;
                continue;
            }
            added.push_back({alias.exportName, {library, chosen.file, chosen.parameters}});
        }
    }
    for (auto& [name, definition] : added) definitions[name].push_back(std::move(definition));
    report.aliasesAdded = static_cast<int>(added.size());
}

}  // namespace

SourceDefinitions readWineDefinitions(const std::string& sourceDir, WineDefinitionsReport& report)
{
    const auto started = std::chrono::steady_clock::now();
    report = WineDefinitionsReport();
    report.folder = sourceDir;
    SourceDefinitions definitions;
    const fs::path root(sourceDir);
    std::error_code error;
    if (sourceDir.empty() || !fs::is_directory(root / sourceFolder, error)) return definitions;
    report.read = true;

    std::vector<std::string> files;
    std::vector<std::string> exportLists;
    for (auto entry = fs::recursive_directory_iterator(root / sourceFolder, error); !error && entry != fs::recursive_directory_iterator();
         entry.increment(error)) {
        if (entry->is_directory() && entry->path().filename() == testFolder) {
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file() && entry->path().extension() == sourceExtension) {
            files.push_back(fs::relative(entry->path(), root).generic_string());
        } else if (entry->is_regular_file() && isExportListFile(entry->path())) {
            exportLists.push_back(fs::relative(entry->path(), root).generic_string());
        }
    }
    // By path, the files for other machines than 32-bit x86 last, so that a twin for x86 comes first.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return std::make_pair(isForOtherMachines(a), a) < std::make_pair(isForOtherMachines(b), b);
    });
    std::sort(exportLists.begin(), exportLists.end());

    for (const std::string& file : files) {
        const std::string content = fileText(root / file);
        ++report.filesRead;
        report.bytesRead += static_cast<long long>(content.size());
        SourceScan scan = scanDefinitions(content);
        report.prototypes += scan.prototypes;
        report.fileLocal += scan.fileLocal;
        report.variadic += scan.variadic;
        report.unnamedParameters += scan.unnamedParameters;
        const std::string library = libraryOfSourceFile(file);
        for (DefinitionInSource& found : scan.definitions) {
            ++report.definitions;
            ++report.definitionsPerLibrary[library];
            report.parameters += static_cast<int>(found.parameters.size());
            definitions[found.name].push_back({library, file, std::move(found.parameters)});
        }
    }
    addExportAliases(root, exportLists, definitions, report);
    report.functionNames = static_cast<int>(definitions.size());
    for (const auto& [name, found] : definitions) {
        if (std::any_of(found.begin(), found.end(), [&](const SourceDefinition& d) { return d.library != found.front().library; })) {
            ++report.namesInSeveralLibraries;
        }
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return definitions;
}

std::string wineDefinitionsSummary(const WineDefinitionsReport& report, const std::string& folderGiven)
{
    std::ostringstream out;
    if (!report.read) {
        out << "Wine's definitions: none: " << (folderGiven.empty() ? std::string("no Wine source folder given") : std::string("its folder has no dlls/"))
            << "\n";
        return out.str();
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", report.seconds);
    out << "Wine's definitions (dlls/ of Wine's source, tests/ left out): " << report.filesRead << " C files ("
        << report.bytesRead / (1024 * 1024) << " MB) and " << report.exportListsRead << " export lists in " << seconds << " s: "
        << report.functionNames << " function names (" << report.namesInSeveralLibraries << " defined in more than one DLL), "
        << report.definitions << " definitions in the C files with " << report.parameters << " parameters, "
        << report.unnamedParameters << " of them unnamed\n";
    out << "  A definition is a stdcall function (WINAPI, CALLBACK, NTAPI, STDMETHODCALLTYPE, STDAPI and their kind) whose "
           "parameter list a body follows, its library the folder under dlls/; every #if branch is read but those a "
           "literal 0 rules out. Not definitions: "
        << report.prototypes << " prototypes, " << report.fileLocal << " static, " << report.variadic << " variadic\n";
    out << "  Exports of the export lists that name the function implementing them (in the DLL, "
           "one it imports, or a forward to another DLL) and that no C file of their DLL's folder defines: "
        << report.aliasesAdded << " definitions added with that function's parameters; " << report.aliasesWithoutDefinition
        << " name a function without a definition, " << report.aliasesOfAnotherCount
        << " one whose parameters are not the export list's arguments\n";
    std::vector<std::pair<std::string, int>> libraries(report.definitionsPerLibrary.begin(), report.definitionsPerLibrary.end());
    std::stable_sort(libraries.begin(), libraries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    constexpr std::size_t librariesPerLine = 10;
    out << "  Definitions in the C files by DLL folder (" << libraries.size() << "):";
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        out << (i % librariesPerLine == 0 ? "\n    " : ", ") << libraries[i].first << " " << libraries[i].second;
    }
    out << "\n";
    return out.str();
}
