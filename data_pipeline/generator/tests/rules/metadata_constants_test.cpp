/*
 * Checks how constants that only the metadata gives are added to the catalogue. Three
 * bar-separated texts are parsed, one with values and two with forms and hand-given members, and
 * metadataOnlyConstants weighs them against the lines and names that the headers already provide.
 * It returns the new lines and an audit, and the tests compare the two with each other's totals in
 * view, so a constant that changes sides shows up in both. The remaining tests cover the origins
 * line of such an entry and the conversion of UTF-8 text to Windows-1252.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data_pipeline/generator/output/data_file_writer.h"
#include "data_pipeline/generator/rules/metadata_constants.h"

namespace {

// A small extract: a metadata-only constant of each kind, names the headers define (one as a
// member given by hand), hand-written members no header has, a GUID, a scoped enum's value, a
// pointer-typed constant, two namespaces that disagree and two that agree in 32 bits.
constexpr const char* constantsText =
    "ALLOW_NONCLIENT|UInt32|1|UI.Controls\n"
    "CB_MULTIPLEADDSTRING|UInt32|355|UI.WindowsAndMessaging\n"
    "DLLVER_MAJOR_MASK|UInt64|18446462598732840960|UI.Shell\n"
    "DWRITE_E_REMOTEFONT|Int32|-2003283955|Graphics.DirectWrite\n"
    "EWX_SYSTEM_INITIATED|UInt32|268435456|System.Shutdown\n"
    "FOLDERID_Documents|String|fdd39ad0-238f-46af-adb4-6c85480369c7|UI.Shell\n"
    "HEADER_LEFT_OUT|UInt32|3|System.Memory\n"
    "HEAP_NONE|UInt32|0|System.Memory\n"
    "HEAP_ZERO_MEMORY|UInt32|8|System.Memory\n"
    "IDI_HAND|Int32|32513|UI.WindowsAndMessaging\n"
    "LOW_WORD_MASK|UInt32|65535|Foundation\n"
    "MINUS_ONE|Int32|-1|Foundation\n"
    "MINUS_ONE|UInt32|4294967295|System.Threading\n"
    "NEGATIVE_WIDE|Int32|-65537|Foundation\n"
    "PERSON|String|Jos\\xc3\\xa9 \\xe2\\x82\\xac|Foundation\n"
    "PI_DOUBLE|Double|3.141592653589793|Foundation\n"
    "PROPERTY_NAME|String|\\xd0\\x98\\xd0\\xbc\\xd1\\x8f|Foundation\n"
    "QUOTED|String|say \"hi\"|Foundation\n"
    "Scoped_Value|Int32|2|Graphics.Direct3D\n"
    "SMALL_NEGATIVE|Int16|-5|Foundation\n"
    "TINY|Single|1e-05|Graphics.Direct3D10\n"
    "TWO_VALUES|UInt32|1|Devices.A\n"
    "TWO_VALUES|UInt32|2|Devices.B\n"
    "WIDE_ENUM|UInt64|4294967296|System.Diagnostics.Debug\n"
    "WINE_ONLY|UInt32|7|Foundation\n"
    "mingw_listed|UInt32|9|Foundation\n";
// FOLDERID_Documents has the type String and IDI_HAND the type Int32 in the values, so only this
// second text marks them as a GUID and a pointer.
constexpr const char* formsText =
    "FOLDERID_Documents|guid|UI.Shell\n"
    "IDI_HAND|pointer|UI.WindowsAndMessaging\n"
    "Scoped_Value|scoped|Graphics.Direct3D\n";
constexpr const char* membersText =
    "ALLOW_NONCLIENT|SET_THEME_APP_PROPERTIES_FLAGS\n"
    "HEAP_NONE|HEAP_FLAGS\n"
    "HEAP_ZERO_MEMORY|HEAP_FLAGS\n";

struct ExtractRun {
    std::vector<DataLine> catalogue{{"MINGW_LISTED", "9", "a.h"}, {"HEAP_ZERO_MEMORY", "&H8", "winnt.h"}};
    std::vector<DataLine> wine{{"WINE_ONLY", "7", "wine.h"}};
    // HEADER_LEFT_OUT has no line in catalogue: it stands for a name that a header defines and the
    // catalogue nevertheless omits, which must not come back through the metadata.
    std::set<std::string> firstSetNames{"HEADER_LEFT_OUT", "MINGW_LISTED", "HEAP_ZERO_MEMORY"};
    MetadataConstants result;

    ExtractRun()
    {
        const MetadataValues metadata = parseMetadataValues(constantsText, "");
        const MetadataForms forms = parseMetadataForms(formsText, membersText);
        result = metadataOnlyConstants({&catalogue, &wine, &firstSetNames, nullptr}, metadata, forms);
    }
};

TEST(MetadataConstants, EachKindInTheCatalogueForms)
{
    const ExtractRun run;
    std::map<std::string, std::string> added;
    for (const DataLine& line : run.result.lines) {
        EXPECT_EQ(line.source, EntrySource::Metadata) << line.name;
        EXPECT_EQ(line.origin, "") << line.name;
        added.emplace(line.name, line.definition);
    }
    // The size of an integer decides between decimal and a hexadecimal pattern: 65535 stays
    // decimal, while -65537 becomes 4294967296 - 65537, which is &HFFFEFFFF. A value beyond 32
    // bits takes the digits it needs, so 4294967296 is &H100000000.
    EXPECT_EQ(added, (std::map<std::string, std::string>{
                         {"CB_MULTIPLEADDSTRING", "355"},              // UInt32 within 16 bits: decimal
                         {"DLLVER_MAJOR_MASK", "&HFFFF000000000000"},  // UInt64 beyond 32 bits: the 64-bit pattern
                         {"DWRITE_E_REMOTEFONT", "&H8898500D"},        // an HRESULT: its 32-bit pattern
                         {"EWX_SYSTEM_INITIATED", "&H10000000"},
                         {"LOW_WORD_MASK", "65535"},
                         {"MINUS_ONE", "-1"},                          // one value in 32 bits, as the first namespace writes it
                         {"NEGATIVE_WIDE", "&HFFFEFFFF"},
                         {"PERSON", "\"Jos\xE9 \x80\""},               // Windows-1252's bytes
                         {"PI_DOUBLE", "3.141592653589793"},
                         {"SMALL_NEGATIVE", "-5"},
                         {"TINY", "1E-05"},
                         {"WIDE_ENUM", "&H100000000"},
                     }));
}

// The counts by reason add up to 8 names; HEADER_LEFT_OUT and WINE_ONLY are not among them but
// have counters of their own.
TEST(MetadataConstants, WhatIsLeftOutAndWhy)
{
    const ExtractRun run;
    const MetadataConstantsAudit& audit = run.result.audit;
    EXPECT_EQ(audit.leftOut, (LeftOutCounts{
                                 {"a GUID (of type Guid) that the rule of the GUIDs leaves out", 1},
                                 {"a member that the metadata's enum definitions give by hand (enums.json), no header's name", 2},
                                 {"a string with a character outside the ANSI code page (Windows-1252)", 1},
                                 {"a string with a quote, bar or control character (NUL among them)", 1},
                                 {"a value of a scoped enum", 1},
                                 {"of a pointer type (a MAKEINTRESOURCE value)", 1},
                                 {"the metadata gives it different values in different namespaces", 1},
                             }));
    // MINUS_ONE does not appear although its two namespaces write it differently: -1 and
    // 4294967295 are the same 32 bits.
    EXPECT_EQ(audit.severalValues, (std::vector<std::string>{"TWO_VALUES: UInt32 1 (Devices.A); UInt32 2 (Devices.B)"}));
    // HEAP_ZERO_MEMORY is given by hand but a header defines it: the header's line stands.
    EXPECT_EQ(audit.handWritten, 3u);
    EXPECT_EQ(audit.handWrittenOfHeaders, 1u);
    EXPECT_EQ(audit.inCatalogue, 2u);        // mingw_listed (letter case aside), HEAP_ZERO_MEMORY
    EXPECT_EQ(audit.leftOutByFirstSet, 1u);  // HEADER_LEFT_OUT
    EXPECT_EQ(audit.onlySecondSet, 1u);      // WINE_ONLY
    // The text has 26 lines, but MINUS_ONE and TWO_VALUES have two each and count once.
    EXPECT_EQ(audit.namesRead, 24u);
    EXPECT_EQ(audit.targetNames, 21u);
    EXPECT_EQ(audit.targetListed, 13u);  // mingw_listed and the twelve added
    // Listed and left out must add up to the target names: 13 + 8 = 21.
    EXPECT_EQ(audit.targetLeftOut, 8u);  // six reasons above, HEADER_LEFT_OUT and WINE_ONLY
    // MINUS_ONE counts as Int32, its type in the first namespace, and the kinds add up to the
    // twelve added lines.
    EXPECT_EQ(audit.addedByKind, (std::map<std::string, std::size_t>{
                                     {"Double", 1}, {"Int16", 1}, {"Int32", 3}, {"Single", 1}, {"String", 1}, {"UInt32", 3}, {"UInt64", 2}}));
}

TEST(MetadataConstants, ANameAHeaderDefinesStaysTheHeadersWhereTheCatalogueLeavesItOut)
{
    const MetadataValues metadata = parseMetadataValues("HEADER_LEFT_OUT|UInt32|3|System.Memory\n", "");
    const MetadataForms forms = parseMetadataForms("", "");
    const std::vector<DataLine> none;
    const std::set<std::string> headerNames{"HEADER_LEFT_OUT"};
    const std::set<std::string> noNames;
    EXPECT_TRUE(metadataOnlyConstants({&none, nullptr, &headerNames, nullptr}, metadata, forms).lines.empty());
    // The fourth set alone is enough to keep the name out.
    EXPECT_TRUE(metadataOnlyConstants({&none, nullptr, &noNames, &headerNames}, metadata, forms).lines.empty());
    // With the name in neither set the line appears, which shows that the two empty results came
    // from the header names and not from the input.
    EXPECT_EQ(metadataOnlyConstants({&none, nullptr, &noNames, nullptr}, metadata, forms).lines.size(), 1u);
}

TEST(MetadataConstants, OriginsSayTheEntryRestsOnTheMetadataAlone)
{
    DataLine line{"EWX_SYSTEM_INITIATED", "&H10000000", ""};
    line.source = EntrySource::Metadata;
    const std::filesystem::path origins = std::filesystem::temp_directory_path() / ("metadata_origins_" + std::to_string(getpid()));
    ASSERT_TRUE(writeOriginsFile(origins.string(), {}, {line}, {}));
    std::ifstream in(origins, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(origins);
    // The field for the header stays empty, hence the two bars together, and the source is named
    // at the end.
    EXPECT_EQ(text, "const|EWX_SYSTEM_INITIATED||metadata\n");
}

// The input is UTF-8 and the result has one byte per character. Malformed input, or a character
// without a place in the code page, gives nullopt.
TEST(Windows1252Text, CharactersOfTheCodePageAndOthers)
{
    EXPECT_EQ(windows1252Text("plain"), "plain");
    // C3 A9 (U+00E9) keeps its number as E9, but E2 84 A2 (U+2122) becomes 99 and C5 B8 (U+0178)
    // becomes 9F, because the code page does not follow Unicode's numbers from 80 to 9F.
    EXPECT_EQ(windows1252Text("\xC3\xA9\xE2\x84\xA2\xC5\xB8"), "\xE9\x99\x9F");  // é ™ Ÿ
    EXPECT_EQ(windows1252Text("\xC2\x81"), std::nullopt);                        // U+0081: no character of the code page
    EXPECT_EQ(windows1252Text("\xE4\xB8\xAD"), std::nullopt);                    // a CJK character
    EXPECT_EQ(windows1252Text("\xC3"), std::nullopt);                            // cut short
    EXPECT_EQ(windows1252Text("\xA9"), std::nullopt);                            // a lone continuation byte
}

}  // namespace
