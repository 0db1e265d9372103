/*
 * Runs the C++ pass over two small headers written to a temporary folder and checks which
 * functions it adds to those the C units already gave. SetUp does the whole run before each test:
 * write the headers, read them as C, read them again as C++, then match the new declarations
 * against a hand-made export index. The tests only inspect the members it leaves behind: one looks
 * at the functions that were accepted, the other at those left out and the reasons counted for
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data_pipeline/generator/more_functions/cplusplus_units.h"
#include "data_pipeline/generator/output/data_file_writer.h"
#include "data_pipeline/generator/rules/function_proof.h"

namespace {

namespace fs = std::filesystem;

// Headers with a part for C++ only: a function with a reference parameter that the import library
// proves, one it does not, one without C linkage, and what is no plain function (a class member,
// an overload, a template, an inline helper), each of them exported by the import library where
// that could make it look proven.
class CplusplusUnits : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("cplusplus_units_" + std::to_string(getpid()));
        fs::create_directories(folder);
        write("windows.h", "#define WINAPI __stdcall\ntypedef unsigned long DWORD;\ntypedef struct { float X, Y; } PointF;\n"
                           "#ifdef __cplusplus\nextern \"C\" {\nint WINAPI BaseOnly(const DWORD& value);\n}\n#endif\n");
        // The linkage block opens and closes under __cplusplus, so a C reading sees InBoth alone.
        // What follows the closing brace has C++ linkage.
        write("flat.h", "#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
                        "int WINAPI InBoth(int a);\n"
                        "#ifdef __cplusplus\n"
                        "int WINAPI MeasureRanges(const PointF& origin, int count, DWORD* result);\n"
                        "int WINAPI NotProven(const PointF& origin);\n"
                        "#endif\n"
                        "#ifdef __cplusplus\n}\n"
                        "int WINAPI WithoutCLinkage(PointF&& moved);\n"
                        "namespace Wrapper { int WINAPI Wrapped(int a); }\n"
                        "class Graphics { public: int WINAPI MeasureMember(const PointF& p); };\n"
                        "int WINAPI Overloaded(int a);\nint WINAPI Overloaded(const PointF& p);\n"
                        "template <class T> int WINAPI Templated(T a);\n"
                        "inline int Helper(int a) { return a; }\n"
                        "#endif\n");

        const ParseSettings settings{folder.string(), VIEWER_CLANG_RESOURCE_DIR, ""};
        const std::vector<UnitJob> jobs = runUnits(settings, topLevelHeaders(folder.string()), (folder / "windows.pch").string());
        for (const UnitJob& job : jobs) functions.insert(job.functions.begin(), job.functions.end());
        // Must be taken before addCplusplusFunctions, which adds the proven functions to the same
        // map.
        cFunctionCount = functions.size();
        declarations = readCplusplusUnits(settings, jobs, functions, (folder / "windows_cplusplus.pch").string());

        // The number after @ is the byte count of the stdcall arguments: MeasureRanges has a
        // reference, an int and a pointer, 3 * 4 = 12. NotProven has no entry, so the missing
        // export is what keeps it out. _Overloaded@4 fits both of its signatures, an int and a
        // reference being 4 bytes each.
        addExports(exports, {
                                {"_BaseOnly@4", "BaseOnly", "X.dll"},
                                {"_InBoth@4", "InBoth", "X.dll"},
                                {"_MeasureRanges@12", "MeasureRanges", "X.dll"},
                                {"_WithoutCLinkage@4", "WithoutCLinkage", "X.dll"},
                                {"_Wrapped@4", "Wrapped", "X.dll"},
                                {"_MeasureMember@4", "MeasureMember", "X.dll"},
                                {"_Overloaded@4", "Overloaded", "X.dll"},
                                {"_Templated@4", "Templated", "X.dll"},
                                {"_Helper@4", "Helper", "X.dll"},
                            });
        proven = addCplusplusFunctions(declarations, exports, functions);
    }

    void TearDown() override { fs::remove_all(folder); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // parse reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    fs::path folder;
    std::map<std::string, FunctionCandidate> functions;
    std::size_t cFunctionCount = 0;
    ExportIndex exports;
    CplusplusDeclarations declarations;
    CplusplusFunctions proven;
};

TEST_F(CplusplusUnits, AReferenceParameterIsOnePointerSlotAndTheImportLibraryProvesTheFunction)
{
    EXPECT_EQ(cFunctionCount, 1u);  // the C units declare InBoth alone
    EXPECT_EQ(declarations.headers, (std::vector<std::string>{"windows.h", "flat.h"}));
    ApiResult result = verifyFunctions(functions, exports);
    sortAndKeepFirst(result.lines);
    // A reference to the 8-byte PointF appears as origin.l, one 4-byte slot. Passed by value it
    // would make MeasureRanges take 16 bytes, which the export's @12 would contradict.
    EXPECT_EQ(dataFileText(result.lines), "BaseOnly|x,,value.l\r\n"
                                          "InBoth|x,,a.l\r\n"
                                          "MeasureRanges|x,,origin.l,count.l,result.l\r\n"
                                          "WithoutCLinkage|x,,moved.l\r\n");
    EXPECT_EQ(result.added.at(originText(FunctionOrigin::CplusplusOnly)), 3);
    // Declared for C as well, so it keeps the origin from the C units and is not among the 3
    // added.
    EXPECT_EQ(functions.at("InBoth").origin, FunctionOrigin::Prototype);
    EXPECT_EQ(functions.at("MeasureRanges").declaredIn, "flat.h");
    const std::map<std::string, std::vector<std::string>> namesOfLibrary = {{"x", {"BaseOnly", "MeasureRanges", "WithoutCLinkage"}}};
    EXPECT_EQ(proven.namesOfLibrary, namesOfLibrary);
    EXPECT_EQ(declarations.cplusplusLinkage, std::set<std::string>{"WithoutCLinkage"});
}

TEST_F(CplusplusUnits, WhatIsNoPlainFunctionOrNotProvenIsLeftOutWithItsReason)
{
    for (const char* name : {"NotProven", "Wrapped", "MeasureMember", "Overloaded", "Templated", "Helper"}) {
        EXPECT_EQ(functions.count(name), 0u) << name;
    }
    const LeftOutCounts leftOut = {
        {"class member", 1},
        {"function template", 1},
        {"in a namespace, without C linkage", 1},
        {notStdcallReason, 1},
        {"overloaded (several signatures for one name)", 1},
    };
    // Helper is the one counted under notStdcallReason, as it lacks WINAPI. The two declarations
    // of Overloaded count once, by name.
    EXPECT_EQ(declarations.leftOut, leftOut);
    EXPECT_EQ(proven.leftOut, (LeftOutCounts{{"not exported by a system DLL's import library", 1}}));
    // Without this, a header that failed to parse could pass for functions left out by rule.
    EXPECT_EQ(declarations.unitsWithErrors, 0);
}

}  // namespace
