/*
 * Checks the text the generator writes for constants, data lines and functions, and the sizes it
 * computes from type definitions. All input is spelled out in the tests, so expected strings and
 * counts can be worked out by hand from the lines above them. A change to the output format has to
 * be made in these literals as well.
 */
#include <gtest/gtest.h>

#include "tools/catalogue_generator/api_functions.h"
#include "tools/catalogue_generator/data_file_writer.h"
#include "tools/catalogue_generator/macro_constants.h"
#include "tools/catalogue_generator/struct_types.h"

namespace {

TEST(ConstantText, IntegersAsSigned32BitDecimalOrHex)
{
    struct Case {
        long long value;
        bool isUnsigned;
        bool hex;
        const char* text;  // nullptr: left out
    };
    // Decimal output wraps to signed 32 bits whatever the flag says: 0x80000000 becomes 2147483648
    // - 4294967296 = -2147483648. The last three cases don't fit in 32 bits. The very last reaches
    // the function as -1 in a long long, and only isUnsigned tells it from the -1 that is
    // accepted.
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
            // ASSERT leaves the test here, so the next line never dereferences an empty optional.
            ASSERT_TRUE(text.has_value()) << c.value;
            EXPECT_EQ(*text, c.text) << c.value;
        } else {
            EXPECT_FALSE(text.has_value()) << c.value;
        }
    }
}

TEST(ConstantText, StringsQuotedUnlessALineCannotCarryThem)
{
    EXPECT_EQ(stringConstantText("Software\\Microsoft"), "\"Software\\Microsoft\"");
    EXPECT_EQ(stringConstantText(""), "\"\"");
    // A quote would end the literal early, '|' separates name from value in a data line, and a
    // line break would split the line. Backslashes pass through unchanged.
    EXPECT_FALSE(stringConstantText("a\"b").has_value());
    EXPECT_FALSE(stringConstantText("a|b").has_value());
    EXPECT_FALSE(stringConstantText("a\r\nb").has_value());
    // The explicit length keeps the NUL in the string; without it the constructor would stop there
    // and pass just "a".
    EXPECT_FALSE(stringConstantText(std::string("a\0b", 3)).has_value());
}

TEST(ConstantText, HexLiterals)
{
    // Either case of the prefix and a type suffix are accepted, but at least one digit has to
    // follow the prefix. "010" is octal, so it isn't hex.
    EXPECT_TRUE(isHexLiteral("0x400"));
    EXPECT_TRUE(isHexLiteral("0XffL"));
    EXPECT_FALSE(isHexLiteral("0"));
    EXPECT_FALSE(isHexLiteral("0x"));
    EXPECT_FALSE(isHexLiteral("400"));
    EXPECT_FALSE(isHexLiteral("010"));
}

TEST(DataFileWriter, SortsWithoutRegardToCaseAndKeepsTheFirstOfARepeatedName)
{
    std::vector<DataLine> lines = {{"b", "1"}, {"A", "2"}, {"a", "3"}, {"B_C", "4"}, {"b", "5"}, {"_x", "6"}, {"a", "7"}};
    // The two dropped lines are b|5 and a|7: names repeat only when their case matches too, so A
    // and a both stay. _x sorting last shows comparison in upper case, as '_' (95) lies above 'B'
    // (66) but below 'b' (98).
    EXPECT_EQ(sortAndKeepFirst(lines), 2);
    EXPECT_EQ(dataFileText(lines), "A|2\r\na|3\r\nb|1\r\nB_C|4\r\n_x|6\r\n");
}

TEST(TypeSizes, FromTheCodesAlone)
{
    const std::map<std::string, long long> known = {{"POINT", 8}, {"RECT", 16}};
    struct Case {
        const char* definition;
        long long size;
    };
    // Members are summed without padding: 1 + 2 + 2 + 8 + 4 = 17. Array bounds are inclusive, so
    // points(0 TO 2) is 3 * 8 = 24. An unknown type or a member without a type gives -1 for the
    // whole definition.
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
    for (const Case& c : cases) EXPECT_EQ(definitionSize(c.definition, known), c.size) << c.definition;
}

TEST(VerifyFunctions, MatchesByteCountsAndFoldsAnsiAndWidePairs)
{
    ExportIndex exports;
    // The number after @ is the size of the arguments in bytes, 4 * 4 = 16 for MessageBoxA. An
    // empty second field stands for an export without a name, by ordinal only.
    addExports(exports, {
                            {"_MessageBoxA@16", "MessageBoxA", "USER32.dll"},
                            {"_MessageBoxW@16", "MessageBoxW", "USER32.dll"},
                            {"_Sleep@4", "Sleep", "KERNEL32.dll"},
                            {"_Beep@8", "Beep", "KERNEL32.dll"},
                            {"_ByOrdinal@0", "", "X.dll"},
                            {"_SoloA@0", "SoloA", "X.dll"},
                            {"_WideOnlyW@0", "WideOnlyW", "X.dll"},
                        });
    std::map<std::string, FunctionCandidate> functions;
    functions["MessageBoxA"] = {"MessageBoxA", "hWnd.l,lpText.l,lpCaption.l,uType.l", 16, ""};
    functions["MessageBoxW"] = {"MessageBoxW", "hWnd.l,lpText.l,lpCaption.l,uType.l", 16, ""};
    functions["Sleep"] = {"Sleep", "dwMilliseconds.l", 4, ""};
    // Deliberately one argument short: 4 bytes against the 8 in _Beep@8, so it must be left out.
    functions["Beep"] = {"Beep", "dwFreq.l", 4, ""};
    functions["ByOrdinal"] = {"ByOrdinal", "", 0, ""};
    functions["SoloA"] = {"SoloA", "", 0, ""};
    functions["WideOnlyW"] = {"WideOnlyW", "", 0, ""};
    functions["Missing"] = {"Missing", "", 0, ""};
    // The last field already holds a reason for leaving the function out, and it must turn up
    // unchanged as a key of leftOut.
    functions["printf"] = {"printf", "", 0, "varargs (cdecl)"};

    const ApiResult result = verifyFunctions(functions, exports);
    std::vector<DataLine> lines = result.lines;
    sortAndKeepFirst(lines);
    // MessageBoxA and MessageBoxW become one line with the marker A, while SoloA and WideOnlyW
    // lack a partner and keep their letter with an empty marker. Of nine functions five end up in
    // these four lines and four are left out.
    EXPECT_EQ(dataFileText(lines), "MessageBox|user32,A,hWnd.l,lpText.l,lpCaption.l,uType.l\r\n"
                                   "Sleep|kernel32,,dwMilliseconds.l\r\n"
                                   "SoloA|x,,\r\n"
                                   "WideOnlyW|x,,\r\n");
    EXPECT_EQ(result.leftOut.at("byte count differs from the decorated import name"), 1);
    EXPECT_EQ(result.leftOut.at("exported by ordinal only"), 1);
    EXPECT_EQ(result.leftOut.at("not exported by a system DLL's import library"), 1);
    EXPECT_EQ(result.leftOut.at("varargs (cdecl)"), 1);
    // The folded pair counts once. kernel32 also has 1, because Beep was left out.
    EXPECT_EQ(result.functionsPerLibrary.at("user32"), 1);
    EXPECT_EQ(result.functionsPerLibrary.at("kernel32"), 1);
}

}  // namespace
