/*
 * Checks the rule that proves a metadata function by its DLL's export list in Wine's source, on
 * small tables written as text. SetUp parses the metadata lines and the export lists, hands them
 * over with the header names, the listed lines and an import library's exports, and keeps the one
 * result. The fixture's tests read that result from two sides: the catalogue lines that were
 * added, and the reasons for which the other candidates were refused. A last test covers the
 * summary when there are no lists.
 */
#include <gtest/gtest.h>

#include "data_pipeline/generator/more_functions/export_list_functions.h"
#include "data_pipeline/generator/output/data_file_writer.h"

namespace {

// The metadata's functions: one for each rule and refusal.
constexpr const char* fixtureFunctions =
    "AmsiInitialize|amsi|System.Antimalware|8|appName:const WCHAR*:.l;amsiContext:HAMSICONTEXT*:.l\n"
    "ApiSetOnly|api-ms-win-core-test-l1-1-0|Test.Api|4|h:HANDLE:.l\n"
    "CdeclExport|amsi|Test.Api|4|h:HANDLE:.l\n"
    "DeclaredListed|amsi|Test.Api|4|h:HANDLE:.l\n"
    "HeaderPrototype|amsi|Test.Api|4|value:UINT:.l\n"
    "Imported|amsi|Test.Api|4|h:HANDLE:.l\n"
    "NoExportList|nowhere|Test.Api|4|h:HANDLE:.l\n"
    "NotExported|amsi|Test.Api|4|h:HANDLE:.l\n"
    "OrdinalOnly|amsi|Test.Api|4|h:HANDLE:.l\n"
    "OtherBytes|amsi|Test.Api|8|a:UINT:.l;b:UINT:.l\n"
    "PrivateExport|amsi|Test.Api|4|h:HANDLE:.l\n"
    "QuadAndDouble|amsi|Test.Api|16|q:INT64:_lo.l _hi.l;d:DOUBLE:.DOUBLE\n"
    "RunSetupCommandA|advpack|Test.Api|8|hWnd:HWND:.l;szCmdName:const CHAR*:.l\n"
    "RunSetupCommandW|advpack|Test.Api|8|hWnd:HWND:.l;szCmdName:const WCHAR*:.l\n"
    "Twice|nowhere|Test.Api|4|first:HANDLE:.l\n"
    "Twice|amsi|Test.Api|4|second:HANDLE:.l\n"
    "WideArgument|amsi|Test.Api|16|value:GUID:_0.l _1.l _2.l _3.l\n"
    "Win64Only|amsi|Test.Api|4|h:HANDLE:.l\n";

// NotExported has no entry here, which is what earns its refusal. The arguments decide the stack
// bytes: int64 and double take 8 each, so QuadAndDouble fills the metadata's 16, while the single
// long of OtherBytes fills 4 of its 8.
constexpr const char* amsiExports =
    "@ stdcall AmsiInitialize(wstr ptr)\n"
    "@ cdecl CdeclExport(ptr)\n"
    "@ stdcall DeclaredListed(ptr)\n"
    "@ stdcall HeaderPrototype(long)\n"
    "@ stdcall Imported(ptr)\n"
    "@ stdcall -noname OrdinalOnly(ptr)\n"
    "@ stdcall OtherBytes(long)\n"
    "@ stdcall -private PrivateExport(ptr)\n"
    "@ stdcall -ret64 QuadAndDouble(int64 double)\n"
    "@ stdcall Twice(ptr)\n"
    "@ stdcall WideArgument(int128)\n"
    "@ stdcall -arch=win64 Win64Only(ptr)\n";

// Both forms fill 4 + 4 = 8 bytes, as in the metadata. The plain name is exported too, as an entry
// that leads to the A form.
constexpr const char* advpackExports =
    "@ stdcall RunSetupCommand(long str) RunSetupCommandA\n"
    "@ stdcall RunSetupCommandA(long str)\n"
    "@ stdcall RunSetupCommandW(long wstr)\n";

class ExportListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A header declares DeclaredListed (listed) and HeaderPrototype, which the catalogue does
        // not list: no import library proves it.
        names.declared = {"DECLAREDLISTED", "HEADERPROTOTYPE"};
        names.unlistedPrototypes = {"HEADERPROTOTYPE"};
        // This line takes DeclaredListed out of the candidates. HeaderPrototype stays one because
        // it is declared without having a line here.
        const std::vector<DataLine> listed = {{"DeclaredListed", "amsi,,h.l", ""}};
        // An import library exports Imported, with other stack bytes: its decision stands.
        addExports(importLibraries, {{"_Imported@8", "Imported", "AMSI.dll"}});
        // No source folder is read here, so the flag is set by hand. The lists are keyed by the
        // library name as the metadata spells it.
        lists.read = true;
        lists.byLibrary["amsi"] = parseExportList(amsiExports);
        lists.byLibrary["advpack"] = parseExportList(advpackExports);
        // The entry exists and its one pointer fills the right 4 bytes, so the refusal of
        // ApiSetOnly can come from its library alone.
        lists.byLibrary["api-ms-win-core-test-l1-1-0"] = parseExportList("@ stdcall ApiSetOnly(ptr) kernelbase.ApiSetOnly\n");
        int unreadLines = 0;
        result = exportListFunctions(parseSdkFunctions(fixtureFunctions, unreadLines), names, listed, importLibraries, lists);
        lines = result.apis.lines;
        sortAndKeepFirst(lines);
    }

    HeaderFunctionNames names;
    ExportIndex importLibraries;
    WineExportLists lists;
    ExportListFunctions result;
    std::vector<DataLine> lines;
};

