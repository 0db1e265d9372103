// The generated data files, read from the application folder (the working directory).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "catalogue/catalogue.h"
#include "catalogue/declaration_renderer.h"
#include "common/dialect_keywords.h"
#include "common/fields.h"

namespace {

constexpr int fewestFunctions = 9000;
constexpr int fewestTypes = 10000;
constexpr int fewestConstants = 180000;  // 125,000 of MinGW-w64, 11,000 of Wine, 17,000 GUIDs, 33,000 of the SDK metadata alone

std::string readDataFile(Category category)
{
    // Binary mode keeps each CR-LF as two bytes, which text mode on Windows would turn into one
    // and so hide a wrong line end. A file that cannot be opened yields an empty text, which the
    // line test rejects.
    std::ifstream in(dataFileName(category), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same data in two forms: the catalogue keeps file order for checks that go line by line, the
// map finds a definition by its name.
struct LoadedCategory {
    Catalogue catalogue;
    std::map<std::string, std::string> definitionOf;
};

// Reads and parses a category on first use and keeps it for the rest of the run, so the tests
// share one load of each large file. The returned reference stays valid, because a std::map does
// not move its elements when others are added.
const LoadedCategory& loaded(Category category)
{
    static std::map<Category, LoadedCategory> cache;
    auto found = cache.find(category);
    if (found == cache.end()) {
        // The entry is created inside the cache and filled there, so the parsed catalogue is never
        // copied.
        LoadedCategory& entry = cache[category];
        parseCatalogueText(entry.catalogue, readDataFile(category));
        for (std::int32_t i = 0; i < entry.catalogue.entryCount; ++i) {
            // emplace keeps the first definition of a name and ignores later ones. A repeated name
            // is therefore invisible through the map, and it is the order check in malformedLine
            // that looks for it.
            entry.definitionOf.emplace(std::string(entryName(entry.catalogue, i)), std::string(entryDefinition(entry.catalogue, i)));
        }
        found = cache.find(category);
    }
    return found->second;
}

// A missing name comes back as a text of its own, so the comparison fails with a readable message
// and the end iterator is never dereferenced.
std::string rendered(Category category, const std::string& name)
{
    const auto& definitions = loaded(category).definitionOf;
    const auto found = definitions.find(name);
    if (found == definitions.end()) return "(missing " + name + ")";
    return renderDeclaration(category, name, found->second);
}

// An entry and its complete rendering. Blanks, continuation marks and CR-LFs all count, so a
// change in the renderer's layout shows up here as well as a change in the data.
struct Golden {
    Category category;
    const char* name;
    const char* declaration;
};

// What the headers mean, written out by hand.
const Golden goldens[] = {
    {Category::Api, "MessageBox",
     "DECLARE FUNCTION MessageBox LIB \"user32\" ALIAS \"MessageBoxA\" _\r\n"
     "       (hWnd AS LONG, _\r\n"
     "        lpText AS LONG, _\r\n"
     "        lpCaption AS LONG, _\r\n"
     "        uType AS LONG) AS LONG\r\n"},
    {Category::Api, "CreateWindowEx",
     "DECLARE FUNCTION CreateWindowEx LIB \"user32\" ALIAS \"CreateWindowExA\" _\r\n"
     "       (dwExStyle AS LONG, _\r\n"
     "        lpClassName AS LONG, _\r\n"
     "        lpWindowName AS LONG, _\r\n"
     "        dwStyle AS LONG, _\r\n"
     "        X AS LONG, _\r\n"
     "        Y AS LONG, _\r\n"
     "        nWidth AS LONG, _\r\n"
     "        nHeight AS LONG, _\r\n"
     "        hWndParent AS LONG, _\r\n"
     "        hMenu AS LONG, _\r\n"
     "        hInstance AS LONG, _\r\n"
     "        lpParam AS LONG) AS LONG\r\n"},
    {Category::Api, "GetWindowText",
     "DECLARE FUNCTION GetWindowText LIB \"user32\" ALIAS \"GetWindowTextA\" _\r\n"
     "       (hWnd AS LONG, _\r\n"
     "        lpString AS LONG, _\r\n"
     "        nMaxCount AS LONG) AS LONG\r\n"},
    {Category::Api, "Sleep",
     "DECLARE FUNCTION Sleep LIB \"kernel32\" _\r\n"
     "       (dwMilliseconds AS LONG) AS LONG\r\n"},
    {Category::Api, "GetTickCount", "DECLARE FUNCTION GetTickCount LIB \"kernel32\" AS LONG\r\n"},
    // A structure by value goes on the stack field by field.
    {Category::Api, "WindowFromPoint",
     "DECLARE FUNCTION WindowFromPoint LIB \"user32\" _\r\n"
     "       (Point_x AS LONG, _\r\n"
     "        Point_y AS LONG) AS LONG\r\n"},
    // A 64-bit integer takes two stack slots.
    {Category::Api, "VerSetConditionMask",
     "DECLARE FUNCTION VerSetConditionMask LIB \"kernel32\" _\r\n"
     "       (ConditionMask_lo AS LONG, _\r\n"
     "        ConditionMask_hi AS LONG, _\r\n"
     "        TypeMask AS LONG, _\r\n"
     "        Condition AS LONG) AS LONG\r\n"},
    {Category::Api, "OpenPrinter",
     "DECLARE FUNCTION OpenPrinter LIB \"winspool.drv\" ALIAS \"OpenPrinterA\" _\r\n"
     "       (pPrinterName AS LONG, _\r\n"
     "        phPrinter AS LONG, _\r\n"
     "        pDefault AS LONG) AS LONG\r\n"},
    {Category::Types, "RECT", "TYPE RECT\r\n  left AS LONG\r\n  top AS LONG\r\n  right AS LONG\r\n  bottom AS LONG\r\nEND TYPE\r\n"},
    {Category::Types, "POINT", "TYPE POINT\r\n  x AS LONG\r\n  y AS LONG\r\nEND TYPE\r\n"},
    {Category::Types, "OSVERSIONINFO",
     "TYPE OSVERSIONINFO\r\n"
     "  dwOSVersionInfoSize AS LONG\r\n"
     "  dwMajorVersion AS LONG\r\n"
     "  dwMinorVersion AS LONG\r\n"
     "  dwBuildNumber AS LONG\r\n"
     "  dwPlatformId AS LONG\r\n"
     "  szCSDVersion AS STRING * 128\r\n"
     "END TYPE\r\n"},
    {Category::Types, "OSVERSIONINFOW",
     "TYPE OSVERSIONINFOW\r\n"
     "  dwOSVersionInfoSize AS LONG\r\n"
     "  dwMajorVersion AS LONG\r\n"
     "  dwMinorVersion AS LONG\r\n"
     "  dwBuildNumber AS LONG\r\n"
     "  dwPlatformId AS LONG\r\n"
     "  szCSDVersion(0 TO 127) AS WORD\r\n"
     "END TYPE\r\n"},
    {Category::Types, "MSG",
     "TYPE MSG\r\n  hwnd AS LONG\r\n  message AS LONG\r\n  wParam AS LONG\r\n  lParam AS LONG\r\n  time AS LONG\r\n"
     "  pt AS POINT\r\nEND TYPE\r\n"},
    {Category::Types, "SYSTEMTIME",
     "TYPE SYSTEMTIME\r\n  wYear AS WORD\r\n  wMonth AS WORD\r\n  wDayOfWeek AS WORD\r\n  wDay AS WORD\r\n  wHour AS WORD\r\n"
     "  wMinute AS WORD\r\n  wSecond AS WORD\r\n  wMilliseconds AS WORD\r\nEND TYPE\r\n"},
    // The union's first largest alternative, the two 32-bit halves.
    {Category::Types, "LARGE_INTEGER", "TYPE LARGE_INTEGER\r\n  LowPart AS LONG\r\n  HighPart AS LONG\r\nEND TYPE\r\n"},
    // The gap before an 8-aligned double, as a 32-bit Windows compiler leaves it.
    {Category::Types, "PDH_FMT_COUNTERVALUE",
     "TYPE PDH_FMT_COUNTERVALUE\r\n  CStatus AS LONG\r\n  pad_4(0 TO 3) AS BYTE\r\n  doubleValue AS DOUBLE\r\nEND TYPE\r\n"},
    // A member structure known only by its typedef stays that type; its Flags are not repeated.
    {Category::Types, "KSPROPERTY_CAMERACONTROL_S",
     "TYPE KSPROPERTY_CAMERACONTROL_S\r\n  Property AS KSPROPERTY\r\n  Value AS LONG\r\n  Flags AS LONG\r\n"
     "  Capabilities AS LONG\r\n  pad_36(0 TO 3) AS BYTE\r\nEND TYPE\r\n"},
    // y and Y are one name to the dialect.
    {Category::Types, "YxyCOLOR", "TYPE YxyCOLOR\r\n  Y AS WORD\r\n  x AS WORD\r\n  y_2 AS WORD\r\nEND TYPE\r\n"},
    {Category::Const, "WM_USER", "$DEFINE WM_USER &H400\r\n"},
    {Category::Const, "MAX_PATH", "$DEFINE MAX_PATH 260\r\n"},
    {Category::Const, "WS_OVERLAPPEDWINDOW", "$DEFINE WS_OVERLAPPEDWINDOW &HCF0000\r\n"},
    {Category::Const, "INVALID_HANDLE_VALUE", "$DEFINE INVALID_HANDLE_VALUE -1\r\n"},
    {Category::Const, "HKEY_LOCAL_MACHINE", "$DEFINE HKEY_LOCAL_MACHINE &H80000002\r\n"},
    {Category::Const, "IDC_ARROW", "$DEFINE IDC_ARROW 32512\r\n"},
    {Category::Const, "HWND_MESSAGE", "$DEFINE HWND_MESSAGE -3\r\n"},
    {Category::Const, "GL_TRIANGLES", "$DEFINE GL_TRIANGLES &H4\r\n"},
    // The driver kit's headers define it again over 1i64, which must not reach this one.
    {Category::Const, "XSTATE_MASK_LEGACY", "$DEFINE XSTATE_MASK_LEGACY 3\r\n"},
    {Category::Const, "REGSTR_PATH_SETUP", "$DEFINE REGSTR_PATH_SETUP \"Software\\Microsoft\\Windows\\CurrentVersion\"\r\n"},
};

TEST(CatalogueData, KnownDeclarationsRenderAsTheHeadersMeanThem)
{
    // EXPECT rather than ASSERT lets the loop go on, so one run lists each declaration that
    // differs.
    for (const Golden& golden : goldens) EXPECT_EQ(rendered(golden.category, golden.name), golden.declaration) << golden.name;
}

// Apis.txt lines of functions a plain reading of the prototypes misses, one or two per rule.
const char* const indirectFunctionLines[] = {
    // A function-like macro over memmove, memset or another function.
    "RtlMoveMemory|kernel32,,Destination.l,Source.l,Length.l",
    "RtlZeroMemory|kernel32,,Destination.l,Length.l",
    "ImageList_AddIcon|comctl32,,himl.l,hicon.l",
    "IsEqualGUID|ole32,,rguid1.l,rguid2.l",
    // Renamed to an intrinsic, or to kernel32's K32 form, which psapi's own export is beside.
    "InterlockedIncrement|kernel32,,Addend.l",
    "EnumProcesses|psapi,,lpidProcess.l,cb.l,cbNeeded.l",
    "GetModuleBaseName|psapi,A,hProcess.l,hModule.l,lpBaseName.l,nSize.l",
    "K32EnumProcesses|kernel32,,lpidProcess.l,cb.l,cbNeeded.l",
    // An empty parameter list.
    "IsThemeActive|uxtheme,,",
    "DwmFlush|dwmapi,,",
    // The W form under its full name beside the A form under the plain name.
    "SendMessage|user32,A,hWnd.l,Msg.l,wParam.l,lParam.l",
    "SendMessageW|user32,,hWnd.l,Msg.l,wParam.l,lParam.l",
    "lstrlenW|kernel32,,lpString.l",
    // The library that has exported it longest, not a later re-export.
    "OpenThreadToken|advapi32,,ThreadHandle.l,DesiredAccess.l,OpenAsSelf.l,TokenHandle.l",
    ("CreateProcessAsUserW|advapi32,,hToken.l,lpApplicationName.l,lpCommandLine.l,lpProcessAttributes.l,lpThreadAttributes.l,"
     "bInheritHandles.l,dwCreationFlags.l,lpEnvironment.l,lpCurrentDirectory.l,lpStartupInfo.l,lpProcessInformation.l"),
    "ScriptShape|usp10,,hdc.l,psc.l,pwcChars.l,cChars.l,cMaxGlyphs.l,psa.l,pwOutGlyphs.l,pwLogClust.l,psva.l,pcGlyphs.l",
    // The OpenGL headers and the driver kit's native API.
    "glBegin|opengl32,,mode.l",
    "gluPerspective|glu32,,fovy.DOUBLE,aspect.DOUBLE,zNear.DOUBLE,zFar.DOUBLE",
    "RtlGetVersion|ntdll,,lpVersionInformation.l",
    // Declared by a header whose import library lacks it; its DLL's export table has it.
    "InitializeFlatSB|comctl32,,hwnd.l",
    "UninitializeFlatSB|comctl32,,hwnd.l",
    "FlatSB_EnableScrollBar|comctl32,,hwnd.l,nBar.l,flags.l",
    "FlatSB_SetScrollInfo|comctl32,,hwnd.l,code.l,psi.l,fRedraw.l",
    "GdipCreateEffect|gdiplus,,guid_Data1.l,guid_Data2.l,guid_Data4.l,guid_Data4_1.l,effect.l",
    // (named by Wine's definition)
    "GdipDrawImageFX|gdiplus,,graphics.l,image.l,src_rect.l,transform.l,effect.l,imageattr.l,src_unit.l",
    "GetFileVersionInfoSizeEx|version,A,dwFlags.l,lpwstrFilename.l,lpdwHandle.l",
    "GetFileVersionInfoSizeExW|version,,dwFlags.l,lpwstrFilename.l,lpdwHandle.l",
    // Declared by Wine's headers only, proven by the import library or by the header's DLL.
    "NtReadVirtualMemory|ntdll,,process.l,addr.l,buffer.l,size.l,bytes_read.l",
    "ImageList_GetImageRect|comctl32,,himl.l,i.l,lpRect.l",
    // (the A and the W form each named by its own definition in Wine)
    "DrawCaptionTemp|user32,A,hwnd.l,hdc.l,rect.l,hFont.l,hIcon.l,str.l,uFlags.l",
    "DrawCaptionTempW|user32,,hwnd.l,hdc.l,rect.l,font.l,icon.l,str.l,flags.l",
    "AllocateAndGetTcpTableFromStack|iphlpapi,,ppTcpTable.l,bOrder.l,heap.l,flags.l",
    // Declared by Wine's headers alone before MinGW-w64 12, whose mciapi.h names its parameter.
    "mciExecute|winmm,,pszCommand.l",
    // Declared by its header only for C++; a reference parameter (const RectF&, const PointF&) is a pointer.
    // (their names Wine's; string, a keyword of the dialect, is lpString)
    "GdipMeasureCharacterRanges|gdiplus,,graphics.l,lpString.l,length.l,font.l,layoutRect.l,stringFormat.l,regionCount.l,regions.l",
    "GdipEnumerateMetafileDestPoint|gdiplus,,graphics.l,metafile.l,dest.l,callback.l,cb_data.l,attrs.l",
    // Declared by the Windows SDK metadata only, proven by the import library of the DLL it names,
    // with its parameters' names; an 8-byte integer and a double by value; an A/W pair.
    "InternetFreeCookies|wininet,,pCookies.l,dwCookieCount.l",
    "InitPropVariantFromInt32Vector|propsys,,prgn.l,cElems.l,ppropvar.l",
    "WerRegisterExcludedMemoryBlock|kernel32,,address.l,size.l",
    "PropVariantToInt64WithDefault|propsys,,propvarIn.l,llDefault_lo.l,llDefault_hi.l",
    "PropVariantToDoubleWithDefault|propsys,,propvarIn.l,dblDefault.DOUBLE",
    "ImportCookieFile|wininet,A,szFilename.l",
    "ImportCookieFileW|wininet,,szFilename.l",
    // The header declares it cdecl where its import is stdcall: the SDK's declaration stands in.
    "NdfCloseIncident|ndfapi,,handle.l",
    // No import library exports it; Wine's export list of the metadata's DLL does, as stdcall with
    // arguments of the metadata's stack bytes (amsi's AmsiInitialize(wstr ptr)); the metadata's names.
    "AmsiInitialize|amsi,,appName.l,amsiContext.l",
    "RunSetupCommand|advpack,A,hWnd.l,szCmdName.l,szInfSection.l,szDir.l,lpszTitle.l,phEXE.l,dwFlags.l,pvReserved.l",
    "ApplyPatchToFile|mspatcha,A,PatchFileName.l,OldFileName.l,NewFileName.l,ApplyOptionFlags.l",
    "HlinkCreateFromString|hlink,,pwzTarget.l,pwzLocation.l,pwzFriendlyName.l,pihlsite.l,dwSiteData.l,piunkOuter.l,riid.l,ppvObj.l",
    "CryptUIDlgViewCertificate|cryptui,A,pCertViewInfo.l,pfPropertiesChanged.l",
    // Declared by nothing, exported by an import library (_MessageBoxTimeoutA@24) and defined by
    // Wine's source of that DLL, named by that definition; DllGetVersion once, for shell32, which
    // claims it before comctl32 and shlwapi.
    "MessageBoxTimeout|user32,A,hWnd.l,text.l,title.l,uType.l,langid.l,timeout.l",
    "MessageBoxTimeoutW|user32,,hWnd.l,text.l,title.l,uType.l,langid.l,timeout.l",
    "SetWindowCompositionAttribute|user32,,hwnd.l,data.l",
    "DllGetVersion|shell32,,pdvi.l",
    "MD5Init|advapi32,,ctx.l",
};

// Apis.txt lines whose prototypes name no parameter: by the SDK metadata where it names them
// (InitCommonControlsEx(const INITCOMMONCONTROLSEX *picce); FlatSB_SetScrollInfo's psi above), else
// by Wine's definitions (the metadata names GetOpenFileNameA's param0; Wine's is
// GetOpenFileNameA(LPOPENFILENAMEA ofn), DrawFrameControl(HDC hdc, LPRECT rc, UINT uType, UINT uState)),
// else by the type rule (GdipCreateBitmapFromDirectDrawSurface).
const char* const unnamedPrototypeLines[] = {
    "GetOpenFileName|comdlg32,A,ofn.l",
    "DrawFrameControl|user32,,hdc.l,rc.l,uType.l,uState.l",
    "GdipCreateBitmapFromFile|gdiplus,,filename.l,bitmap.l",
    "InitCommonControlsEx|comctl32,,picce.l",
    "GdipCreateBitmapFromDirectDrawSurface|gdiplus,,lpIDirectDrawSurface7.l,lpGpBitmap.l",
};
// Functions whose parameters a source really names p1, p2 (Wine's ODBCCPlApplet(LONG i, LONG j, LONG *p1, LONG *p2),
// I_NetNameCompare(LPVOID p1, LPWSTR wkgrp, LPWSTR comp, LPVOID p4, LPVOID p5)).
const char* const placeholderNamesOfASource[] = {"ODBCCPlApplet", "I_NetNameCompare", "I_NetNameValidate"};

// Types.txt lines whose members C names like a keyword of the dialect.
const char* const keywordMemberLines[] = {
    "INPUT|dwType.l,mi.MOUSEINPUT",
    ("NETLOGON_NETWORK_INFO|Identity.NETLOGON_LOGON_IDENTITY_INFO,LmChallenge.LM_CHALLENGE,NtChallengeResponse.ANSI_STRING,"
     "LmChallengeResponse.ANSI_STRING"),
};

// The data file's line of the entry that an expected line names.
std::string lineOfName(Category category, const std::string& expected)
{
    const auto& definitions = loaded(category).definitionOf;
    const std::string name = expected.substr(0, expected.find('|'));
    const auto found = definitions.find(name);
    return found == definitions.end() ? "(missing)" : name + "|" + found->second;
}

TEST(CatalogueData, FunctionsTheHeadersReachIndirectly)
{
    for (const std::string line : indirectFunctionLines) EXPECT_EQ(lineOfName(Category::Api, line), line);
}

TEST(CatalogueData, EveryParameterIsNamedAndNoNameIsAKeyword)
{
    for (const std::string line : unnamedPrototypeLines) EXPECT_EQ(lineOfName(Category::Api, line), line);
    for (const std::string line : keywordMemberLines) EXPECT_EQ(lineOfName(Category::Types, line), line);
    const auto& types = loaded(Category::Types).definitionOf;
    EXPECT_EQ(types.count("STRING"), 0u);  // winternl.h's counted string, under its other name
    EXPECT_EQ(types.count("ANSI_STRING"), 1u);

    // A parameter p1, p2_lo... is the placeholder of a name no source gave.
    auto isPlaceholder = [](std::string_view name) {
        if (name.size() < 2 || name[0] != 'p' || name[1] < '0' || name[1] > '9') return false;
        std::size_t end = 1;
        while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
        return end == name.size() || name[end] == '_';
    };
    int placeholders = 0;
    int keywords = 0;
    for (const Category category : {Category::Const, Category::Types, Category::Api}) {
        for (const auto& [name, definition] : loaded(category).definitionOf) {
            if (isDialectKeywordWord(name) && ++keywords <= 10) ADD_FAILURE() << dataFileName(category) << ": " << name;
            if (category == Category::Const) continue;
            // Types.txt: every member; Apis.txt: every field after the library and the alias suffix.
            const std::size_t fields = countOf(definition, ',') + 1;
            for (std::size_t k = category == Category::Api ? 3 : 1; k <= fields; ++k) {
                const std::string_view member = fieldOf(fieldOf(definition, ',', static_cast<int>(k)), '.', 1);
                const std::string_view memberName = member.substr(0, member.find('('));
                if (memberName.empty()) continue;
                if (isDialectKeywordWord(memberName) && ++keywords <= 10) ADD_FAILURE() << name << " names " << memberName;
                const bool spelledSo = std::find(std::begin(placeholderNamesOfASource), std::end(placeholderNamesOfASource), name) !=
                                       std::end(placeholderNamesOfASource);
                if (category == Category::Api && !spelledSo && isPlaceholder(memberName) && ++placeholders <= 10) {
                    ADD_FAILURE() << name << ": " << definition;
                }
            }
        }
    }
    EXPECT_EQ(keywords, 0);
    EXPECT_EQ(placeholders, 0);
}

// Constants.txt lines of enumerators, each with the value its header gives it.
const char* const enumeratorLines[] = {
    "CLSCTX_INPROC_SERVER|&H1",  // = 0x1: spelled as its initialiser
    "COINIT_APARTMENTTHREADED|&H2",
    "VT_BSTR|8",
    "DWMWA_EXTENDED_FRAME_BOUNDS|9",  // no initialiser: one more than the one before
    "TokenElevation|20",
    "SecurityImpersonation|2",
    "PROCESS_PER_MONITOR_DPI_AWARE|2",
    "UnitPixel|2",  // GDI+'s, from a header of a subfolder
    "BP_PUSHBUTTON|1",
    "CONST_ATTENDEE_ID_DEFAULT|&HFFFFFFFF",  // an enum of type long long, beside -1
};

TEST(CatalogueData, EnumeratorsAreConstants)
{
    for (const std::string line : enumeratorLines) EXPECT_EQ(lineOfName(Category::Const, line), line);
}

// Lines of headers that parse only after another header (wsdbase.h after winsock2.h, wsdtypes.h
// through wsdhost.h) or with what a program defines to include them (SECURITY_WIN32, MPR50, an
// API version of wsman.h).
const char* const headersReadAsProgramsReadThem[] = {
    "NameSamCompatible|2",
    "NEGOSSP_NAME_A|\"Negotiate\"",
    "MS_ROUTER_VERSION|&H500",
    "WSMAN_FLAG_AUTH_BASIC|&H8",
    "WSD_CONFIG_MAX_INBOUND_MESSAGE_SIZE|1",
    "WSD_PT_UDP|&H1",
};
const char* const typesOfHeadersReadAsProgramsReadThem[] = {
    "WSD_CONFIG_PARAM|configParamType.l,pConfigData.l,dwConfigDataSize.l",
    "WSD_SOAP_FAULT_CODE|Value.l,Subcode.l",
    "IP_LOCAL_BINDING|Address.l,Mask.l",
    "WSMAN_DATA_TEXT|bufferLength.l,buffer.l",
};

TEST(CatalogueData, HeadersAreReadAsAProgramReadsThem)
{
    for (const std::string line : headersReadAsProgramsReadThem) EXPECT_EQ(lineOfName(Category::Const, line), line);
    for (const std::string line : typesOfHeadersReadAsProgramsReadThem) EXPECT_EQ(lineOfName(Category::Types, line), line);
}

// What the headers declare for the newest Windows they know (NTDDI_VERSION 0x0A00000C of
// MinGW-w64 12) and not for the first Windows 10.
TEST(CatalogueData, TheNewestWindowsTheHeadersDescribe)
{
    for (const std::string line : {"NTDDI_VERSION|&HA00000C", "_WIN32_WINNT|&HA00", "LOAD_LIBRARY_SEARCH_SYSTEM32_NO_FORWARDER|&H4000",
                                   "PSEUDOCONSOLE_INHERIT_CURSOR|1", "SPI_GETHANDEDNESS|&H2024"}) {
        EXPECT_EQ(lineOfName(Category::Const, line), line);
    }
    // A COORD by value takes one stack slot.
    const std::string pseudoConsole = "CreatePseudoConsole|kernel32,,size_X.l,hInput.l,hOutput.l,dwFlags.l,phPC.l";
    EXPECT_EQ(lineOfName(Category::Api, pseudoConsole), pseudoConsole);
}

// What MinGW-w64 12 of Debian's stable release adds and mends: the window attributes of Windows
// 11's desktop window manager; the compression API of cabinet, the report store of wer, UI
// Automation and the web services; a mitigation policy whose bit fields fill one DWORD (MinGW-w64
// 10 gave them 33 bits, 8 bytes); and a member of an anonymous union named from the C source, not
// from the folder of its header.
TEST(CatalogueData, WhatTheStableReleasesHeadersAdd)
{
    for (const std::string line : {"DWMWA_USE_IMMERSIVE_DARK_MODE|20", "DWMWA_WINDOW_CORNER_PREFERENCE|33",
                                   "DWMWA_SYSTEMBACKDROP_TYPE|38", "DWMWCP_ROUND|2"}) {
        EXPECT_EQ(lineOfName(Category::Const, line), line);
    }
    for (const std::string line : {"CreateCompressor|cabinet,,Algorithm.l,AllocationRoutines.l,CompressorHandle.l",
                                   "WerStoreOpen|wer,,repStoreType.l,phReportStore.l",
                                   "UiaRaiseAutomationEvent|uiautomationcore,,provider.l,id.l",
                                   "WsCreateError|webservices,,properties.l,propertyCount.l,error.l"}) {
        EXPECT_EQ(lineOfName(Category::Api, line), line);
    }
    for (const std::string line : {"PROCESS_MITIGATION_DYNAMIC_CODE_POLICY|Flags.l", "IMAGE_LINENUMBER|Type_SymbolTableIndex.l,Linenumber.WORD",
                                   "RAS_PARAMS_VALUE|String_Length.l,String_Data.l"}) {
        EXPECT_EQ(lineOfName(Category::Types, line), line);
    }
}

// What headers that do not parse after windows.h give when read as they must be: a kernel-mode
// header in the driver kit's unit (ntdll's transaction manager), a header only C++ reads (its
// constants and types as entries of C++); and gamemode's functions, which the new import
// libraries name by an API set only, kept from the previous sets' import libraries.
TEST(CatalogueData, HeadersReadInOtherUnitsAndFunctionsKeptFromThePreviousSets)
{
    for (const std::string line : {"NtCreateEnlistment|ntdll,,EnlistmentHandle.l,DesiredAccess.l,ResourceManagerHandle.l,"
                                   "TransactionHandle.l,ObjectAttributes.l,CreateOptions.l,NotificationMask.l,EnlistmentKey.l",
                                   "HasExpandedResources|gamemode,,hasExpandedResources.l", "ReleaseExclusiveCpuSets|gamemode,,"}) {
        EXPECT_EQ(lineOfName(Category::Api, line), line);
    }
    for (const std::string line : {"DXC_CP_UTF8|65001", "DIRECTX_MATH_VERSION|314", "DQTYPE_THREAD_DEDICATED|1"}) {
        EXPECT_EQ(lineOfName(Category::Const, line), line);
    }
    const std::string options = "DispatcherQueueOptions|dwSize.l,threadType.l,apartmentType.l";
    EXPECT_EQ(lineOfName(Category::Types, options), options);
}

// Headers read once their first error's lack is found where the message names nothing, or as a
// program that uses them defines: msoav.h as the antivirus vendor sees it (AVVENDOR), iiisext.h as
// C++ after iads.h's IADs (the identifier at "expected class name"), wsdclient.h and wsddisco.h as
// C++ after wsdbase.h alone (in C they need wsdhost.h, and then wsdtypes.h, which has no guard,
// comes twice).
TEST(CatalogueData, HeadersReadAfterWhatTheirFirstErrorLacksOrWithWhatAProgramDefines)
{
    for (const std::string line : {"MSOAVINFO|cbsize.l,fPath.l,hwnd.l,u_pwzFullPath.l,pwzHostName.l,pwzOrigURL.l",
                                   "IOfficeAntiVirus|lpVtbl.l", "IISApplicationPool|pad_0(0 TO 3).b",
                                   "IWSDDeviceProxy|pad_0(0 TO 3).b", "IWSDiscoveryProvider|pad_0(0 TO 3).b"}) {
        EXPECT_EQ(lineOfName(Category::Types, line), line);
    }
    const std::string guid = "IID_IOfficeAntiVirus|\"{56FFCC30-D398-11D0-B2AE-00A0C908FA49}\"";
    EXPECT_EQ(lineOfName(Category::Const, guid), guid);
}

// What the headers that needed a prerequisite or the C++ standard library give: ksproxy.h after
// ks.h (its pipes' structures, interfaces and enumerators, spelled as the header writes them),
// comdef.h with libstdc++'s <new> (its C++ structures), and the functions of Wine's wdm.h, read
// after windows.h with its prerequisites.
TEST(CatalogueData, HeadersReadWithTheirPrerequisitesOrTheStandardLibrary)
{
    for (const std::string line : {"PIPE_DIMENSIONS|AllocatorPin.KS_COMPRESSION,MaxExpansionPin.KS_COMPRESSION,EndPin.KS_COMPRESSION",
                                   "IKsTopology|lpVtbl.l", "Font|pad_0(0 TO 3).b"}) {
        EXPECT_EQ(lineOfName(Category::Types, line), line);
    }
    for (const std::string line : {"PipeFactor_Align|&H200", "AllocatorStrategy_MinimizeFrameSize|&H2"}) {
        EXPECT_EQ(lineOfName(Category::Const, line), line);
    }
    const std::string query = "ZwQuerySystemInformation|ntdll,,class.l,info.l,size.l,ret_size.l";
    EXPECT_EQ(lineOfName(Category::Api, query), query);
}

// A structure that ends in an array of unspecified size shows its first element, as one declared
// with ANYSIZE_ARRAY does; one that begins in the tail padding keeps C's size.
TEST(CatalogueData, AnArrayOfUnspecifiedSizeIsOneElement)
{
    for (const std::string line : {
             "WLAN_INTERFACE_INFO_LIST|dwNumberOfItems.l,dwIndex.l,InterfaceInfo(0 TO 0).WLAN_INTERFACE_INFO",
             "TOKEN_PRIVILEGES|PrivilegeCount.l,Privileges(0 TO 0).LUID_AND_ATTRIBUTES",
             "WSAPOLLDATA|result.l,fds.l,timeout.l,fdArray(0 TO 0).WSAPOLLFD",  // declared [0]
             "SOCKET_PEER_TARGET_NAME|SecurityProtocol.l,pad_4(0 TO 3).b,PeerAddress.SOCKADDR_STORAGE,PeerTargetNameStringLen.l,"
             "AllStrings(0 TO 0).WORD,pad_142(0 TO 1).b",
         }) {
        EXPECT_EQ(lineOfName(Category::Types, line), line);
    }
}

// Where MinGW-w64's and Wine's headers differ, the Windows SDK metadata decides: Wine's value
// (PRINTER_OPTION_NO_CACHE, whose enum lost its values in MinGW-w64's winspool.h; Wine's
// CRED_MAX_CREDENTIAL_BLOB_SIZE, written 5 * CRED_MAX_BLOB_SIZE, in decimal), Wine's layout
// (PROPSHEETPAGE's newest version), MinGW-w64's C++ layout (MIB_IPDESTROW), the reviewed list
// (MCN_GETDAYSTATE; LINEFORWARD of the newest TAPI); MinGW-w64's where the metadata agrees with it
// or cannot decide.
TEST(CatalogueData, ValuesDecidedByTwoWitnesses)
{
    for (const std::string line : {"PRINTER_OPTION_NO_CACHE|1", "PRINTER_OPTION_CACHE|2", "CRED_MAX_CREDENTIAL_BLOB_SIZE|2560",
                                   "IP6_ADDRESS_STRING_LENGTH|65", "FileCaseSensitiveInfo|23", "MCN_GETDAYSTATE|-747",
                                   "MCN_SELCHANGE|-749", "_WIN32_WINNT|&HA00", "SOMAXCONN|&H7FFFFFFF", "HOTKEYF_EXT|&H8",
                                   "ADS_RIGHT_ACCESS_SYSTEM_SECURITY|&H1000000"}) {
        EXPECT_EQ(lineOfName(Category::Const, line), line);
    }
    for (const std::string line : {
             "MIB_IPDESTROW|ForwardRow.MIB_IPFORWARDROW,dwForwardPreference.l,dwForwardViewSet.l",
             "MIB_IPDESTTABLE|dwNumEntries.l,table(0 TO 0).MIB_IPDESTROW",
             "PROPSHEETPAGEA|dwSize.l,dwFlags.l,hInstance.l,pszTemplate.l,hIcon.l,pszTitle.l,pfnDlgProc.l,lParam.l,pfnCallback.l,"
             "pcRefParent.l,pszHeaderTitle.l,pszHeaderSubTitle.l,hActCtx.l,hbmHeader.l",
             "PROPSHEETPAGE|dwSize.l,dwFlags.l,hInstance.l,pszTemplate.l,hIcon.l,pszTitle.l,pfnDlgProc.l,lParam.l,pfnCallback.l,"
             "pcRefParent.l,pszHeaderTitle.l,pszHeaderSubTitle.l,hActCtx.l,hbmHeader.l",
             // Another name of the structure, which the metadata lacks, follows it.
             "PROPSHEETPAGEA_LATEST|dwSize.l,dwFlags.l,hInstance.l,pszTemplate.l,hIcon.l,pszTitle.l,pfnDlgProc.l,lParam.l,"
             "pfnCallback.l,pcRefParent.l,pszHeaderTitle.l,pszHeaderSubTitle.l,hActCtx.l,hbmHeader.l",
             // The newest TAPI's, which the reviewed list keeps where the metadata and Wine have TAPI 2's.
             "LINEFORWARD|dwForwardMode.l,dwCallerAddressSize.l,dwCallerAddressOffset.l,dwDestCountryCode.l,dwDestAddressSize.l,"
             "dwDestAddressOffset.l,dwCallerAddressType.l,dwDestAddressType.l",
             "LINEFORWARDLIST|dwTotalSize.l,dwNumEntries.l,ForwardList(0 TO 0).LINEFORWARD",
             // Version 3 is what MinGW-w64 and Wine both declare.
             "PROPSHEETPAGEA_V3|dwSize.l,dwFlags.l,hInstance.l,pszTemplate.l,hIcon.l,pszTitle.l,pfnDlgProc.l,lParam.l,"
             "pfnCallback.l,pcRefParent.l,pszHeaderTitle.l,pszHeaderSubTitle.l,hActCtx.l",
         }) {
        EXPECT_EQ(lineOfName(Category::Types, line), line);
    }
}

// A constant that no header of either set defines comes from the SDK metadata, in decimal within
// 16 bits, else in hex (an HRESULT as its 32-bit pattern, a 64-bit value with up to 16 digits), a
// Single or Double in decimal; one that Wine's headers define is Wine's (CB_MULTIPLEADDSTRING, which
// MinGW-w64 defines for Windows CE only, as Wine's winuser.h writes it). Not the members that the
// metadata's enum definitions give by hand (PRINTER_DELETE, HEAP_NONE, its ALLOW_NONCLIENT for the
// SDK's STAP_ALLOW_NONCLIENT), values of scoped enums (ANSIX923), pointer-typed constants
// (CAT_MEMBERINFO2_STRUCT, a MAKEINTRESOURCE value) nor a string outside Windows-1252 (wszACUTE, a
// combining accent).
TEST(CatalogueData, ConstantsOnlyTheMetadataDefines)
{
    for (const std::string line : {"EWX_SYSTEM_INITIATED|&H10000000", "LB_MULTIPLEADDSTRING|433", "CB_MULTIPLEADDSTRING|&H163", "DS_DS_8_FLAG|16384",
                                   "APOERR_INVALID_INPUTID|&H887D000E", "DEBUG_STATUS_WAIT_TIMEOUT|&H200000000",
                                   "CACHEGROUP_ID_BUILTIN_STICKY|&H1000000000000007", "D3D11_FLOAT_TO_SRGB_OFFSET|0.055",
                                   "AUDIO_MAX_FRAMERATE|384000", "BCRYPT_ECC_CURVE_SECP160R1|\"secP160r1\""}) {
        EXPECT_EQ(lineOfName(Category::Const, line), line);
    }
    const auto& constants = loaded(Category::Const).definitionOf;
    for (const char* name :
         {"PRINTER_DELETE", "HEAP_NONE", "ALLOW_NONCLIENT", "ANSIX923", "CAT_MEMBERINFO2_STRUCT", "wszACUTE"}) {
        EXPECT_EQ(constants.count(name), 0u) << name;
    }
}

// Two entries must never import one export of one library (FooA listed both as Foo with the
// alias A and under its full name). A W form comes from the A form's library and, where it takes
// as many slots (GetStringTypeA has a Locale more, StrFormatByteSizeW a 64-bit size), the same
// parameter codes.
TEST(CatalogueData, EveryExportOfALibraryOnceAndWideFormsMatchTheirAnsiForms)
{
    const auto& apis = loaded(Category::Api).definitionOf;
    // Maps each imported function, written library!export, to the first entry that used it.
    std::map<std::string, std::string> entryOfImport;
    int repeated = 0;
    int differing = 0;
    for (const auto& [name, definition] : apis) {
        // Field 1 is the library and field 2 the alias letter, which is appended to the name to
        // form the export. MessageBox with "user32,A,..." gives user32!MessageBoxA, and so would
        // an entry MessageBoxA with "user32,,...": that clash is what the map catches.
        const std::string import = std::string(fieldOf(definition, ',', 1)) + "!" + name + std::string(fieldOf(definition, ',', 2));
        const auto earlier = entryOfImport.emplace(import, name);
        // The count goes on past ten while the messages stop, so a systematic error does not flood
        // the output and the total at the end is still right. The same pattern serves the other
        // large loops.
        if (!earlier.second && ++repeated <= 10) ADD_FAILURE() << import << " by " << earlier.first->second << " and " << name;

        // The length test keeps a function called just W from being paired with an empty name.
        if (name.size() < 2 || name.back() != 'W') continue;
        const auto ansi = apis.find(name.substr(0, name.size() - 1));
        // A name that merely happens to end in W drops out here: without the W it must be listed
        // too, and with the alias A. SendMessageW qualifies because SendMessage is listed as
        // "user32,A,...".
        if (ansi == apis.end() || fieldOf(ansi->second, ',', 2) != "A") continue;
        // Fields are one more than the commas: "user32,A,hWnd.l" has two commas and three fields.
        const std::size_t fields = countOf(definition, ',') + 1;
        const bool asManySlots = fields == countOf(ansi->second, ',') + 1;
        // The library has to agree in any case; the parameter codes are compared only when both
        // forms have equally many fields.
        bool same = fieldOf(definition, ',', 1) == fieldOf(ansi->second, ',', 1);
        // Starts at 3 because library and alias come first, and compares just the part after the
        // dot, so parameters may be named differently. The loop ends at the first difference.
        for (std::size_t k = 3; same && asManySlots && k <= fields; ++k) {
            same = fieldOf(fieldOf(definition, ',', static_cast<int>(k)), '.', 2) == fieldOf(fieldOf(ansi->second, ',', static_cast<int>(k)), '.', 2);
        }
        if (!same && ++differing <= 10) ADD_FAILURE() << name << "|" << definition << " against " << ansi->second;
    }
    EXPECT_EQ(repeated, 0);
    EXPECT_EQ(differing, 0);
}

// Types.txt lines of structures under the plain name that their header makes a macro for the A
// form (__MINGW_NAME_AW, a #define outside UNICODE, another plain name): the A form's layout.
const char* const plainNameTypeLines[] = {
    ("LVITEM|mask.l,iItem.l,iSubItem.l,state.l,stateMask.l,pszText.l,cchTextMax.l,iImage.l,lParam.l,iIndent.l,iGroupId.l,"
     "cColumns.l,puColumns.l,piColFmt.l,iGroup.l"),
    "BROWSEINFO|hwndOwner.l,pidlRoot.l,pszDisplayName.l,lpszTitle.l,ulFlags.l,lpfn.l,lParam.l,iImage.l",
    "TVITEM|mask.l,hItem.l,state.l,stateMask.l,pszText.l,cchTextMax.l,iImage.l,iSelectedImage.l,cChildren.l,lParam.l",
    ("CHARFORMAT|cbSize.l,dwMask.l,dwEffects.l,yHeight.l,yOffset.l,crTextColor.l,bCharSet.b,bPitchAndFamily.b,szFaceName.s32,"
     "pad_58(0 TO 1).b"),
    "TOOLINFO|cbSize.l,uFlags.l,hwnd.l,uId.l,rect.RECT,hinst.l,lpszText.l,lParam.l,lpReserved.l",
};

TEST(CatalogueData, StructuresUnderThePlainNameOfTheirAnsiAndWideForms)
{
    for (const std::string line : plainNameTypeLines) EXPECT_EQ(lineOfName(Category::Types, line), line);
    const auto& types = loaded(Category::Types).definitionOf;
    // Not the pointer typedefs, whose header makes them macros too.
    for (const char* name : {"LPLVITEM", "LPTVITEM", "LPCHARFORMAT"}) EXPECT_EQ(types.count(name), 0u) << name;
}

// Types.txt lines of structures under a macro that renames them without an A and W pair
// (commctrl.h's old NM_LISTVIEW, winsock2.h's WSAOVERLAPPED for windows.h's OVERLAPPED) or as an
// old A name (TOOLINFOA for TTTOOLINFOA): the layout of the type the macro names.
const char* const renamedTypeLines[] = {
    "NM_LISTVIEW|hdr.NMHDR,iItem.l,iSubItem.l,uNewState.l,uOldState.l,uChanged.l,ptAction.POINT,lParam.l",
    "WSAOVERLAPPED|Internal.l,InternalHigh.l,Offset.l,OffsetHigh.l,hEvent.l",
    "TOOLINFOA|cbSize.l,uFlags.l,hwnd.l,uId.l,rect.RECT,hinst.l,lpszText.l,lParam.l,lpReserved.l",
};

TEST(CatalogueData, StructuresUnderAMacroThatRenamesThem)
{
    for (const std::string line : renamedTypeLines) EXPECT_EQ(lineOfName(Category::Types, line), line);
    // Not the names COM headers set anew for each interface they declare.
    const auto& types = loaded(Category::Types).definitionOf;
    for (const char* name : {"INTERFACE", "METHOD_PREFIX"}) EXPECT_EQ(types.count(name), 0u) << name;
}

// The dialect does not tell letter case apart: RECT and GDI+'s Rect, PRIX16 and PRIx16 would be
// one name to it.
// A constant and a structure that only Wine's headers define come from them (amsi.h, appmodel.h);
// GUIDs as string constants in the registry form, from MinGW-w64's headers (oaidl.h's
// IID_IDispatch, through DEFINE_OLEGUID's kin and knownfolders.h's DEFINE_KNOWN_FOLDER), Wine's
// (uiautomationclient.h) and the SDK metadata alone (appxpackaging's interface); a name whose
// sources give two values is none (MinGW-w64's cdonts.h has another IID_Folder than shldisp.h).
TEST(CatalogueData, WinesConstantsAndStructuresAndTheGuidsOfEverySource)
{
    for (const std::string line : {"AMSI_RESULT_DETECTED|&H8000", "AMSI_RESULT_NOT_DETECTED|&H1",
                                   "IID_IDispatch|\"{00020400-0000-0000-C000-000000000046}\"",
                                   "IID_IUnknown|\"{00000000-0000-0000-C000-000000000046}\"",
                                   "IID_IPicture|\"{7BF80980-BF32-101A-8BBB-00AA00300CAB}\"",
                                   "FOLDERID_Documents|\"{FDD39AD0-238F-46AF-ADB4-6C85480369C7}\"",
                                   "CLSID_ShellLink|\"{00021401-0000-0000-C000-000000000046}\"",
                                   "IID_IUIAutomation|\"{30CBE57D-D9D0-452A-AB13-7AC5AC4825EE}\"",
                                   "IID_IAppxFactory|\"{BEB94909-E451-438B-B5A7-D79E767B75D8}\"",
                                   // The metadata gives the name to MMC's interface as well.
                                   "IID_IImageList|\"{46EB5926-582E-4017-9FDF-E8998DAA0950}\""}) {
        EXPECT_EQ(lineOfName(Category::Const, line), line);
    }
    for (const std::string line : {"PACKAGE_ID|reserved.l,processorArchitecture.l,version.PACKAGE_VERSION,name.l,publisher.l,"
                                   "resourceId.l,publisherId.l",
                                   "NMTBINITCUSTOMIZE|hdr.NMHDR,hwndDialog.l"}) {
        EXPECT_EQ(lineOfName(Category::Types, line), line);
    }
    const auto& constants = loaded(Category::Const).definitionOf;
    for (const char* name : {"IID_Folder", "LDR_WINE_INTERNAL"}) EXPECT_EQ(constants.count(name), 0u) << name;
}

TEST(CatalogueData, NoTwoNamesOfAFileDifferInLetterCaseOnly)
{
    for (const Category category : {Category::Const, Category::Types, Category::Api}) {
        std::map<std::string, std::string> spelling;
        int collisions = 0;
        for (const auto& [name, definition] : loaded(category).definitionOf) {
            std::string upper = name;
            for (char& c : upper) c = asciiUpper(c);
            const auto [first, added] = spelling.emplace(upper, name);
            if (!added && ++collisions <= 10) ADD_FAILURE() << dataFileName(category) << ": " << first->second << " and " << name;
        }
        EXPECT_EQ(collisions, 0) << dataFileName(category);
    }
    const auto& types = loaded(Category::Types).definitionOf;
    EXPECT_EQ(types.count("Rect"), 0u);
    EXPECT_EQ(types.count("GpRect"), 1u);  // GDI+'s own other name for it
}

TEST(CatalogueData, HoldsWhatTheHeadersOffer)
{
    EXPECT_GT(loaded(Category::Api).catalogue.entryCount, fewestFunctions);
    EXPECT_GT(loaded(Category::Types).catalogue.entryCount, fewestTypes);
    EXPECT_GT(loaded(Category::Const).catalogue.entryCount, fewestConstants);
}

TEST(CatalogueData, LeftOutWhatCannotBeDeclared)
{
    const auto& apis = loaded(Category::Api).definitionOf;
    // Varargs, the A form of a pair (listed under the plain name), a name that is a macro on 32-bit
    // Windows, a marshalling helper; of Wine's headers its own interfaces, its system calls and a
    // prototype whose stack size differs from the import library's; an export that nothing declares
    // and Wine's DLL exports by ordinal alone.
    for (const char* name : {"wsprintf", "wsprintfA", "MessageBoxA", "GetWindowLongPtr", "GetWindowLongPtrW", "HWND_UserSize",
                             "wine_get_unix_file_name", "wine_nt_to_unix_file_name", "NtUserActivateKeyboardLayout",
                             "ScrollChildren", "FDSA_Initialize", "MessageBoxTimeoutA"}) {
        EXPECT_EQ(apis.count(name), 0u) << name;
    }
    EXPECT_EQ(loaded(Category::Types).definitionOf.count("IUnknownVtbl"), 0u);
}

// Accepts ASCII letters, digits and underscores without a digit in front: K32EnumProcesses passes,
// 3D does not. The ranges are spelled out so that the result depends on neither the locale nor the
// sign of char.
bool isIdentifier(std::string_view text)
{
    // Must come first, as the last line reads text[0].
    if (text.empty()) return false;
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return !(text[0] >= '0' && text[0] <= '9');
}

// A member name may carry a range: name(0 TO n-1).
bool isMemberName(std::string_view text)
{
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos) return isIdentifier(text);
    const std::string_view range = text.substr(open);
    // The fixed start takes 6 characters and the closing bracket 1, so 8 is the least that leaves
    // a digit between them. The range holds at least the opening bracket, which makes back()
    // valid.
    if (range.substr(0, 6) != "(0 TO " || range.back() != ')' || range.size() < 8) return false;
    // For szCSDVersion(0 TO 127) the range has 10 characters, and the 3 starting at position 6 are
    // 127.
    for (const char c : range.substr(6, range.size() - 7)) {
        if (c < '0' || c > '9') return false;
    }
    return isIdentifier(text.substr(0, open));
}

bool isConstantValue(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2).find('"') == std::string_view::npos;
    // Up to 8 digits, 16 for a 64-bit value of the SDK metadata.
    if (value.substr(0, 2) == "&H") {
        if (value.size() < 3 || value.size() > 18) return false;
        for (const char c : value.substr(2)) {
            if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
        }
        return true;
    }
    std::size_t at = value.substr(0, 1) == "-" ? 1 : 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < value.size() && value[at] >= '0' && value[at] <= '9') ++at;
        return at > from;
    };
    if (!digits()) return false;
    if (at == value.size()) {
        const long long number = std::stoll(std::string(value));
        return number >= -2147483648LL && number <= 2147483647LL;
    }
    // A Single or Double of the SDK metadata: 0.055, 1E-05, 3.4028234663852886E+38.
    if (value[at] == '.' && (++at, !digits())) return false;
    if (at < value.size() && value[at] == 'E') {
        ++at;
        if (at < value.size() && (value[at] == '+' || value[at] == '-')) ++at;
        if (!digits()) return false;
    }
    return at == value.size();
}

