#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include "data_pipeline/generator/more_functions/cplusplus_only_headers.h"
#include "data_pipeline/generator/rules/entry_choice.h"
#include "data_pipeline/generator/units/error_identifier.h"
#include "data_pipeline/generator/units/header_units.h"
#include "data_pipeline/generator/units/unit_definitions.h"

namespace {

namespace fs = std::filesystem;

// A folder of small headers that shows each fault of one big unit: a base that two headers
// define differently, a pack left open by one header, a name defined twice in one header, a
// header that needs another before it, an older and a newer header of one API, and enumerators
// of every kind of enum beside macros of the same names; a driver kit whose base cannot follow
// windows.h, with a miniport family on a base of its own, and headers only C++ can read, one with
// the C++ standard library, one only through another.
class HeaderUnits : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("header_units_" + std::to_string(getpid()));
        fs::create_directories(folder);
        write("windows.h", "#define WIN_BASE 0x20\n#define SHARED_VALUE 5\ntypedef unsigned long DWORD;\n"
                           "enum { BASE_KIND = 0x7 };\n#ifdef SECURITY_WIN32\ntypedef int SECURE_BASE_T;\n#endif\n"
                           "#define BASE_WINVER _WIN32_WINNT\n#include <windef.h>\ntypedef struct IUnknown IUnknown;\n");
        write("windef.h", "#pragma once\ntypedef unsigned char BYTE;\n");
        write("alpha.h", "#define XOBJ_MIN 0x80010000\n#define XOBJ_BASE XOBJ_MIN\n#define ALPHA_FIRST (XOBJ_BASE + 0x1)\n"
                         "#define TWICE 1\n#undef TWICE\n#define TWICE 2\n#define GONE 7\n#undef GONE\n"
                         "#define SHARED_VALUE 9\n#define FROM_WINDOWS (~WIN_BASE)\n#define GUID_LIST 0x1464EDA5L, 0x6A8F, 0x96\n"
                         "#define MAKE_LIST(id) 0x1464EDA5L + (id), 0x6A8F, 0x96\n#define MADE_LIST MAKE_LIST(1)\n");
        write("strings.h", "#define NAME_TEXT \"abc\"\n#define WIDE_TEXT L\"abc\"\n#define LIST_TEXT \"a\\0b\\0\"\n"
                           "#define HANDLE_LIKE ((void*)-1)\n#define WIDE_HANDLE ((unsigned long long)(void*)-1)\n"
                           "#define COMPLEX_I (0.0f + 1.0fi)\n");
        write("beta.h", "#define XOBJ_MIN 0x00010000\n#define XOBJ_BASE XOBJ_MIN\n#define BETA_FIRST (XOBJ_BASE + 0x2)\n");
        write("gamma.h", "#pragma pack(push, 1)\ntypedef struct { char c; DWORD d; } PACKED;\n");
        write("delta.h", "typedef struct { DWORD status; double value; } COUNTER_VALUE;\n");
        write("provider.h", "typedef int NEEDED_T;\n#define PROVIDER_VALUE 3\n");
        write("needy.h", "typedef struct { NEEDED_T n; } NEEDY;\n#define NEEDY_VALUE (PROVIDER_VALUE + 1)\n");
        write("broken.h", "#define BROKEN_VALUE 4\nenum { BROKEN_KIND = 4 };\nnot a declaration;\n");
        write("kinds.h", "enum { HEX_FIRST = 0x10, AFTER_HEX, DECIMAL_FIRST = 16, NAMES_HEX = HEX_FIRST, NAMES_MACRO = WIN_BASE,\n"
                         "       NAMES_BASE = (BASE_KIND), SHIFTED = 1 << 0x4, CHARACTER = 'a' + 0x1 };\n"
                         "typedef enum { TYPED_KIND = 6 } TYPED_KINDS;\n"
                         "struct holder { enum { INNER_KIND = 0x9 } kind; };\n"
                         "enum { NEGATIVE_KIND = -3, HIGH_KIND = 0x80000000, LARGE_DECIMAL = 3000000000u };\n"
                         "enum { MIXED_LOW = -2, MIXED_HIGH = 0xFFFFFFFF };\n"
                         "enum { HIDDEN_KIND = 1 };\n#define HIDDEN_KIND 2\n#define FROM_KIND HEX_FIRST\n"
                         "enum { SHADE_RED = 3 };\n");
        write("shades.h", "#define SHADE_RED 4\n");
        write("winsock.h", "#define PF_LIMIT 22\n");
        write("winsock2.h", "#define _WINSOCK2API_\n#define PF_LIMIT 33\n");
        write("sockuser.h", "#ifdef _WINSOCK2API_\n#define SOCK_EXTRA 1\n#endif\n");
        write("tagprov.h", "typedef struct STORE_T { int a; } STORE_T;\n");
        write("tagged.h", "struct STORE_T *forward;\nSTORE_T value;\n#define TAGGED_VALUE 5\n");
        write("hostlike.h", "typedef int HOST_T;\n#include <guardless.h>\n");
        write("guardless.h", "typedef struct { HOST_T h; } GUARDLESS_INFO;\n#define GUARDLESS_VALUE 7\n");
        write("sdkddkver.h", "#define NTDDI_WIN10_RS5 0x0A000006\n#define NTDDI_WIN10_CO 0x0A00000B\n"
                             "#define WDK_NTDDI_VERSION NTDDI_WIN10_CO\n");
        write("newer.h", "#if NTDDI_VERSION >= 0x0A000006\n#define NEWER_FLAG 0x4000\n#else\n#define NEWER_FLAG 0x800\n#endif\n"
                         "#define SEEN_WINNT _WIN32_WINNT\n#define SEEN_IE _WIN32_IE\n");
        write("secure.h", "#ifndef SECURITY_WIN32\n#error You must define SECURITY_WIN32\n#endif\n"
                          "typedef struct { SECURE_BASE_T level; } SECURE_INFO;\n#define SECURE_VALUE 6\n");
        // First errors that quote no name: a macro of another header used as a calling convention,
        // a base interface of another header in a header only C++ reads.
        write("callconv.h", "#define FIXTURE_API __stdcall\n");
        write("usesconv.h", "typedef int (FIXTURE_API *FIXTURE_PROC)(int);\nint FIXTURE_API ConvCall(int value);\n"
                            "#define USESCONV_VALUE 8\n");
        write("samemacro.h", "#define WIN_BASE 0x20\n");
        write("onbase.h", "typedef int (WIN_BASE *BASE_PROC)(void);\n");
        write("ifacebase.h", "typedef struct IBaseLike { int v; } IBaseLike;\n");
        write("derived.h", "#ifndef __cplusplus\n#error This header requires C++\n#endif\n"
                           "struct IDerivedLike : public IBaseLike { int w; };\n#define DERIVED_VALUE 3\n");
        // A header without a guard that needs a host header which includes it; a header that includes
        // it too and whose C++ form declares what it needs (as an interface's forward declaration).
        write("svcbase.h", "#ifdef __cplusplus\nstruct SERVICE_T;\n#endif\ntypedef struct { int c; } CONFIG_T;\n");
        write("svchost.h", "typedef struct SERVICE_T SERVICE_T;\n#include <nog.h>\n");
        write("nog.h", "typedef enum { NOG_A = 1 } NOG_KIND;\nstruct NOG_USES { SERVICE_T *s; };\n");
        write("svcclient.h", "#ifdef __cplusplus\nstruct SERVICE_T;\n#endif\n#include <nog.h>\n"
                             "void __stdcall ClientCall(CONFIG_T *c);\n#define CLIENT_VALUE 4\n");
        // The kit's base redefines a type of windows.h; its headers include each other by their
        // names in the kit's folder, or need its base first.
        fs::create_directories(folder / "ddk");
        write("ddk/ntddk.h", "#pragma once\ntypedef int DWORD;\ntypedef struct _KOBJ { int k; } KOBJ, *PKOBJ;\n"
                             "typedef enum _INTERFACE_TYPE { Isa } INTERFACE_TYPE;\n");
        write("ddk/kit.h", "#include <ntddk.h>\nvoid __stdcall KitCall(PKOBJ object);\n#define KIT_VALUE 3\n");
        write("ddk/after.h", "void __stdcall AfterCall(PKOBJ object, DWORD flags);\n");
        write("kernelmode.h", "void __stdcall KernelCall(PKOBJ object);\ntypedef struct { PKOBJ o; } KERNEL_INFO;\n");
        // The miniport family builds on ntdef.h and gives itself what ntddk.h would; a kit header
        // that needs a user-mode type; one that needs an interface of the kit's own header.
        write("ntdef.h", "#pragma once\ntypedef int DWORD;\ntypedef unsigned long ULONG;\n");
        write("ddk/miniport.h", "#pragma once\ntypedef enum _INTERFACE_TYPE { Isa } INTERFACE_TYPE;\n"
                                "typedef struct { ULONG port; INTERFACE_TYPE bus; } EMULATOR_ENTRY, *PEMULATOR_ENTRY;\n"
                                "void __stdcall MiniportCall(PEMULATOR_ENTRY entry);\n");
        write("ddk/video.h", "void __stdcall VideoCall(PEMULATOR_ENTRY entry, ULONG flags);\n");
        write("ddk/usermode.h", "void __stdcall UserModeCall(PKOBJ object, BYTE flags);\n");
        write("ddk/punknown.h", "#include <ntddk.h>\ntypedef struct IUnknown { int references; } IUnknown;\n");
        write("kcomlike.h", "void __stdcall ComCall(PKOBJ object, IUnknown *unknown);\n");
        // A header of the kit's folder whose unions nest structs of one tag, which only C++ scopes.
        write("ddk/nested.h", "typedef union { unsigned char Byte; struct Bits { unsigned char low : 4; } Bits; } FIRST_BITS;\n"
                              "typedef union { unsigned char Byte; struct Bits { unsigned char high : 4; } Bits; } SECOND_BITS;\n"
                              "void __stdcall NestedCall(FIRST_BITS *bits);\n#define NESTED_VALUE 3\n");
        // A header of the kit's folder that is a user-mode one.
        write("ddk/userspi.h", "typedef struct { NEEDED_T n; } USER_SPI;\nvoid __stdcall SpiCall(USER_SPI *spi);\n");
        // A header whose other branch fails unless ks.h came first.
        write("ks.h", "#ifndef _KS_\n#define _KS_\n#define KS_VALUE 8\n#endif\n");
        write("ksuser.h", "#define TAKE_FIRST(a, b) a\n#ifdef _KS_\n#define KSUSER_VALUE 1\n#else\n"
                          "int taken = TAKE_FIRST(STATIC_KS_ID);\n#endif\n");
        write("cxxonly.h", "#ifndef __cplusplus\n#error This header requires C++\n#endif\n#define CXX_VALUE 0x21\n"
                           "struct CXX_POINT { int x; int y; };\nnamespace inner { enum { NAMESPACED_KIND = 4 }; }\n"
                           "struct CXX_HOLDER { enum { CLASS_KIND = 5 } kind; };\nenum { CXX_KIND = 6 };\n"
                           "enum class SCOPED_KINDS { SCOPED_VALUE = 7 };\n#define SHARED_VALUE 11\n");
        constexpr const char* requiresCplusplus = "#ifndef __cplusplus\n#error This header requires C++\n#endif\n";
        write("needsnew.h", requiresCplusplus + std::string("#include <new>\n#define NEEDS_NEW_VALUE 0x31\n"));
        fs::create_directories(folder / "cxxlib");
        write("cxxlib/new", "#pragma once\nnamespace std { struct nothrow_t { }; }\n");
        write("cxxhost.h", requiresCplusplus + std::string("typedef int HOST_ONLY_T;\n#include \"cxxpart.h\"\n"));
        write("cxxpart.h", requiresCplusplus + std::string("namespace part { inline HOST_ONLY_T one() { return 1; } }\n"
                                                       "#define CXXPART_VALUE 0x41\n"));