TEST_F(ExportListFixture, AddsTheStdcallExportsThatFillTheMetadatasStackBytes)
{
    // Named and coded as the metadata gives them; the A/W pair under the plain name; Twice by the
    // DLL whose export list has it.
    EXPECT_EQ(dataFileText(lines), "AmsiInitialize|amsi,,appName.l,amsiContext.l\r\n"
                                   "HeaderPrototype|amsi,,value.l\r\n"
                                   "QuadAndDouble|amsi,,q_lo.l,q_hi.l,d.DOUBLE\r\n"
                                   "RunSetupCommand|advpack,A,hWnd.l,szCmdName.l\r\n"
                                   "RunSetupCommandW|advpack,,hWnd.l,szCmdName.l\r\n"
                                   "Twice|amsi,,second.l\r\n");
    EXPECT_EQ(result.forUnlistedPrototypes, 1);
    EXPECT_EQ(result.apis.functionsPerLibrary, (std::map<std::string, int>{{"advpack", 2}, {"amsi", 4}}));
    // Neither the listed name nor the one an import library exports is a candidate.
    EXPECT_EQ(result.candidates, 15);
}

TEST_F(ExportListFixture, OtherStackBytesPrivateOtherMachinesAndOtherConventionsProveNothing)
{
    EXPECT_EQ(result.leftOut.at("the export list's arguments fill other stack bytes than the metadata's"), 1);
    EXPECT_EQ(result.leftOut.at("exported -private (for GetProcAddress only)"), 1);
    EXPECT_EQ(result.leftOut.at("exported for other machines only (-arch=win64, -arch=!i386)"), 1);
    EXPECT_EQ(result.leftOut.at("exported by ordinal only (-noname)"), 1);
    EXPECT_EQ(result.leftOut.at("exported with another calling convention (cdecl, varargs, thiscall, stub)"), 1);
    EXPECT_EQ(result.leftOut.at("not in its DLL's export list"), 1);
    EXPECT_EQ(result.leftOut.at("its DLL has no export list in Wine's source"), 1);
    EXPECT_EQ(result.leftOut.at("its DLL is an API set (API sets prove nothing)"), 1);
    EXPECT_EQ(result.leftOut.at("an argument of a type whose size is not certain (int128, segptr)"), 1);
    // With the nine counts of 1 above, this shows that no candidate was refused for a further
    // reason.
    EXPECT_EQ(result.leftOut.size(), 9u);
    EXPECT_EQ(result.examples.at("exported -private (for GetProcAddress only)"), std::vector<std::string>{"PrivateExport"});
    ASSERT_EQ(result.otherStackBytes.size(), 1u);
    EXPECT_EQ(result.otherStackBytes[0].name, "OtherBytes");
    EXPECT_EQ(result.otherStackBytes[0].declaredBytes, 8);
    // importedBytes holds the export list's bytes here: one long makes 4, against the 8 of two
    // UINT parameters.
    EXPECT_EQ(result.otherStackBytes[0].importedBytes, (std::set<std::int32_t>{4}));
}

TEST(ExportListFunctions, WithoutTheListsNoneAndWhy)
{
    EXPECT_EQ(exportListSummary(std::nullopt, "no Wine source folder given"),
              "Functions of the SDK metadata proven by Wine's export lists: none (no Wine source folder given)\n");
}

}  // namespace