// Every line is name|definition with the definition in its category's grammar, every name once,
// sorted without regard to case, and the rendering has the shape the grammar promises.
std::string malformedLine(Category category, const Catalogue& catalogue, std::int32_t i)
{
    // The result names the first check that failed and is empty for a good line. Later checks
    // build on earlier ones, so their order matters.
    const std::string_view name = entryName(catalogue, i);
    const std::string_view definition = entryDefinition(catalogue, i);
    if (!isIdentifier(name)) return "name";
    // Compares with the line before, which is enough to establish the order of the whole file.
    // Both names are upper-cased, so an underscore sorts after the letters. Names that differ only
    // in case may be neighbours; the same name twice running may not.
    if (i > 0) {
        const std::string_view previous = entryName(catalogue, i - 1);
        std::string a(previous), b(name);
        for (char& c : a) c = asciiUpper(c);
        for (char& c : b) c = asciiUpper(c);
        if (a > b || previous == name) return "order";
    }
    const std::string text = renderDeclaration(category, name, definition);
    // The length is tested first because the subtraction would wrap around on a shorter text.
    if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") return "rendering";
    if (category == Category::Const) {
        return isConstantValue(definition) ? "" : "value";
    }
    const std::size_t fields = countOf(definition, ',') + 1;
    if (category == Category::Types) {
        for (std::size_t k = 1; k <= fields; ++k) {
            const std::string_view member = fieldOf(definition, ',', static_cast<int>(k));
            // A member is name.type with exactly one dot, and the name may carry a range, as in
            // a(0 TO 3).b. Whether the type exists is left to MemberTypesNameListedTypes.
            if (countOf(member, '.') != 1 || !isMemberName(fieldOf(member, '.', 1)) || fieldOf(member, '.', 2).empty()) return "member";
        }
        // One line per member between TYPE and END TYPE: "x.l,y.l" has 2 fields and renders as 4
        // lines.
        return countOf(text, '\n') == fields + 2 ? "" : "rendering";
    }
    // Three fields are the minimum even without parameters: "uxtheme,," ends in an empty third
    // field that stands for the empty list.
    if (fieldOf(definition, ',', 1).empty() || fields < 3) return "library or parameter field";
    const std::string_view alias = fieldOf(definition, ',', 2);
    if (!alias.empty() && alias != "A") return "alias";
    // An empty third field is allowed only as the last one. This also returns before the line
    // count below, which assumes at least one parameter.
    if (fieldOf(definition, ',', 3).empty()) return fields == 3 ? "" : "parameters after an empty one";
    for (std::size_t k = 3; k <= fields; ++k) {
        const std::string_view parameter = fieldOf(definition, ',', static_cast<int>(k));
        const std::string_view code = fieldOf(parameter, '.', 2);
        // Parameters have fewer codes than members: whatever is not a floating-point number must
        // already be split into l slots, as Point_x and Point_y are for a structure by value.
        if (countOf(parameter, '.') != 1 || !isIdentifier(fieldOf(parameter, '.', 1)) ||
            (code != "l" && code != "SINGLE" && code != "DOUBLE")) {
            return "parameter";
        }
    }
    // The first line holds the name and library, and each parameter adds a line. MessageBox has 6
    // fields, 4 of them parameters, and renders as 5 lines.
    return countOf(text, '\n') == fields - 1 ? "" : "rendering";
}