        ParseSettings settings{folder.string(), VIEWER_CLANG_RESOURCE_DIR, ""};
        settings.cplusplusIncludeDirs = {(folder / "cxxlib").string()};
        settings.definitions = unitDefinitions(newestWindowsVersion(settings));
        headers = topLevelHeaders(folder.string());
        jobs = runUnits(settings, headers, (folder / "windows.pch").string());
        topLevel = parsingHeaders(jobs);
        types = chosenTypes(jobs, topLevel, severalTypes);
        constants = constantLines(constantsOfUnits(jobs), topLevel);
        addCplusplusOnlyTypes(jobs, topLevel, types, cplusplusOnly);
        addCplusplusOnlyConstants(jobs, topLevel, constants, cplusplusOnly);
        for (const DataLine& line : constants.lines) constantByName[line.name] = line;
    }

    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    std::string value(const std::string& name) const
    {
        const auto found = constantByName.find(name);
        return found == constantByName.end() ? "(none)" : found->second.definition;
    }
    bool isEnumerator(const std::string& name) const
    {
        const auto found = constantByName.find(name);
        return found != constantByName.end() && found->second.isEnumerator;
    }
    std::string origin(const std::string& name) const
    {
        const auto found = constantByName.find(name);
        return found == constantByName.end() ? "(none)" : found->second.origin;
    }
    const SeveralDefinitions* several(const std::string& name) const
    {
        for (const SeveralDefinitions& entry : constants.several) {
            if (entry.name == name) return &entry;
        }
        return nullptr;
    }
    const UnitJob& job(const std::string& header) const
    {
        return *std::find_if(jobs.begin(), jobs.end(), [&](const UnitJob& j) { return j.header == header; });
    }

    fs::path folder;
    std::vector<std::string> headers;
    std::set<std::string> topLevel;
    std::vector<UnitJob> jobs;
    std::vector<SeveralDefinitions> severalTypes;
    std::map<std::string, TypeCandidate> types;
    ConstantsResult constants;
    CplusplusOnlyEntries cplusplusOnly;
    std::map<std::string, DataLine> constantByName;
};

