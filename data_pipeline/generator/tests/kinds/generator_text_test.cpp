/*
 * Pins down the text the generator writes: constants, sorted data lines, type sizes and the lines
 * for functions. The function tests share one path: an ExportIndex is filled from decorated import
 * names, candidates are put in a map by name, verifyFunctions matches the two, and the sorted
 * lines are compared as one text along with the counts of what was added or left out. Where macros
 * take part, addMacroFunctions has to change the candidates before that check. The last test works
 * on an include folder instead of made-up data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "data_pipeline/generator/kinds/function_declarations.h"
#include "data_pipeline/generator/kinds/macro_constants.h"
#include "data_pipeline/generator/kinds/macro_functions.h"
#include "data_pipeline/generator/kinds/struct_types.h"
#include "data_pipeline/generator/output/data_file_writer.h"
#include "data_pipeline/generator/rules/function_proof.h"
#include "data_pipeline/generator/rules/macro_exports.h"
#include "data_pipeline/generator/sources/parse_unit.h"

namespace {

// A value is written as the signed 32-bit number with the same bits, or as &H and its 32-bit hex
// digits, and is left out where 32 bits cannot hold it.
TEST(ConstantText, IntegersAsSigned32BitDecimalOrHex)
{
    struct Case {
        long long value;
        bool isUnsigned;
        bool hex;
        const char* text;  // nullptr: left out
    };
    // 0x80000000 in decimal becomes 2147483648 - 4294967296 = -2147483648. The rows one step
    // beyond either end, 0x100000000 and -2147483649, have no text. The last row holds the same
    // long long as a signed -1; its isUnsigned flag alone tells them apart, and it must be left
    // out where -1 is written.
    const Case cases[] = {
        {260, false, false, "260"},
        {0x400, false, true, "&H400"},
        {0, false, true, "&H0"},
        {-1, false, false, "-1"},
        {-1, false, true, "&HFFFFFFFF"},
        {0xFFFFFFFFLL, true, false, "-1"},
        {0x80000000LL, true, true, "&H80000000"},
        {0x80000000LL, false, false, "-2147483648"},
        {-2147483648LL, false, false, "-2147483648"},
        {0xcf0000, false, true, "&HCF0000"},
        {0x100000000LL, true, true, nullptr},
        {-2147483649LL, false, false, nullptr},
        {static_cast<long long>(0xFFFFFFFFFFFFFFFFULL), true, false, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> text = integerConstantText(c.value, c.isUnsigned, c.hex);
        if (c.text) {
            // ASSERT, not EXPECT: the next line dereferences the optional, which is undefined when
            // it is empty.
            ASSERT_TRUE(text.has_value()) << c.value;
            EXPECT_EQ(*text, c.text) << c.value;
        } else {
            EXPECT_FALSE(text.has_value()) << c.value;
        }
    }
}

TEST(ConstantText, StringsQuotedUnlessALineCannotCarryThem)
{
    // The C++ literals double the backslash; the value has a single one, and it comes out
    // unchanged between the quotes.
    EXPECT_EQ(stringConstantText("Software\\Microsoft"), "\"Software\\Microsoft\"");
    EXPECT_EQ(stringConstantText(""), "\"\"");
    // A quote inside the value is refused, not escaped.
    EXPECT_FALSE(stringConstantText("a\"b").has_value());
    // '|' separates the name from the rest in a data line, so a value holding one would split
    // wrongly.
    EXPECT_FALSE(stringConstantText("a|b").has_value());
    // Lines of the data file end in CR LF; a line break in the value would cut its line in two.
    EXPECT_FALSE(stringConstantText("a\r\nb").has_value());
    // The length 3 is given because a std::string built from the bare literal would stop at the
    // NUL and hold just "a".
    EXPECT_FALSE(stringConstantText(std::string("a\0b", 3)).has_value());
}

TEST(ConstantText, HexLiterals)
{
    EXPECT_TRUE(isHexLiteral("0x400"));
    // The capital X and a suffix letter still count as hex.
    EXPECT_TRUE(isHexLiteral("0XffL"));
    EXPECT_FALSE(isHexLiteral("0"));
    // The prefix needs a digit after it.
    EXPECT_FALSE(isHexLiteral("0x"));
    EXPECT_FALSE(isHexLiteral("400"));
    // A leading 0 alone makes an octal literal, which is written in decimal like other literals
    // that are not hex.
    EXPECT_FALSE(isHexLiteral("010"));
}

// Case is ignored for the order but not for what counts as a repeat: "A" and "a" both stay, while
// the second "b" and the second "a" go.
TEST(DataFileWriter, SortsWithoutRegardToCaseAndKeepsTheFirstOfARepeatedName)
{
    std::vector<DataLine> lines = {{"b", "1", ""}, {"A", "2", ""}, {"a", "3", ""}, {"B_C", "4", ""}, {"b", "5", ""}, {"_x", "6", ""}, {"a", "7", ""}};
    // The return value is the number of lines dropped, here b|5 and a|7.
    EXPECT_EQ(sortAndKeepFirst(lines), 2);
    // "_x" comes after the letters, as it does when names are compared in upper case, where '_'
    // follows 'Z'. An empty third field adds no separator to the line.
    EXPECT_EQ(dataFileText(lines), "A|2\r\na|3\r\nb|1\r\nB_C|4\r\n_x|6\r\n");
}

TEST(TypeSizes, FromTheCodesAlone)
{
    // Sizes of structures already worked out, which a definition may use by name; a type found
    // neither here nor among the basic codes makes the size unknown.
    const std::map<std::string, long long> known = {{"POINT", 8}, {"RECT", 16}};
    struct Case {
        const char* definition;
        long long size;
    };
    // Fields are added up without padding: the second row is 1 + 2 + 2 + 8 + 4 = 17, although C
    // would align its WORD. Array bounds are inclusive, so points(0 TO 2).POINT is 3 * 8 = 24 and
    // w(0 TO 31).WORD is 32 * 2 = 64. A field without a type code gives -1 just as an unknown type
    // does.
    const Case cases[] = {
        {"x.l,y.l", 8},
        {"a.b,b.WORD,c.SHORT,d.d,e.SINGLE", 17},
        {"name.s128", 128},
        {"points(0 TO 2).POINT", 24},
        {"rc.RECT,pt.POINT", 24},
        {"w(0 TO 31).WORD", 64},
        {"pad_1(0 TO 2).b", 3},
        {"x.UNKNOWN", -1},
        {"x", -1},
    };
    // The definition is printed on failure, since a loop over rows would not otherwise show which
    // one failed.
    for (const Case& c : cases) EXPECT_EQ(definitionSize(c.definition, known), c.size) << c.definition;
}

// Builds a candidate that is ready to be matched. byteCount is passed in and not worked out from
// parameters, so each test must keep the two in step itself: 4 bytes for a ".l", 8 for a
// ".DOUBLE". Tests that need an unusable candidate set leftOutReason afterwards.
FunctionCandidate candidate(const char* name, const char* parameters, std::int32_t byteCount,
                            FunctionOrigin origin = FunctionOrigin::Prototype, const char* header = "winuser.h")
{
    FunctionCandidate c;
    c.name = name;
    c.parameters = parameters;
    c.byteCount = byteCount;
    c.origin = origin;
    c.slotsKnown = true;
    c.header = header;
    c.declaredIn = header;
    return c;
}

// Takes the lines by value because sorting reorders them and the callers' result is const. The
// count of dropped repeats is ignored here.
std::string sortedText(std::vector<DataLine> lines)
{
    sortAndKeepFirst(lines);
    return dataFileText(lines);
}

TEST(VerifyFunctions, MatchesByteCountsListsAnsiUnderThePlainNameAndWideUnderItsOwn)
{
    ExportIndex exports;
    // Each import is its decorated symbol, its plain name and its DLL. The number after '@' is the
    // stack bytes a candidate has to match, and an empty plain name stands for an export by
    // ordinal.
    addExports(exports, {
                            {"_MessageBoxA@16", "MessageBoxA", "USER32.dll"},
                            {"_MessageBoxW@16", "MessageBoxW", "USER32.dll"},
                            {"_Sleep@4", "Sleep", "KERNEL32.dll"},
                            {"_Beep@8", "Beep", "KERNEL32.dll"},
                            {"_ByOrdinal@0", "", "X.dll"},
                            {"_SoloA@0", "SoloA", "X.dll"},
                            {"_WideOnlyW@0", "WideOnlyW", "X.dll"},
                            {"_Connect@4", "Connect", "X.dll"},
                            {"_ConnectA@8", "ConnectA", "X.dll"},
                            {"_ConnectW@8", "ConnectW", "X.dll"},
                            {"_IsActive@0", "IsActive", "X.dll"},
                            {"_Unproto@4", "Unproto", "X.dll"},
                            {"_glBegin@4", "glBegin", "OPENGL32.dll"},
                        });
    std::map<std::string, FunctionCandidate> functions;
    // Four parameters of 4 bytes make the 16 of _MessageBoxA@16. The A form is listed as
    // MessageBox with "A" in the second field, the W form under its full name with that field
    // empty.
    functions["MessageBoxA"] = candidate("MessageBoxA", "hWnd.l,lpText.l,lpCaption.l,uType.l", 16);
    functions["MessageBoxW"] = candidate("MessageBoxW", "hWnd.l,lpText.l,lpCaption.l,uType.l", 16);
    functions["Sleep"] = candidate("Sleep", "dwMilliseconds.l", 4);
    // One parameter, 4 bytes, against _Beep@8: the mismatch must keep it out.
    functions["Beep"] = candidate("Beep", "dwFreq.l", 4);
    functions["ByOrdinal"] = candidate("ByOrdinal", "", 0);
    // SoloA has no W twin, so its final A is part of the name and it stays SoloA.
    functions["SoloA"] = candidate("SoloA", "", 0);
    functions["WideOnlyW"] = candidate("WideOnlyW", "", 0);
    // A function named Connect exists in its own right, so ConnectA cannot take the plain name and
    // keeps its full one.
    functions["Connect"] = candidate("Connect", "h.l", 4);
    functions["ConnectA"] = candidate("ConnectA", "h.l,s.l", 8);
    functions["ConnectW"] = candidate("ConnectW", "h.l,s.l", 8);
    // An empty list () does not say that a function takes nothing. The import does: @0 proves
    // IsActive, while Unproto's @4 contradicts it.
    functions["IsActive"] = candidate("IsActive", "", 0, FunctionOrigin::EmptyParameterList);
    functions["Unproto"] = candidate("Unproto", "", 0, FunctionOrigin::EmptyParameterList);
    functions["glBegin"] = candidate("glBegin", "mode.l", 4, FunctionOrigin::Prototype, "GL/gl.h");
    functions["Missing"] = candidate("Missing", "", 0);
    functions["printf"] = candidate("printf", "", 0);
    // A reason already set goes straight into the counts and the candidate gets no line.
    functions["printf"].leftOutReason = "varargs (cdecl)";

    const ApiResult result = verifyFunctions(functions, exports);
    // Ten lines here and five counted reasons below account for the fifteen candidates, so none
    // vanishes unnoticed.
    EXPECT_EQ(sortedText(result.lines), "Connect|x,,h.l\r\n"
                                        "ConnectA|x,,h.l,s.l\r\n"
                                        "ConnectW|x,,h.l,s.l\r\n"
                                        "glBegin|opengl32,,mode.l\r\n"
                                        "IsActive|x,,\r\n"
                                        "MessageBox|user32,A,hWnd.l,lpText.l,lpCaption.l,uType.l\r\n"
                                        "MessageBoxW|user32,,hWnd.l,lpText.l,lpCaption.l,uType.l\r\n"
                                        "Sleep|kernel32,,dwMilliseconds.l\r\n"
                                        "SoloA|x,,\r\n"
                                        "WideOnlyW|x,,\r\n");
    // One candidate stands behind each of the five reasons: Beep, ByOrdinal, Missing, Unproto and
    // printf, in this order.
    EXPECT_EQ(result.leftOut.at("byte count differs from the decorated import name"), 1);
    EXPECT_EQ(result.leftOut.at("exported by ordinal only"), 1);
    EXPECT_EQ(result.leftOut.at("not exported by a system DLL's import library"), 1);
    EXPECT_EQ(result.leftOut.at("empty parameter list () without an @0 import"), 1);
    EXPECT_EQ(result.leftOut.at("varargs (cdecl)"), 1);
    EXPECT_EQ(result.added.at(originText(FunctionOrigin::EmptyParameterList)), 1);
    EXPECT_EQ(result.added.size(), 4u);  // W forms, the A form under its full name, (), GL/gl.h
    // Both forms of MessageBox count for user32; kernel32 has Sleep alone, because Beep was left
    // out.
    EXPECT_EQ(result.functionsPerLibrary.at("user32"), 2);
    EXPECT_EQ(result.functionsPerLibrary.at("kernel32"), 1);
}

// Macros and intrinsics may supply parameters that no usable prototype gives, but the import's
// byte count still has the last word.
TEST(MacroFunctions, AddedOnlyWhereTheImportAgreesAndNoPrototypeIsUsable)
{
    ExportIndex exports;
    addExports(exports, {
                            {"_RtlMoveMemory@12", "RtlMoveMemory", "KERNEL32.dll"},
                            {"_RtlZeroMemory@8", "RtlZeroMemory", "KERNEL32.dll"},
                            {"_Declared@8", "Declared", "KERNEL32.dll"},
                            {"_InterlockedIncrement@4", "InterlockedIncrement", "KERNEL32.dll"},
                            {"_InterlockedCompareExchange64@20", "InterlockedCompareExchange64", "KERNEL32.dll"},
                            {"_EnumProcesses@12", "EnumProcesses", "PSAPI.DLL"},
                            {"_NtCurrentTeb@0", "NtCurrentTeb", "ntdll.dll"},
                            {"_Inlined@4", "Inlined", "ntdll.dll"},
                        });
    std::map<std::string, FunctionCandidate> functions;
    functions["Declared"] = candidate("Declared", "a.l,b.l", 8);
    // No import bears this name. It serves as the source of parameters for EnumProcesses, which a
    // macro below renames to it.
    functions["K32EnumProcesses"] = candidate("K32EnumProcesses", "lpidProcess.l,cb.l,cbNeeded.l", 12);
    // Declarations marked as not stdcall, so unusable by themselves. NtCurrentTeb is still taken
    // because its 0 bytes agree with @0, and Inlined is not, with 8 bytes against @4. The
    // underscored ones lend their parameters to the exported names; the 64-bit exchange has 4 + 8
    // + 8 = 20 bytes, its two wide arguments split into lo and hi.
    for (const auto& [name, parameters, bytes] : {std::tuple{"_InterlockedIncrement", "Addend.l", 4},
                                                  std::tuple{"_InterlockedCompareExchange64", "D.l,E_lo.l,E_hi.l,C_lo.l,C_hi.l", 20},
                                                  std::tuple{"NtCurrentTeb", "", 0}, std::tuple{"Inlined", "a.l,b.l", 8}}) {
        functions[name] = candidate(name, parameters, bytes);
        functions[name].leftOutReason = notStdcallReason;
    }
    // A function macro gives names without types, and each counts as a 4-byte ".l": three of them
    // make the 12 of _RtlMoveMemory@12.
    const std::vector<FunctionMacro> functionMacros = {
        {"RtlMoveMemory", {"Destination", "Source", "Length"}},
        {"RtlZeroMemory", {"Destination", "Length", "Extra"}},  // 12 bytes against the import's 8
        {"Declared", {"x"}},                                  // the prototype wins
        {"NotExported", {}},
    };
    // Makes an object macro whose body is a single identifier, the shape of "#define from to".
    auto rename = [](const char* from, const char* to) {
        MacroToken token;
        token.isIdentifier = true;
        token.spelling = to;
        return MacroDefinition{from, {token}, ""};
    };
    // The Acquire name leads to another macro and then to a declaration, but no DLL exports it, so
    // it gives no line. Declared keeps its own prototype despite the rename. Looping and Looping2
    // name each other, and must neither hang the run nor yield a line.
    const std::vector<MacroDefinition> objectMacros = {
        rename("InterlockedIncrement", "_InterlockedIncrement"),
        rename("InterlockedCompareExchangeAcquire64", "InterlockedCompareExchange64"),
        rename("InterlockedCompareExchange64", "_InterlockedCompareExchange64"),
        rename("EnumProcesses", "K32EnumProcesses"),
        rename("Declared", "K32EnumProcesses"),
        rename("Looping", "Looping2"),
        rename("Looping2", "Looping"),
    };
    // Has to run before verifyFunctions, which sees just the candidates in the map.
    addMacroFunctions(functionMacros, objectMacros, exports, functions);

    const ApiResult result = verifyFunctions(functions, exports);
    EXPECT_EQ(sortedText(result.lines), "Declared|kernel32,,a.l,b.l\r\n"
                                        "EnumProcesses|psapi,,lpidProcess.l,cb.l,cbNeeded.l\r\n"
                                        "InterlockedCompareExchange64|kernel32,,D.l,E_lo.l,E_hi.l,C_lo.l,C_hi.l\r\n"
                                        "InterlockedIncrement|kernel32,,Addend.l\r\n"
                                        "NtCurrentTeb|ntdll,,\r\n"
                                        "RtlMoveMemory|kernel32,,Destination.l,Source.l,Length.l\r\n");
    // The six lines are one function macro (RtlMoveMemory), three renames (EnumProcesses and the
    // two Interlocked functions), one intrinsic (NtCurrentTeb) and Declared, whose plain prototype
    // is not among these counts.
    EXPECT_EQ(result.added.at(originText(FunctionOrigin::FunctionMacro)), 1);
    EXPECT_EQ(result.added.at(originText(FunctionOrigin::Renamed)), 3);
    EXPECT_EQ(result.added.at(originText(FunctionOrigin::Intrinsic)), 1);
}

TEST(LibraryChoice, TheOriginalLibraryBeforeItsLaterReExport)
{
    // Who exports what: kernel32 re-exports advapi32's OpenThreadToken and forwards RtlMoveMemory
    // to ntdll, gdi32 re-exports usp10's ScriptShape.
    const std::map<std::string, std::vector<ImportedFunction>> exportsOf = {
        {"libadvapi32.a", {{"_OpenThreadToken@16", "OpenThreadToken", "ADVAPI32.dll"}}},
        {"libkernel32.a", {{"_OpenThreadToken@16", "OpenThreadToken", "KERNEL32.dll"}, {"_RtlMoveMemory@12", "RtlMoveMemory", "KERNEL32.dll"}}},
        {"libntdll.a", {{"_RtlMoveMemory@12", "RtlMoveMemory", "ntdll.dll"}}},
        {"libgdi32.a", {{"_ScriptShape@40", "ScriptShape", "GDI32.dll"}}},
        {"libusp10.a", {{"_ScriptShape@40", "ScriptShape", "USP10.dll"}}},
    };
    ExportIndex exports;
    // The archives are handed over in a mixed order, so the libraries expected below must come
    // from libraryPriorityOrder and addExports, not from the way the list is written.
    for (const std::string& archive : libraryPriorityOrder({"libusp10.a", "libkernel32.a", "libgdi32.a", "libadvapi32.a", "libntdll.a"})) {
        addExports(exports, exportsOf.at(archive));
    }
    // The index is keyed by decorated symbol and holds one library for each, in lower case and
    // without the extension.
    EXPECT_EQ(exports.bySymbol.at("_OpenThreadToken@16").library, "advapi32");
    EXPECT_EQ(exports.bySymbol.at("_ScriptShape@40").library, "usp10");
    // Here kernel32 wins, although it gave way to advapi32 above: against ntdll it is the library
    // to declare the function from.
    EXPECT_EQ(exports.bySymbol.at("_RtlMoveMemory@12").library, "kernel32");

    std::map<std::string, FunctionCandidate> functions;
    // The byte counts must fit the imports (4 * 4 = 16, 3 * 4 = 12, 10 * 4 = 40), or the
    // candidates would be left out before the choice of library is counted.
    functions["OpenThreadToken"] = candidate("OpenThreadToken", "a.l,b.l,c.l,d.l", 16);
    functions["RtlMoveMemory"] = candidate("RtlMoveMemory", "a.l,b.l,c.l", 12);
    functions["ScriptShape"] = candidate("ScriptShape", "a.l,b.l,c.l,d.l,e.l,f.l,g.l,h.l,i.l,j.l", 40);
    // OpenThreadToken and ScriptShape make the 2; RtlMoveMemory, kept from kernel32 over ntdll, is
    // not counted.
    EXPECT_EQ(verifyFunctions(functions, exports).added.at("kept from the original library, not its later re-export"), 2);
}

// A function without an import can still be proven by a DLL's export table, but just by the DLL
// that its header's import-proven functions point to. The fixture gives each way to fail a
// candidate of its own.
TEST(DllConfirmation, OnlyTheHeadersOwnDllStandsInForAMissingImport)
{
    ExportIndex exports;
    // These imports tie headers to DLLs: two of commctrl.h's functions match comctl32 and one
    // user32, so comctl32 wins. For tied.h it is one each for blib and alib.
    addExports(exports, {
                            {"_InitCommonControlsEx@4", "InitCommonControlsEx", "COMCTL32.dll"},
                            {"_ImageList_Create@20", "ImageList_Create", "COMCTL32.dll"},
                            {"_MessageBeep@4", "MessageBeep", "USER32.dll"},
                            {"_GdipCreateBitmapFromFile@8", "GdipCreateBitmapFromFile", "gdiplus.dll"},
                            {"_auxSolidSphere@8", "auxSolidSphere", "GLAUX.dll"},
                            {"_ShortImport@4", "ShortImport", "COMCTL32.dll"},
                            {"_Tied1@0", "Tied1", "BLIB.dll"},
                            {"_Tied2@0", "Tied2", "ALIB.dll"},
                        });
    std::map<std::string, FunctionCandidate> functions;
    for (const FunctionCandidate& function : {
             candidate("InitCommonControlsEx", "picce.l", 4, FunctionOrigin::Prototype, "commctrl.h"),
             candidate("ImageList_Create", "cx.l,cy.l,flags.l,cInitial.l,cGrow.l", 20, FunctionOrigin::Prototype, "commctrl.h"),
             // One user32 function among commctrl.h's: comctl32 is still its DLL.
             candidate("MessageBeep", "uType.l", 4, FunctionOrigin::Prototype, "commctrl.h"),
             candidate("InitializeFlatSB", "hwnd.l", 4, FunctionOrigin::Prototype, "commctrl.h"),
             candidate("FlatSB_SetScrollInfo", "hwnd.l,code.l,psi.l,fRedraw.l", 16, FunctionOrigin::Prototype, "commctrl.h"),
             candidate("FlatLabelA", "hwnd.l,text.l", 8, FunctionOrigin::Prototype, "commctrl.h"),
             candidate("FlatLabelW", "hwnd.l,text.l", 8, FunctionOrigin::Prototype, "commctrl.h"),
             candidate("ExportedByUser32Only", "", 0, FunctionOrigin::Prototype, "commctrl.h"),
             candidate("ExportedByNoDll", "", 0, FunctionOrigin::Prototype, "commctrl.h"),
             candidate("ShortImport", "a.l,b.l", 8, FunctionOrigin::Prototype, "commctrl.h"),
             candidate("CdeclInTheDll", "a.l", 4, FunctionOrigin::Prototype, "commctrl.h"),
             candidate("MacroInTheDll", "a.l", 4, FunctionOrigin::Prototype, ""),
             candidate("GdipCreateBitmapFromFile", "filename.l,bitmap.l", 8, FunctionOrigin::Prototype, "gdiplus/gdiplusflat.h"),
             candidate("GdipCreateEffect", "guid_Data1.l,guid_Data2.l,guid_Data4.l,guid_Data4_1.l,effect.l", 20, FunctionOrigin::Prototype, "gdiplus/gdiplusflat.h"),
             candidate("auxSolidSphere", "radius.DOUBLE", 8, FunctionOrigin::Prototype, "glaux.h"),
             candidate("auxWireSphere", "radius.DOUBLE", 8, FunctionOrigin::Prototype, "glaux.h"),
             candidate("OrphanFunction", "", 0, FunctionOrigin::Prototype, "orphan.h"),
             candidate("Tied1", "", 0, FunctionOrigin::Prototype, "tied.h"),
             candidate("Tied2", "", 0, FunctionOrigin::Prototype, "tied.h"),
             candidate("TiedInA", "", 0, FunctionOrigin::Prototype, "tied.h"),
             candidate("TiedInB", "", 0, FunctionOrigin::Prototype, "tied.h"),
         }) {
        functions[function.name] = function;
    }
    // comctl32's table holds this name too, but an export table says nothing of the calling
    // convention, so the reason must stand.
    functions["CdeclInTheDll"].leftOutReason = notStdcallReason;
    // A macro with no header has no DLL to ask, so it must stay out although comctl32 exports its
    // name.
    functions["MacroInTheDll"].origin = FunctionOrigin::FunctionMacro;

    // Every DLL but glaux's is in the folder; each exports the names of the fixture that it should
    // not be asked about as well, so that asking the wrong one shows.
    const std::map<std::string, std::set<std::string>> dlls = {
        {"comctl32", {"InitCommonControlsEx", "ImageList_Create", "InitializeFlatSB", "FlatSB_SetScrollInfo", "FlatLabelA", "FlatLabelW",
                      "ShortImport", "CdeclInTheDll", "MacroInTheDll"}},
        {"user32", {"MessageBeep", "ExportedByUser32Only", "OrphanFunction", "GdipCreateEffect"}},
        {"gdiplus", {"GdipCreateBitmapFromFile", "GdipCreateEffect"}},
        {"alib", {"Tied2", "TiedInA"}},
        {"blib", {"Tied1", "TiedInB", "auxWireSphere"}},
    };
    // nullptr says that the DLL is not in the folder, which is counted under another reason than a
    // DLL that lacks the name. The pointer leads into dlls, so that map has to outlive the calls.
    const DllExportLookup lookup = [&](const std::string& library) -> const std::set<std::string>* {
        const auto found = dlls.find(library);
        return found == dlls.end() ? nullptr : &found->second;
    };

    // Not const, because sortAndKeepFirst sorts the lines in place.
    ApiResult result = verifyFunctions(functions, exports, lookup);
    sortAndKeepFirst(result.lines);
    // MessageBeep stays with user32, as its own import outweighs the header's DLL. The tie for
    // tied.h goes to alib, first by name, so TiedInA is listed and TiedInB is not, even though
    // blib exports it. ShortImport is missing: an import with the wrong byte count is not
    // overruled by the export table.
    EXPECT_EQ(dataFileText(result.lines), "auxSolidSphere|glaux,,radius.DOUBLE\r\n"
                                          "FlatLabel|comctl32,A,hwnd.l,text.l\r\n"
                                          "FlatLabelW|comctl32,,hwnd.l,text.l\r\n"
                                          "FlatSB_SetScrollInfo|comctl32,,hwnd.l,code.l,psi.l,fRedraw.l\r\n"
                                          "GdipCreateBitmapFromFile|gdiplus,,filename.l,bitmap.l\r\n"
                                          "GdipCreateEffect|gdiplus,,guid_Data1.l,guid_Data2.l,guid_Data4.l,guid_Data4_1.l,effect.l\r\n"
                                          "ImageList_Create|comctl32,,cx.l,cy.l,flags.l,cInitial.l,cGrow.l\r\n"
                                          "InitCommonControlsEx|comctl32,,picce.l\r\n"
                                          "InitializeFlatSB|comctl32,,hwnd.l\r\n"
                                          "MessageBeep|user32,,uType.l\r\n"
                                          "Tied1|blib,,\r\n"
                                          "Tied2|alib,,\r\n"
                                          "TiedInA|alib,,\r\n");
    // comctl32's four are InitializeFlatSB, FlatSB_SetScrollInfo and the two FlatLabel forms;
    // gdiplus confirms GdipCreateEffect and alib TiedInA.
    const std::map<std::string, int> confirmed = {{"alib", 1}, {"comctl32", 4}, {"gdiplus", 1}};
    EXPECT_EQ(result.confirmedByDllPerLibrary, confirmed);
    EXPECT_EQ(result.added.at("confirmed by the DLL's export table, not by an import library"), 6);
    // The three under the header's DLL are ExportedByUser32Only, ExportedByNoDll and TiedInB.
    // OrphanFunction's header has no proven function to point to a DLL, and auxWireSphere's points
    // to glaux, which the lookup does not know.
    const LeftOutCounts leftOut = {
        {"byte count differs from the decorated import name", 1},
        {notStdcallReason, 1},
        {"not exported by a system DLL's import library", 1},  // the macro
        {"not exported by a system DLL's import library nor by its header's DLL", 3},
        {"not exported by a system DLL's import library; its header declares no import-proven function", 1},
        {"not exported by a system DLL's import library; its header's DLL is not among the system DLLs", 1},
    };
    // Comparing the whole map also catches a reason that should not appear; the eight left out and
    // the thirteen lines make up the 21 candidates.
    EXPECT_EQ(result.leftOut, leftOut);

    // Without the folder the import libraries alone decide, as before.
    const ApiResult importsOnly = verifyFunctions(functions, exports);
    // The thirteen lines less the six that a DLL confirmed.
    EXPECT_EQ(importsOnly.lines.size(), 7u);
    EXPECT_TRUE(importsOnly.confirmedByDllPerLibrary.empty());
    // Without a lookup the finer reasons fall together: the 6 that were confirmed, the macro, the
    // 3 not in their header's DLL, the orphan and the glaux one make 12.
    EXPECT_EQ(importsOnly.leftOut.at("not exported by a system DLL's import library"), 12);
}

TEST(ParseUnit, HeadersOfSystemLibrariesInSubfoldersFollowTheTopLevelOnes)
{
    // The include folder is found beside the library folder whose path the build passes in as a
    // macro.
    const std::vector<std::string> headers = topLevelHeaders(std::string(VIEWER_MINGW_LIBRARIES) + "/../include");
    // ASSERT, since front() on an empty vector is undefined.
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers.front(), "windows.h");
    // Gives a header's position, or the list's size when it is absent, which the checks below use
    // to tell presence from absence.
    auto at = [&](const char* header) { return std::find(headers.begin(), headers.end(), header) - headers.begin(); };
    const auto count = static_cast<std::ptrdiff_t>(headers.size());
    EXPECT_LT(at("winuser.h"), at("GL/gl.h"));
    EXPECT_LT(at("GL/gl.h"), at("GL/glu.h"));
    EXPECT_LT(at("GL/glu.h"), at("ddk/wdm.h"));
    // Together with the chain of smaller positions above, this also proves that the four headers
    // are present: a missing one would stand at count.
    EXPECT_LT(at("ddk/wdm.h"), count);
    EXPECT_EQ(at("GL/glaux.h"), count);  // glaux is no system library

    EXPECT_TRUE(isDriverKitHeader("ddk/wdm.h"));
    EXPECT_FALSE(isDriverKitHeader("GL/gl.h"));
    // The folder has to match with its slash; a name that merely begins with the same letters is
    // no driver kit header.
    EXPECT_FALSE(isDriverKitHeader("ddkwhatever.h"));
    // Headers in other subfolders stay; just those of the driver kit are taken out of the set.
    EXPECT_EQ(withoutDriverKit({"winuser.h", "ddk/wdm.h", "GL/gl.h"}), (std::set<std::string>{"winuser.h", "GL/gl.h"}));
}

}  // namespace
