/*
 * Writes one small header into two differently named folders, runs the generator over each and
 * compares the type, constant and origins texts byte for byte. outputOf takes a folder through the
 * whole chain, from header list and parsed units to chosen types, checked lines and written text,
 * so a path that leaks into the output shows as a difference. The test then looks for exact lines
 * in the first result, because two equal outputs could still be equally wrong.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data_pipeline/generator/kinds/struct_types.h"
#include "data_pipeline/generator/output/data_file_writer.h"
#include "data_pipeline/generator/rules/entry_choice.h"
#include "data_pipeline/generator/sources/parse_unit.h"
#include "data_pipeline/generator/units/header_units.h"

namespace {

namespace fs = std::filesystem;

// Members of anonymous records, named (Type, String: keywords of the dialect) and unnamed, nested,
// in an array; an anonymous enum; constants.
constexpr const char* fixtureHeader =
    "typedef unsigned long DWORD;\ntypedef unsigned short WORD;\n"
    "typedef struct _LINENO { union { DWORD SymbolTableIndex; DWORD VirtualAddress; } Type; WORD Linenumber; } LINENO;\n"
    "typedef struct _AGGREGATE { DWORD Flags; union { struct { DWORD FrameID; WORD NameLength; } MiniFilter;\n"
    "  struct { WORD NameLength; } LegacyFilter; } Type; } AGGREGATE;\n"
    "typedef struct _VALUE { struct { DWORD Length; DWORD Data; } String; } VALUE;\n"
    "typedef struct _PAIRS { struct { WORD a; WORD b; } Type[2]; union { DWORD whole; WORD half; }; } PAIRS;\n"
    "enum { FIXTURE_FIRST = 3, FIXTURE_NEXT };\n#define FIXTURE_MASK 0x10\n";

struct FolderOutput {
    std::string types;
    std::string constants;
    std::string origins;
};

FolderOutput outputOf(const fs::path& includeDir, const fs::path& work)
{
    fs::create_directories(includeDir);
    fs::create_directories(work);
    // The temporary stream closes at the end of this statement, so the header is on disk before
    // the folder is listed and parsed.
    std::ofstream(includeDir / "windows.h") << fixtureHeader;
    const ParseSettings settings{includeDir.string(), VIEWER_CLANG_RESOURCE_DIR, ""};
    const std::vector<std::string> headers = topLevelHeaders(includeDir.string());
    const std::set<std::string> topLevel(headers.begin(), headers.end());
    std::vector<UnitJob> jobs = runUnits(settings, headers, (work / "windows.pch").string());
    std::vector<SeveralDefinitions> several;
    const std::map<std::string, TypeCandidate> types = chosenTypes(jobs, topLevel, several);
    const TypesResult typeResult = checkTypes(types);
    const ConstantsResult constants = constantLines(constantsOfUnits(jobs), topLevel);
    const fs::path origins = work / "origins.txt";
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(writeOriginsFile(origins.string(), {}, constants.lines, typeResult.lines));
    std::ostringstream originsText;
    originsText << std::ifstream(origins).rdbuf();
    return {dataFileText(typeResult.lines), dataFileText(constants.lines), originsText.str()};
}

// The same headers read from two folders, one deeper and with other names, give the same bytes:
// a member of an anonymous record is named from the names of the C source, never from a spelling
// of its type (libclang's "(unnamed at FILE:LINE:COLUMN)").
TEST(FolderIndependence, TheSameHeadersFromTwoFoldersGiveTheSameDataFiles)
{
    const fs::path root = fs::temp_directory_path() / ("folder_independence_" + std::to_string(getpid()));
    fs::remove_all(root);
    const FolderOutput first = outputOf(root / "a" / "include", root / "work_a");
    const FolderOutput second = outputOf(root / "other_folder" / "usr" / "i686-w64-mingw32" / "include", root / "work_b");
    fs::remove_all(root);

    EXPECT_EQ(first.types, second.types);
    EXPECT_EQ(first.constants, second.constants);
    EXPECT_EQ(first.origins, second.origins);
    // Text that both runs share would pass the comparisons above. The first letter is left off so
    // that the search matches Unnamed and unnamed alike, and both folder paths contain include.
    for (const std::string* text : {&first.types, &first.constants, &first.origins}) {
        EXPECT_EQ(text->find("nnamed"), std::string::npos) << *text;
        EXPECT_EQ(text->find("include"), std::string::npos) << *text;
    }
    // The union takes bytes 0 to 3 and Linenumber bytes 4 and 5; alignment to 4 makes the size 8,
    // so two padding bytes start at offset 6.
    EXPECT_NE(first.types.find("LINENO|Type_SymbolTableIndex.l,Linenumber.WORD,pad_6(0 TO 1).b\r\n"), std::string::npos) << first.types;
    // MiniFilter is the larger member, 8 bytes with its own tail padding, and stands for the
    // union: 4 + 4 + 2 of 12 bytes are used, which leaves two from offset 10.
    EXPECT_NE(first.types.find("AGGREGATE|Flags.l,Type_MiniFilter_FrameID.l,Type_MiniFilter_NameLength.WORD,pad_10(0 TO 1).b\r\n"),
              std::string::npos)
        << first.types;
    EXPECT_NE(first.types.find("VALUE|String_Length.l,String_Data.l\r\n"), std::string::npos) << first.types;
    // Elements of the named array carry their index, while a member of the union without a name
    // keeps its bare name; of whole and half only the wider is written.
    EXPECT_NE(first.types.find("PAIRS|Type_0_a.WORD,Type_0_b.WORD,Type_1_a.WORD,Type_1_b.WORD,whole.l\r\n"), std::string::npos)
        << first.types;
    EXPECT_NE(first.origins.find("type|LINENO|windows.h|Type.SymbolTableIndex,Linenumber,\n"), std::string::npos) << first.origins;
}

}  // namespace