TEST_F(HeaderUnits, ADerivedConstantTakesTheBaseOfItsOwnHeader)
{
    EXPECT_EQ(value("ALPHA_FIRST"), "&H80010001");
    EXPECT_EQ(value("BETA_FIRST"), "&H10002");
    EXPECT_EQ(origin("ALPHA_FIRST"), "alpha.h");
    EXPECT_EQ(value("FROM_WINDOWS"), "&HFFFFFFDF");  // a base of windows.h itself

    // XOBJ_MIN and XOBJ_BASE: one value each, listed with the headers and the one chosen.
    const SeveralDefinitions* base = several("XOBJ_BASE");
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->definitions.size(), 2u);
    EXPECT_EQ(base->definitions.front().header, "alpha.h");  // by name: no other rule decides
    EXPECT_EQ(value("XOBJ_BASE"), "&H80010000");
}

TEST_F(HeaderUnits, AHeaderThatDefinesANameTwiceGivesTheLaterValueAndAnUndefinedOrListNone)
{
    EXPECT_EQ(value("TWICE"), "2");
    EXPECT_EQ(several("TWICE"), nullptr);
    EXPECT_EQ(value("GONE"), "(none)");
    EXPECT_EQ(value("GUID_LIST"), "(none)");  // not its last element
    EXPECT_EQ(value("MADE_LIST"), "(none)");
}

