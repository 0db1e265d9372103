/*
 * Explains, for a fixed list of headers, why their units do not parse, and puts that explanation
 * into the parse results. A job is matched to its list entry by header name; the entry's short
 * reason replaces the job's error, and its longer evidence is added when the header is printed.
 * Control runs in that order: giveUnreadReasons first, then unreadHeaderText, which recognises a
 * job by the reason written there. unreadHeadersSummary looks the other way, for entries whose
 * header is read after all. The list is handed to each function as a parameter, so they work on
 * whatever list the caller passes.
 */
#include "data_pipeline/generator/units/unread_headers.h"

#include <algorithm>

namespace {

// These texts are the reasons, one for each kind of failure. Headers that share a constant end up
// with identical job.error text, and unreadHeaderText compares that text, so an entry should take
// a constant from here rather than a reworded copy of it.
constexpr const char* laterPartAgain =
    "MinGW-w64's fault: its part for Windows Vista and later defines again what its older part defines (it parses only "
    "for an older Windows than the catalogue's)";
constexpr const char* definedTwice = "MinGW-w64's fault: a name defined twice, or again after a header it includes or needs";
// Without a guard, the second inclusion repeats the type definitions in the same unit, which both
// C and C++ reject. The order in which wsdapi.h includes its parts therefore makes it fail
// whatever is included before it.
constexpr const char* unguardedTypes =
    "MinGW-w64's fault: wsdtypes.h has no include guard, and wsdapi.h includes it and then wsdhost.h, which includes it "
    "again (in C and C++)";
constexpr const char* definedNowhere =
    "MinGW-w64's fault: a name it needs is defined by no header of the set (ddk/ too) nor of Wine's";
// Differs from definedNowhere in that the definition exists but comes too late in the header. An
// entry has one reason only: ndattrib.h has both troubles, is filed here, and names the undefined
// LIFE_TYPE in its evidence.
constexpr const char* usedBefore = "MinGW-w64's fault: a name used before the header defines it";
constexpr const char* notC = "MinGW-w64's fault: not C (nor C++)";
constexpr const char* obsolete = "obsolete: the headers of today read it only for an older Windows or API";
// Also given where the file is lacking at one remove: winddi.h needs ddrawint.h, and ntgdi.h fails
// in turn because it needs a type of winddi.h.
constexpr const char* missingFile = "needs a file the set lacks";
constexpr const char* otherCompiler = "another compiler's or platform's header";
constexpr const char* letterCase =
    "MinGW-w64's fault: it includes a header by a name whose letter case differs from the file's, which only a file "
    "system that ignores case finds";
constexpr const char* userTypeInKernel =
    "MinGW-w64's fault: a kernel-mode header needs a user-mode type that no header of the driver kit gives";
// Unlike the constants above, this is evidence and not a reason: it stands in the third column,
// beside missingFile, for the headers that fail in the same way.
constexpr const char* onAtl = "TAPI's media service provider classes on ATL (CComPtr, CComObjectRootEx, ATL_NO_VTABLE): "
                              "mspbase.h includes atlbase.h, which the set lacks";

// Each entry is the header, the reason and the evidence. The header must be spelled exactly as in
// UnitJob::header, folder included: "ddk/poclass.h" says nothing about a job for "poclass.h". The
// order of entries has no effect unless a header is entered twice, when the first one counts. The
// evidence is only printed by the functions below, which never compare it with the headers, so it
// has to be brought up to date by hand when the header set changes.
const std::vector<UnreadHeader> reviewed = {
    {"clusapi.h", laterPartAgain, "CLUSTER_RESOURCE_STATE at lines 227 and 1097, also in C++; after msclus.h, whose "
                                  "_CLUSTER_API_TYPES_ skips the older part, CLUSTER_SET_PASSWORD_FLAGS twice"},
    {"cluadmex.h", laterPartAgain, "includes clusapi.h"},
    {"resapi.h", laterPartAgain, "includes clusapi.h"},
    {"dhcpsapi.h", laterPartAgain, "_DHCP_BINARY_DATA at lines 46 and 270"},
    {"sdoias.h", definedTwice, "enum _REMEDIATIONSERVERPROPERTIES at lines 709 and 714"},
    {"tssbx.h", definedTwice, "enum _WTSSBX_NOTIFICATION_TYPE at lines 29 and 41; MaxNumOfExposed_IPs defined nowhere"},
    {"vds.h", definedTwice, "_VDS_STORAGE_IDENTIFIER_CODE_SET at line 539 and in vdslun.h, which it includes"},
    {"audioengineendpoint.h", definedTwice, "IAudioEndpointVolumeEx of endpointvolume.h, which it includes, again at line 232"},
    {"dvdif.h", definedTwice, "needs strmif.h's IGraphBuilder, and strmif.h defines its DVD interfaces and types again "
                              "(IDvdControl2, IDvdInfo2, DVD_DOMAIN, ...: read there; DVD_NavCmdType is dvdif.h's alone)"},
    {"wdstpdi.h", definedTwice, "member ulLength twice in WDS_TRANSPORTPROVIDER_SETTINGS (lines 53 and 54)"},
    {"wdstci.h", definedTwice, "includes wdstpdi.h; PTRANSPORTCLIENT_SESSION_INFO used at line 51 before line 67 defines it"},
    {"nmsupp.h", definedTwice, "needs netmon.h's LPEXPRESSION, and declares netmon.h's AdjustOperatorPrecedence, "
                               "NormalizeAddress and NormalizeAddressTable with other types"},
    {"wsdapi.h", unguardedTypes, "_WSD_PROTOCOL_TYPE twice (wsdclient.h and wsddisco.h are read as C++ after wsdbase.h)"},
    {"wsdattachment.h", unguardedTypes, "#error unless wsdapi.h includes it"},
    {"wsdutil.h", unguardedTypes, "#error unless wsdapi.h includes it"},
    {"clfsmgmtw32.h", definedNowhere, "CLFS_MANAGEMENT_POLICY_TYPE, after clfs.h and clfsmgmt.h"},
    {"eappapis.h", definedNowhere, "EapHostPeerMethodResult, after naptypes.h"},
    {"eapmethodpeerapis.h", definedNowhere, "EAP_PEER_METHOD_ROUTINES"},
    {"evcoll.h", definedNowhere, "EC_OBJECT_ARRAY_PROPERTY_HANDLE"},
    {"mxdc.h", definedNowhere, "PrintPropertiesCollection"},
    {"prnasnot.h", definedNowhere, "PrintAsyncNotificationType, IPrintAsyncNotifyCallback"},
    {"mschapp.h", definedNowhere, "ENCRYPTED_LM_OWF_PASSWORD: the typedef at line 28 names no type, and _NTCRYPT_'s "
                                  "header is not in the set"},
    {"certenroll.h", definedNowhere, "CT_FLAG_INCLUDE_SYMMETRIC_ALGORITHMS and its other CT_FLAG_ values"},
    {"iscsidsc.h", definedNowhere, "MAX_ISCSI_NAME_LEN"},
    {"msrdc.h", definedNowhere, "MSRDC_SIGNATURE_HASHSIZE, SimilarityFileIdMaxSize"},
    {"wdspxe.h", definedNowhere, "PXE_MAX_ADDRESS, PXE_DHCP_HWAADR_SIZE"},
    {"ndattrib.h", usedBefore, "ShellCommandInfo used at line 93, defined at line 117; LIFE_TYPE defined nowhere"},
    {"ndfapi.h", usedBefore, "includes ndattrib.h"},
    {"ndhelper.h", usedBefore, "includes ndattrib.h"},
    {"wcsplugin.h", notC, "';' missing after cNeutralSamples (line 51)"},
    {"cryptxml.h", notC, "members of type void (pvPaddingInfo, pvExtraInfo at lines 87 and 88)"},
    {"sapi51.h", obsolete, "SAPI 5.1: sapi.h includes it only for a _SAPI_VER before 5.3 (Windows before Vista); sapi54.h is read"},
    {"sapi53.h", obsolete, "SAPI 5.3: sapi.h includes it only for _SAPI_VER 5.3 (Windows Vista's); sapi54.h is read"},
    {"adogpool_backcompat.h", obsolete, "ADO's GUIDs before Windows 8: adogpool.h includes it only for an NTDDI_VERSION "
                                        "before Windows 8"},
    {"ole.h", obsolete, "OLE 1 of 16-bit Windows: its LPOLEOBJECT and OLESTREAM are OLE 2's otherwise, which windows.h "
                        "includes (with INC_OLE1 too, through winscard.h's wtypes.h)"},
    {"winddi.h", missingFile, "ddrawint.h, which neither MinGW-w64 12 nor Wine 10 has"},
    {"ntgdi.h", missingFile, "needs winddi.h's ARCTYPE"},
    {"prntfont.h", missingFile, "needs winddi.h's FD_KERNINGPAIR"},
    {"sql_1.h", missingFile, "C++; CGenLexer and CGenLexSource of genlex.h, which the set lacks"},
    {"varargs.h", otherCompiler, "GCC's: #error \"GCC no longer implements <varargs.h>\" (use stdarg.h)"},
    {"_cygwin.h", otherCompiler, "Cygwin's: #error \"Only Cygwin target is supported!\""},
    {"mspbase.h", missingFile, "atlbase.h (ATL), which neither MinGW-w64 12 nor Wine 10 has (Wine's atlbase.h is atl.dll's "
                               "C functions, without ATL's templates)"},
    {"mspaddr.h", missingFile, onAtl},
    {"mspcall.h", missingFile, onAtl},
    {"mspcoll.h", missingFile, onAtl},
    {"mspstrm.h", missingFile, onAtl},
    {"mspterm.h", missingFile, onAtl},
    {"mspthrd.h", missingFile, onAtl},
    {"msptrmar.h", missingFile, onAtl},
    {"msptrmvc.h", missingFile, onAtl},
    {"wmiatlprov.h", missingFile, "C++ on ATL (ATL_NO_VTABLE, CComObjectRootEx) of atlbase.h, which the set lacks"},
    {"_dbdao.h", missingFile, "C++ on MFC's COleVariant and dbdao.h's DLLEXPORT and CONSTRUCTOR: MFC's and DAO's headers, "
                              "which the set lacks"},
    {"termmgr.h", letterCase, "#include \"Objsafe.h\" (line 82): the set has objsafe.h; with that name found it parses, "
                              "as C and as C++"},
    {"ddk/ndis.h", definedTwice, "_NDIS_REQUEST_TYPE in ntddndis.h (line 203), which it includes, and again at line 783, "
                                 "both unconditional: NDIS_MINIPORT_DRIVER with NDIS60_MINIPORT or NDIS51_MINIPORT, NDIS620, "
                                 "NDIS_WRAPPER, NDIS_WDM, UM_NDIS60 leave it so"},
    {"ddk/ndistapi.h", definedTwice, "includes ndis.h"},
    {"ddk/ndiswan.h", definedTwice, "needs ndis.h's NDIS_HANDLE, NDIS_PHYSICAL_ADDRESS and UINT"},
    {"ddk/afilter.h", definedTwice, "needs ndis.h's NDIS_PACKET and UINT"},
    {"ddk/storport.h", definedTwice, "_SCSI_WMI_REQUEST_BLOCK in srb.h, which it includes, and again at line 53"},
    {"ddk/poclass.h", definedTwice, "an older copy of the top-level poclass.h (which is read): batclass.h, which it "
                                    "includes, includes that one, and both define _THERMAL_INFORMATION"},
    {"ddk/portcls.h", definedNowhere, "KSRTAUDIO_HWLATENCY and KSRTAUDIO_HWREGISTER (line 1726), after windef.h, ks.h "
                                      "and ksmedia.h"},
    {"ddk/dmusicks.h", definedNowhere, "needs portcls.h's DEFINE_ABSTRACT_UNKNOWN and PSERVICEGROUP, and portcls.h "
                                       "KSRTAUDIO_HWLATENCY"},
    {"ddk/bdasup.h", userTypeInKernel, "after ks.h, windef.h, bdatypes.h and bdamedia.h: ksmedia.h's TCHAR VolumeName[40] "
                                       "(line 3780), which winnt.h gives, and winnt.h cannot follow ntddk.h"},
    {"ddk/fltsafe.h", notC, "C++ only, and g++ rejects it: FLOATSAFE::FLOATSAFE inside its structure (extra qualification); "
                            "nor is ntddk.h a C++ unit (wdm.h's InterlockedBitTestAndSet redeclared inline)"},
    {"syslimits.h", otherCompiler, "a copy of GCC's own, which GCC's limits.h includes and GCC reads from its include-fixed "
                                   "folder in place of this one; its #include_next <limits.h> finds nothing after the set"},
};

// The result points into the caller's vector, so it holds only while that vector lives and is not
// changed.
const UnreadHeader* listed(const std::vector<UnreadHeader>& unread, const std::string& header)
{
    // An exact, case-sensitive comparison that stops at the first match.
    const auto found = std::find_if(unread.begin(), unread.end(), [&](const UnreadHeader& u) { return header == u.header; });
    // Null means the header is not listed, the ordinary case for most callers' jobs, so each
    // caller tests the pointer before using it.
    return found == unread.end() ? nullptr : &*found;
}

}  // namespace

