/*
 * Turns the text of export lists into entries and gathers those of a source tree by DLL folder.
 * readWineExportLists finds the files, sorts their paths and hands each text to parseExportList,
 * which walks it line by line with nextWord as its cursor. The -arch= flag of a line is judged by
 * archLeavesOutX86 and kept as a mark on the entry, so callers filter for themselves.
 * argumentBytes works on the argument words that the parser stored.
 */
#include "data_pipeline/generator/sources/wine_export_lists.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data_pipeline/generator/ground/file_text.h"

// The header declares it extern; without that declaration in view, a const at namespace scope
// would be local to this file.
const char* const stdcallConvention = "stdcall";

namespace {

namespace fs = std::filesystem;

constexpr const char* sourceFolder = "dlls";
// The extension Wine's build gives its export list files.
constexpr char exportListExtension[] = {'.', 's', 'p', 'e', 'c', '\0'};
constexpr char commentStart = '#';
// The names an export list's -arch flag gives 32-bit x86 by; a '!' before one leaves it out.
constexpr std::string_view x86ArchNames[] = {"i386", "win32"};
constexpr std::string_view archFlag = "-arch=";
constexpr std::string_view privateFlag = "-private";
constexpr std::string_view ordinalOnlyFlag = "-noname";

struct ArgumentSize {
    std::string_view type;
    int bytes;
};
constexpr ArgumentSize argumentSizes[] = {{"long", 4}, {"ptr", 4}, {"str", 4}, {"wstr", 4}, {"float", 4}, {"int64", 8}, {"double", 8}};

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Skips blanks from at, returns the word there and leaves at just behind it, so repeated calls
// walk the line. An empty result means the line has ended. '\r' counts as a blank, so CRLF text
// leaves none on the last word.
std::string_view nextWord(std::string_view line, std::size_t& at)
{
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
    return line.substr(start, at - start);
}

// Whether an -arch= flag keeps the export out of 32-bit x86's DLL: -arch=win64, -arch=!i386.
bool archLeavesOutX86(std::string_view flag)
{
    // The caller has checked the prefix; substr would throw on a flag shorter than it.
    std::string_view list = flag.substr(archFlag.size());
    bool named = false;
    bool negated = false;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view arch = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const bool excluded = !arch.empty() && arch.front() == '!';
        if (excluded) arch.remove_prefix(1);
        // Another machine's name sets neither mark; the test after the loop deals with lists made
        // of such names alone.
        if (std::find(std::begin(x86ArchNames), std::end(x86ArchNames), arch) == std::end(x86ArchNames)) continue;
        if (excluded) negated = true;
        else named = true;
    }
    // "-arch=win64" names others without a '!', so x86 is out; "-arch=!win64" leaves out another
    // machine, so x86 stays; "-arch=arm,i386" names x86, so it stays.
    const bool onlyOthersNamed = !named && flag.find('!') == std::string_view::npos;
    return negated || onlyOthersNamed;
}

}  // namespace

std::vector<ExportListEntry> parseExportList(std::string_view exportList)
{
    std::vector<ExportListEntry> entries;
    // A last line without '\n' ends at the text's size; lineStart then lies past it and the loop
    // stops.
    for (std::size_t lineStart = 0; lineStart < exportList.size();) {
        std::size_t lineEnd = exportList.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = exportList.size();
        std::string_view line = exportList.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // Without a '#', find gives npos and substr keeps the whole line. Cutting first keeps
        // parentheses inside a comment from passing for an argument list.
        line = line.substr(0, line.find(commentStart));
        std::size_t at = 0;
        nextWord(line, at);  // the ordinal, or @
        ExportListEntry entry;
        entry.convention = std::string(nextWord(line, at));
        // Stays one word behind at: when the loop has read the first word that is no flag,
        // nameStart still lies before it. That word may be "AmsiInitialize(wstr", so the name is
        // cut out again from this position.
        std::size_t nameStart = at;
        for (std::string_view word = nextWord(line, at); startsWith(word, "-"); word = nextWord(line, at)) {
            if (word == privateFlag) entry.isPrivate = true;
            else if (word == ordinalOnlyFlag) entry.byOrdinalOnly = true;
            else if (startsWith(word, archFlag) && archLeavesOutX86(word)) entry.forOtherMachines = true;
            nameStart = at;
        }
        const std::size_t open = line.find('(', nameStart);
        const std::size_t close = line.find(')', nameStart);
        // Blank lines, comments and exports without an argument list end here and give no entry.
        if (entry.convention.empty() || open == std::string_view::npos || close == std::string_view::npos || close < open) continue;
        std::size_t nameAt = nameStart;
        entry.name = std::string(nextWord(line.substr(0, open), nameAt));
        std::size_t argumentAt = open + 1;
        // Cutting the line at ')' keeps its offsets, so argumentAt stays valid; "()" gives an
        // empty word at once and so no arguments.
        for (std::string_view argument = nextWord(line.substr(0, close), argumentAt); !argument.empty();
             argument = nextWord(line.substr(0, close), argumentAt)) {
            entry.arguments.emplace_back(argument);
        }
        std::size_t implementationAt = close + 1;
        entry.implementation = std::string(nextWord(line, implementationAt));
        entries.push_back(std::move(entry));
    }
    return entries;
}

int argumentBytes(const std::vector<std::string>& arguments)
{
    int bytes = 0;
    for (const std::string& argument : arguments) {
        const auto size = std::find_if(std::begin(argumentSizes), std::end(argumentSizes),
                                       [&](const ArgumentSize& known) { return known.type == argument; });
        // One unknown type makes the whole sum unknown, not a smaller number: {"long", "int64"}
        // gives 12, {"long", "int128"} gives -1. No arguments give 0.
        if (size == std::end(argumentSizes)) return -1;
        bytes += size->bytes;
    }
    return bytes;
}

bool isExportListFile(const std::filesystem::path& file) { return file.extension() == exportListExtension; }

std::string exportListFileName(const std::string& library) { return library + exportListExtension; }

WineExportLists readWineExportLists(const std::string& sourceDir)
{
    WineExportLists lists;
    const fs::path root = fs::path(sourceDir) / sourceFolder;
    std::error_code error;
    // An empty sourceDir would otherwise mean a dlls folder in the current directory.
    if (sourceDir.empty() || !fs::is_directory(root, error)) return lists;
    lists.read = true;
    std::vector<fs::path> files;
    // A failed increment sets error and ends the walk; the inner loop has an error of its own, so
    // a folder that cannot be listed does not stop the others.
    for (auto folder = fs::directory_iterator(root, error); !error && folder != fs::directory_iterator(); folder.increment(error)) {
        if (!folder->is_directory()) continue;
        std::error_code inner;
        for (auto file = fs::directory_iterator(folder->path(), inner); !inner && file != fs::directory_iterator(); file.increment(inner)) {
            if (file->is_regular_file() && isExportListFile(file->path())) files.push_back(file->path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the entries' order the same on each
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The key is the folder's name, not the file's, so several lists in one folder are
        // appended to one library in path order.
        std::vector<ExportListEntry>& entries = lists.byLibrary[file.parent_path().filename().string()];
        std::vector<ExportListEntry> read = parseExportList(fileText(file));
        entries.insert(entries.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        ++lists.listsRead;
    }
    return lists;
}