TEST_F(HeaderUnits, StringsAndPointersOnlyAsTheCompilerHasThem)
{
    EXPECT_EQ(value("NAME_TEXT"), "\"abc\"");
    EXPECT_EQ(value("WIDE_TEXT"), "(none)");
    EXPECT_EQ(value("LIST_TEXT"), "(none)");  // not its text up to the first NUL
    EXPECT_EQ(value("HANDLE_LIKE"), "-1");
    EXPECT_EQ(value("WIDE_HANDLE"), "(none)");
    EXPECT_EQ(value("COMPLEX_I"), "(none)");
}

TEST_F(HeaderUnits, TheUnitsLeaveNoPrecompiledFileBehind)
{
    // windows.h's, and each clean unit's planning parse that its evaluations were parsed after.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, std::string("windows.pch").size(), "windows.pch") == 0) left.push_back(name);
    }
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(value("TWICE"), "2");  // evaluated after a saved plan
}

TEST_F(HeaderUnits, ChoiceAmongHeaders)
{
    // windows.h's own value over the header that redefines it.
    EXPECT_EQ(value("SHARED_VALUE"), "5");
    EXPECT_EQ(origin("SHARED_VALUE"), "windows.h");
    ASSERT_NE(several("SHARED_VALUE"), nullptr);
    // The newer generation, although the older header comes first by name.
    EXPECT_EQ(value("PF_LIMIT"), "33");
    EXPECT_EQ(origin("PF_LIMIT"), "winsock2.h");
}

TEST_F(HeaderUnits, AStructureIsLaidOutWithoutAnotherHeadersPack)
{
    ASSERT_TRUE(types.count("COUNTER_VALUE"));
    EXPECT_EQ(types.at("COUNTER_VALUE").size, 16);
    EXPECT_EQ(types.at("COUNTER_VALUE").origin, "delta.h");
    ASSERT_TRUE(types.count("PACKED"));
    EXPECT_EQ(types.at("PACKED").size, 5);
}

TEST_F(HeaderUnits, AHeaderIsTriedAfterTheHeaderThatDeclaresWhatItLacks)
{
    const UnitJob& needy = job("needy.h");
    EXPECT_TRUE(needy.clean);
    EXPECT_EQ(needy.prerequisites, std::vector<std::string>{"provider.h"});
    EXPECT_EQ(value("NEEDY_VALUE"), "4");
    EXPECT_EQ(origin("NEEDY_VALUE"), "provider.h,needy.h");
    ASSERT_TRUE(types.count("NEEDY"));
    EXPECT_EQ(types.at("NEEDY").origin, "provider.h,needy.h");
}

TEST_F(HeaderUnits, AHeaderIsTriedAfterTheHeaderThatDefinesTheTypeItsTagErrorIsAbout)
{
    const UnitJob& tagged = job("tagged.h");
    EXPECT_TRUE(tagged.clean) << tagged.errorText;
    EXPECT_EQ(tagged.prerequisites, std::vector<std::string>{"tagprov.h"});
    EXPECT_EQ(value("TAGGED_VALUE"), "5");
}