// Returns a reference to the one list, not a copy, so pointers found in it stay good until the
// program ends.
const std::vector<UnreadHeader>& unreadHeaders()
{
    return reviewed;
}

// Replaces only job.error; errorText and missing still describe the parser's first error. Whoever
// needs the original kind of error must read it before this call. A second call with the same list
// changes nothing more.
void giveUnreadReasons(std::vector<UnitJob>& jobs, const std::vector<UnreadHeader>& unread)
{
    for (UnitJob& job : jobs) {
        const UnreadHeader* reason = listed(unread, job.header);
        // A job that parsed, or whose header was read through another one, keeps its state even if
        // listed; unreadHeadersSummary reports exactly those. Jobs that are not listed keep the
        // error they had.
        if (reason && !job.clean && job.readThrough.empty()) job.error = reason->reason;
    }
}

std::string unreadHeaderText(const UnitJob& job, const std::vector<UnreadHeader>& unread)
{
    const UnreadHeader* reason = listed(unread, job.header);
    // The error text is what shows that the reason was applied. A listed header that was read
    // after all does not carry it, and so gets no evidence.
    if (!reason || job.error != reason->reason) return job.header;
    return job.header + " (" + reason->evidence + ")";
}

// Goes through the jobs, not the list, so the names come in job order and an entry without a job
// is not mentioned.
std::string unreadHeadersSummary(const std::vector<UnitJob>& jobs, const std::vector<UnreadHeader>& unread)
{
    std::string parsing;
    for (const UnitJob& job : jobs) {
        // The exact opposite of the condition in giveUnreadReasons: a listed job either receives
        // its reason or is named here, never both. The two must be changed together. The space
        // before each name also separates the first one from the colon.
        if (listed(unread, job.header) && (job.clean || !job.readThrough.empty())) parsing += " " + job.header;
    }
    // Empty when no entry is out of date, so a caller can append the result unconditionally
    // without leaving a blank line; otherwise one line with its own line end.
    return parsing.empty() ? std::string() : "Listed as unread but read now (their lines in units/unread_headers go):" + parsing + "\n";
}