TEST(CatalogueData, EveryLineOfEveryFileIsWellFormed)
{
    for (const Category category : {Category::Const, Category::Types, Category::Api}) {
        const std::string text = readDataFile(category);
        // ASSERT ends the test here, since taking the last two characters of an empty text would
        // throw.
        ASSERT_FALSE(text.empty()) << dataFileName(category);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        const Catalogue& catalogue = loaded(category).catalogue;
        // Compares the raw line count with what the parser kept, so a line that was skipped or
        // split in parsing is noticed even when all the entries look right.
        EXPECT_EQ(countOf(text, '\n'), static_cast<std::size_t>(catalogue.entryCount));
        int malformed = 0;
        for (std::int32_t i = 0; i < catalogue.entryCount; ++i) {
            const std::string fault = malformedLine(category, catalogue, i);
            // The line number in the message counts from 1, as an editor does, while i counts from
            // 0.
            if (!fault.empty() && ++malformed <= 10) {
                ADD_FAILURE() << dataFileName(category) << " line " << i + 1 << " (" << fault << "): " << entryName(catalogue, i) << "|"
                              << entryDefinition(catalogue, i);
            }
        }
        EXPECT_EQ(malformed, 0) << dataFileName(category);
    }
}

TEST(CatalogueData, MemberTypesNameListedTypes)
{
    const auto& types = loaded(Category::Types).definitionOf;
    int unknown = 0;
    for (const auto& [name, definition] : types) {
        const std::size_t members = countOf(definition, ',') + 1;
        for (std::size_t k = 1; k <= members; ++k) {
            const std::string code(fieldOf(fieldOf(definition, ',', static_cast<int>(k)), '.', 2));
            // The codes that need no entry of their own; s followed by a digit, as in s16, is one
            // of them. Any other code must be the exact name of a listed type: MSG holds a POINT,
            // so POINT has to be in the file too.
            const bool builtIn = code == "l" || code == "b" || code == "d" || code == "WORD" || code == "SHORT" ||
                                 code == "SINGLE" || (code.size() > 1 && code[0] == 's' && code[1] >= '0' && code[1] <= '9');
            if (!builtIn && !types.count(code) && ++unknown <= 10) ADD_FAILURE() << name << " uses " << code;
        }
    }
    EXPECT_EQ(unknown, 0);
}

}  // namespace