TEST_F(HeaderUnits, AHeaderWhoseFirstErrorQuotesNoNameIsTriedAfterTheHeaderOfTheIdentifierTheErrorStandsAtOrFollows)
{
    const UnitJob& convention = job("usesconv.h");
    EXPECT_TRUE(convention.clean) << convention.errorText;
    EXPECT_FALSE(convention.cplusplus);
    EXPECT_EQ(convention.prerequisites, std::vector<std::string>{"callconv.h"});
    EXPECT_EQ(value("USESCONV_VALUE"), "8");
    EXPECT_EQ(origin("USESCONV_VALUE"), "callconv.h,usesconv.h");
    // Not after a header that defines again a macro of windows.h the error stands on.
    EXPECT_FALSE(job("onbase.h").clean);
    EXPECT_TRUE(job("onbase.h").prerequisites.empty());
    // "expected class name" at the base of a header only C++ reads.
    const UnitJob& derived = job("derived.h");
    EXPECT_TRUE(derived.clean) << derived.errorText;
    EXPECT_TRUE(derived.cplusplus);
    EXPECT_EQ(derived.prerequisites, std::vector<std::string>{"ifacebase.h"});
    EXPECT_EQ(value("DERIVED_VALUE"), "3");
    EXPECT_EQ(constantByName.at("DERIVED_VALUE").source, EntrySource::MinGWCplusplus);
    EXPECT_EQ(origin("DERIVED_VALUE"), "ifacebase.h,derived.h");
}

TEST_F(HeaderUnits, AHeaderOnlyCplusplusReadsIsTriedWithoutThePrerequisitesItsCUnitFoundToo)
{
    // In C svcclient.h needs svchost.h's SERVICE_T, and then nog.h comes twice; as C++ it needs
    // svcbase.h's CONFIG_T only.
    EXPECT_EQ(job("nog.h").readThrough, "svchost.h");
    const UnitJob& client = job("svcclient.h");
    EXPECT_TRUE(client.clean) << client.errorText;
    EXPECT_TRUE(client.cplusplus);
    EXPECT_EQ(client.prerequisites, std::vector<std::string>{"svcbase.h"});
    EXPECT_EQ(value("CLIENT_VALUE"), "4");
    EXPECT_EQ(constantByName.at("CLIENT_VALUE").source, EntrySource::MinGWCplusplus);
}

TEST_F(HeaderUnits, AnOriginNamesTheHeaderAnEntryIsWrittenInOnlyWhereThatHeaderParsesInItsOwnUnit)
{
    // guardless.h has no include guard and needs hostlike.h, which includes it: a second
    // #include of it fails.
    EXPECT_FALSE(job("guardless.h").clean);
    EXPECT_EQ(job("guardless.h").readThrough, "hostlike.h");
    EXPECT_EQ(value("GUARDLESS_VALUE"), "7");
    EXPECT_EQ(origin("GUARDLESS_VALUE"), "hostlike.h");
    ASSERT_TRUE(types.count("GUARDLESS_INFO"));
    EXPECT_EQ(types.at("GUARDLESS_INFO").origin, "hostlike.h");
    // A header that parses is named: the prerequisite's own unit lists PROVIDER_VALUE.
    EXPECT_EQ(origin("PROVIDER_VALUE"), "provider.h");
}

TEST_F(HeaderUnits, WhatAProgramDefinesToIncludeAHeaderIsDefinedInEveryUnitAndThePrecompiledWindowsHeader)
{
    const UnitJob& secure = job("secure.h");
    EXPECT_TRUE(secure.clean) << secure.errorText;
    EXPECT_TRUE(secure.prerequisites.empty());
    EXPECT_EQ(value("SECURE_VALUE"), "6");
    ASSERT_TRUE(types.count("SECURE_INFO"));
    EXPECT_EQ(types.at("SECURE_INFO").definition, "level.l");
}

TEST_F(HeaderUnits, EveryUnitSeesTheNewestWindowsVersionOfSdkddkver)
{
    EXPECT_EQ(value("NEWER_FLAG"), "&H4000");
    // The definitions are constants of windows.h, and what names them is spelled in hex as they are.
    EXPECT_EQ(value("NTDDI_VERSION"), "&HA00000B");
    EXPECT_EQ(origin("NTDDI_VERSION"), "windows.h");
    EXPECT_EQ(value("_WIN32_WINNT"), "&HA00");  // the upper half of NTDDI_VERSION
    EXPECT_EQ(value("_WIN32_IE"), "&HA00");
    EXPECT_EQ(value("BASE_WINVER"), "&HA00");
    EXPECT_EQ(value("SEEN_WINNT"), "&HA00");
    EXPECT_EQ(value("SEEN_IE"), "&HA00");
    EXPECT_EQ(value("SECURITY_WIN32"), "(none)");  // a flag
}

TEST_F(HeaderUnits, AHeaderThatAsksForWinsock2IsReadAfterIt)
{
    EXPECT_EQ(value("SOCK_EXTRA"), "1");
    EXPECT_EQ(origin("SOCK_EXTRA"), "winsock2.h,sockuser.h");
    EXPECT_TRUE(job("winsock2.h").prerequisites.empty());
}

TEST_F(HeaderUnits, AHeaderWithErrorsGivesNoConstants)
{
    EXPECT_FALSE(job("broken.h").clean);
    EXPECT_FALSE(job("broken.h").error.empty());
    EXPECT_EQ(value("BROKEN_VALUE"), "(none)");
}

TEST_F(HeaderUnits, EnumeratorsAreConstantsSpelledAsTheirInitialiser)
{
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"HEX_FIRST", "&H10"},       {"AFTER_HEX", "17"},  // no initialiser: decimal
        {"DECIMAL_FIRST", "16"},     {"NAMES_HEX", "&H10"},
        {"NAMES_MACRO", "&H20"},     {"NAMES_BASE", "&H7"},
        {"SHIFTED", "16"},           {"CHARACTER", "&H62"},  // the first number literal decides
        {"TYPED_KIND", "6"},         {"INNER_KIND", "&H9"},
        {"NEGATIVE_KIND", "-3"},     {"HIGH_KIND", "&H80000000"},
        {"LARGE_DECIMAL", "-1294967296"},  // above INT_MAX, written as the 32 bits' signed value
        {"MIXED_LOW", "-2"},         {"MIXED_HIGH", "&HFFFFFFFF"},  // an enum of type long long
        {"BASE_KIND", "&H7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value(c.name), c.value) << c.name;
        EXPECT_TRUE(isEnumerator(c.name)) << c.name;
    }
    EXPECT_EQ(origin("HEX_FIRST"), "kinds.h");
    EXPECT_EQ(origin("BASE_KIND"), "windows.h");
    // A macro that names an enumerator follows its spelling.
    EXPECT_EQ(value("FROM_KIND"), "&H10");
    EXPECT_FALSE(isEnumerator("FROM_KIND"));
}

TEST_F(HeaderUnits, AMacroOfTheSameUnitHidesAnEnumeratorAndAnotherHeadersMacroIsAnotherDefinition)
{
    EXPECT_EQ(value("HIDDEN_KIND"), "2");
    EXPECT_FALSE(isEnumerator("HIDDEN_KIND"));
    EXPECT_EQ(several("HIDDEN_KIND"), nullptr);

    // The enumerator of kinds.h and the macro of shades.h: the first header by name.
    EXPECT_EQ(value("SHADE_RED"), "3");
    EXPECT_TRUE(isEnumerator("SHADE_RED"));
    const SeveralDefinitions* shade = several("SHADE_RED");
    ASSERT_NE(shade, nullptr);
    ASSERT_EQ(shade->definitions.size(), 2u);
    EXPECT_EQ(shade->definitions[0].header, "kinds.h");
    EXPECT_TRUE(shade->definitions[0].isEnumerator);
    EXPECT_EQ(shade->definitions[1].header, "shades.h");
    EXPECT_EQ(shade->definitions[1].value, "4");
    EXPECT_FALSE(shade->definitions[1].isEnumerator);
}

TEST_F(HeaderUnits, AnEnumeratorOfAHeaderWithErrorsIsNoConstant)
{
    EXPECT_EQ(value("BROKEN_KIND"), "(none)");
    const auto& enumerators = job("broken.h").enumerators;
    EXPECT_TRUE(std::any_of(enumerators.begin(), enumerators.end(), [](const EnumeratorDefinition& e) { return e.name == "BROKEN_KIND"; }));
}

TEST_F(HeaderUnits, KernelModeHeadersAreReadInUnitsOfTheDriverKitForTheirFunctionsOnly)
{
    // Base, folder name and header as each needs: the base alone, a header that includes it by
    // its name in the kit's folder alone, one that needs it first after it, a top-level one too.
    const std::vector<std::pair<std::string, std::string>> bases = {
        {"ddk/ntddk.h", ""}, {"ddk/kit.h", ""}, {"ddk/after.h", "ddk/ntddk.h"}, {"kernelmode.h", "ddk/ntddk.h"}};
    for (const auto& [header, base] : bases) {
        const UnitJob& kernel = job(header);
        EXPECT_TRUE(kernel.clean) << header << ": " << kernel.errorText;
        EXPECT_EQ(kernel.base, base) << header;
        EXPECT_TRUE(inDriverKitUnit(kernel)) << header;
        EXPECT_FALSE(topLevel.count(header)) << header;  // no origin names it
    }
    EXPECT_TRUE(job("ddk/kit.h").functions.count("KitCall"));
    EXPECT_TRUE(job("ddk/after.h").functions.count("AfterCall"));
    EXPECT_TRUE(job("kernelmode.h").functions.count("KernelCall"));
    EXPECT_EQ(value("KIT_VALUE"), "(none)");
    EXPECT_FALSE(types.count("KERNEL_INFO"));
    EXPECT_FALSE(types.count("KOBJ"));
    EXPECT_NE(otherUnitsSummary(jobs).find(": 10: kcomlike.h (after ddk/ntddk.h) kernelmode.h (after ddk/ntddk.h) ntdef.h (after ddk/ntddk.h) "
                                           "ddk/after.h (after ddk/ntddk.h) ddk/kit.h ddk/miniport.h (after ntdef.h) ddk/ntddk.h "
                                           "ddk/punknown.h ddk/usermode.h (after ddk/ntddk.h) ddk/video.h (after ntdef.h)\n"),
              std::string::npos)
        << otherUnitsSummary(jobs);
}

TEST_F(HeaderUnits, AKernelModeHeaderGetsWhatItLacksFromItsFamilysBaseTheKitsOwnHeadersAndWindef)
{
    struct Case {
        const char* header;
        const char* base;
        std::vector<std::string> prerequisites;
        const char* function;
    };
    const Case cases[] = {
        {"ddk/miniport.h", "ntdef.h", {}, "MiniportCall"},              // not after ntddk.h: INTERFACE_TYPE again
        {"ddk/video.h", "ntdef.h", {"ddk/miniport.h"}, "VideoCall"},    // on the base of its prerequisite
        {"ddk/usermode.h", "ddk/ntddk.h", {"windef.h"}, "UserModeCall"},  // BYTE: a user-mode type of windows.h
        // A top-level header whose error after windows.h is a kit's type; IUnknown from the kit's own header.
        {"kcomlike.h", "ddk/ntddk.h", {"ddk/punknown.h"}, "ComCall"},
    };
    for (const Case& c : cases) {
        const UnitJob& kernel = job(c.header);
        EXPECT_TRUE(kernel.clean) << c.header << ": " << kernel.errorText;
        EXPECT_EQ(kernel.base, c.base) << c.header;
        EXPECT_EQ(kernel.prerequisites, c.prerequisites) << c.header;
        EXPECT_TRUE(kernel.functions.count(c.function)) << c.header;
        EXPECT_FALSE(topLevel.count(c.header)) << c.header;
    }
    // A user-mode header of the kit's folder is read after windows.h with what it lacks.
    const UnitJob& user = job("ddk/userspi.h");
    EXPECT_TRUE(user.clean) << user.errorText;
    EXPECT_FALSE(inDriverKitUnit(user));
    EXPECT_EQ(user.prerequisites, std::vector<std::string>{"provider.h"});
    EXPECT_TRUE(user.functions.count("SpiCall"));
    // One only C++ reads is read as C++, and gives its functions only.
    const UnitJob& nested = job("ddk/nested.h");
    EXPECT_TRUE(nested.clean) << nested.errorText;
    EXPECT_TRUE(nested.cplusplus);
    EXPECT_TRUE(nested.functions.count("NestedCall"));
    EXPECT_FALSE(types.count("FIRST_BITS"));
    EXPECT_EQ(value("NESTED_VALUE"), "(none)");
}

TEST_F(HeaderUnits, AFailingHeaderThatAsksForKsIsReadAfterIt)
{
    const UnitJob& user = job("ksuser.h");
    EXPECT_TRUE(user.clean) << user.errorText;
    EXPECT_EQ(user.prerequisites, std::vector<std::string>{"ks.h"});
    EXPECT_EQ(value("KSUSER_VALUE"), "1");
    // One that parses without it is read without it.
    EXPECT_TRUE(job("ddk/kit.h").prerequisites.empty());
}

TEST_F(HeaderUnits, CplusplusUnitsSearchTheStandardLibraryAndAHeaderOnlyCplusplusReadsThroughAnotherIsReadThroughIt)
{
    const UnitJob& library = job("needsnew.h");
    EXPECT_TRUE(library.clean) << library.errorText;
    EXPECT_TRUE(library.cplusplus);
    EXPECT_EQ(value("NEEDS_NEW_VALUE"), "&H31");
    EXPECT_EQ(constantByName.at("NEEDS_NEW_VALUE").source, EntrySource::MinGWCplusplus);

    EXPECT_FALSE(job("cxxpart.h").clean);
    EXPECT_EQ(job("cxxpart.h").readThrough, "cxxhost.h");
    EXPECT_EQ(value("CXXPART_VALUE"), "&H41");
    EXPECT_EQ(origin("CXXPART_VALUE"), "cxxhost.h");
    EXPECT_NE(otherUnitsSummary(jobs).find("cxxpart.h (cxxhost.h)"), std::string::npos) << otherUnitsSummary(jobs);
}

TEST_F(HeaderUnits, AHeaderOnlyCplusplusCanReadGivesTheConstantsAndTypesNoCUnitDefinesAsEntriesOfCplusplus)
{
    const UnitJob& cplusplus = job("cxxonly.h");
    EXPECT_TRUE(cplusplus.clean) << cplusplus.errorText;
    EXPECT_TRUE(cplusplus.cplusplus);
    EXPECT_FALSE(topLevel.count("cxxonly.h"));
    EXPECT_EQ(value("CXX_VALUE"), "&H21");
    EXPECT_EQ(constantByName.at("CXX_VALUE").source, EntrySource::MinGWCplusplus);
    EXPECT_EQ(origin("CXX_VALUE"), "cxxonly.h");
    EXPECT_EQ(value("CXX_KIND"), "6");
    EXPECT_TRUE(isEnumerator("CXX_KIND"));
    // A class's, a namespace's or a scoped enum's enumerator is no name a program sees at file scope.
    EXPECT_EQ(value("NAMESPACED_KIND"), "(none)");
    EXPECT_EQ(value("CLASS_KIND"), "(none)");
    EXPECT_EQ(value("SCOPED_VALUE"), "(none)");
    // A name a C unit defines keeps the C definition.
    EXPECT_EQ(value("SHARED_VALUE"), "5");
    EXPECT_EQ(constantByName.at("SHARED_VALUE").source, EntrySource::MinGW);
    ASSERT_TRUE(types.count("CXX_POINT"));
    EXPECT_EQ(types.at("CXX_POINT").size, 8);
    TypesResult typeLines = checkTypes(types);
    markCplusplusOnlyTypes(typeLines.lines, cplusplusOnly);
    for (const DataLine& line : typeLines.lines) {
        // (and derived.h's interface, a header only C++ reads too)
        const bool added = line.name == "CXX_POINT" || line.name == "CXX_HOLDER" || line.name == "IDerivedLike";
        EXPECT_EQ(line.source == EntrySource::MinGWCplusplus, added) << line.name;
    }
}

TEST(MissingDeclaration, TheHeaderAnErrorNamesOrTheNameItIsAbout)
{
    struct Case {
        const char* error;
        const char* header;
        const char* name;
    };
    const Case cases[] = {
        {"you have to include <sapi.h> header before this.", "sapi.h", ""},
        {"Please include wsdapi.h instead of this header.", "wsdapi.h", ""},
        {"MMREG.H version 142 or greater to be included first", "mmreg.h", ""},
        {"unknown type name 'PROPSHEETPAGEA'", "", "PROPSHEETPAGEA"},
        {"field has incomplete type 'struct _GUID'", "", "_GUID"},
        {"use of undeclared identifier 'X1'", "", "X1"},
        {"must use 'struct' tag to refer to type 'SOCKADDR_STORAGE'", "", "SOCKADDR_STORAGE"},
        {"must use 'union' tag to refer to type 'union _U'", "", "_U"},
        {"variable has incomplete type 'enum KINDS'", "", "KINDS"},
        {"typedef redefinition with different types ('int' vs 'struct _T')", "", "_T"},
        {"unexpected type name 'LPWSTR': expected identifier", "", "LPWSTR"},
        {"'unsigned int' is no name, nor is '...'", "", ""},
        {"expected ';' after top level declarator", "", ""},
        {"C does not support default arguments", "", ""},
    };
    for (const Case& c : cases) {
        const MissingDeclaration missing = missingDeclaration(c.error);
        EXPECT_EQ(missing.header, c.header) << c.error;
        EXPECT_EQ(missing.name, c.name) << c.error;
    }
}

TEST(IdentifierAt, TheIdentifierAnErrorStandsOnElseTheNearestBeforeItOnItsLine)
{
    const std::string text = "typedef int (WSPAPI *LPFN)(int);\n  struct IPool : public IADs {\n(* 12 *)\n= 3;\n";
    struct Case {
        unsigned line;
        unsigned column;
        const char* identifier;
    };
    const Case cases[] = {
        {1, 21, "WSPAPI"},  // "expected ')'" at the '*' after a macro no header before defined
        {1, 13, "int"},     // at the '(' after a keyword (the caller finds no header for it)
        {1, 14, "WSPAPI"},  // on its first character
        {1, 17, "WSPAPI"},  // inside it
        {2, 25, "IADs"},    // "expected class name" at a base
        {2, 40, "IADs"},    // past the end of the line: the last identifier on it
        {3, 7, ""},         // only a number before it
        {4, 1, ""},         // nothing before it on its line (the line before does not count)
        {9, 1, ""},         // no such line
        {1, 0, ""},         // no location
    };
    for (const Case& c : cases) {
        EXPECT_EQ(identifierAt(text, c.line, c.column), c.identifier) << c.line << ":" << c.column;
    }
}

}  // namespace
