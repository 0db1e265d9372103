#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/forms.h"
#include "tests/features/viewer_session.h"

namespace {

constexpr const char* longLanguage = "Longish";
// The search window takes the identifier after the main window's last control, the settings
// window the one after the search window's six.
constexpr int idSearchForm = idAboutButton + 1;
constexpr int idSettingsForm = idSearchForm + 7;
// Wine's tool tip shows at most this many characters of a tool's text.
constexpr std::size_t shownToolTipLimit = 1023;

// Under Wine a window created with a name of 40,000 or 100,000 characters does not come into being,
// one with a name of 70,000 keeps only the 4,464 beyond 65,536.
constexpr std::size_t longCaptionLengths[] = {40000, 70000, 100000};

// A text of that length, different for every key, so that a cut or a mix-up shows.
std::string longText(const std::string& key, std::size_t length)
{
    std::string text;
    for (int part = 0; text.size() < length; ++part) text += key + " " + std::to_string(part) + " ";
    text.resize(length);
    return text;
}

// A button, a label, the search window's title and a tool tip.
constexpr const char* longKeys[] = {"BTNCOPY", "LBLPREVIEW", "FRMSEARCH", "TOOLTIPSETTINGS"};

std::string longLanguageFile(std::size_t length)
{
    std::string file;
    for (const char* key : longKeys) file += std::string(key) + "=" + longText(key, length) + "\r\n";
    return file;
}

// Every top-level window of the program's process with that class, hidden ones too.
std::vector<HWND> programWindowsOfClass(const ProgramRun& run, const char* className)
{
    std::vector<HWND> found;
    for (HWND window = FindWindowExA(nullptr, nullptr, className, nullptr); window;
         window = FindWindowExA(nullptr, window, className, nullptr)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == run.process.dwProcessId) found.push_back(window);
    }
    return found;
}

// The secondary window whose first control has that identifier.
HWND formHolding(const ProgramRun& run, int firstControlId)
{
    for (HWND form : programWindowsOfClass(run, formClassName)) {
        if (GetDlgItem(form, firstControlId)) return form;
    }
    return nullptr;
}

struct ExpectedControl {
    int id;
    const char* className;
};

// Every control of the three windows, by the identifier it was created with.
constexpr ExpectedControl mainFormControls[] = {
    {idBtnConst, "Button"},      {idBtnTypes, "Button"},        {idBtnApi, "Button"},
    {idCounterLabel, "Static"},  {idEntryList, "QzVirtListbox"}, {idTypeAheadEdit, "Edit"},
    {idLblPreview, "Static"},    {idPreviewEdit, "RichEdit20A"}, {idLblCopylist, "Static"},
    {idCopylistBox, "ListBox"},  {idBtnSearch, "Button"},       {idBtnClear, "Button"},
    {idBtnCopy, "Button"},       {idSettingsButton, "Button"},  {idAboutButton, "Button"},
};
constexpr ExpectedControl searchFormControls[] = {
    {idSearchForm + 1, "Static"}, {idSearchForm + 2, "Edit"},    {idSearchForm + 3, "Button"},
    {idSearchForm + 4, "Static"}, {idSearchForm + 5, "ListBox"}, {idSearchForm + 6, "ListBox"},
};
constexpr ExpectedControl settingsFormControls[] = {
    {idSettingsForm + 1, "Button"},   {idSettingsForm + 2, "Button"}, {idSettingsForm + 3, "Button"},
    {idSettingsForm + 4, "ComboBox"}, {idSettingsForm + 5, "Button"}, {idSettingsForm + 6, "Button"},
};

template <std::size_t count>
void expectControls(HWND form, const ExpectedControl (&controls)[count], const char* formName)
{
    ASSERT_NE(form, nullptr) << formName;
    for (const ExpectedControl& expected : controls) {
        HWND child = GetDlgItem(form, expected.id);
        EXPECT_NE(child, nullptr) << formName << " control " << expected.id;
        if (child) {
            EXPECT_EQ(windowClassOf(child), expected.className) << formName << " control " << expected.id;
        }
    }
}

// The text the tool tip keeps for a tool, read in the program's own process: the tool-tip
// messages carry pointers, so the structure and its text buffer are placed there.
std::optional<std::string> keptToolText(const ProgramRun& run, HWND toolTip, HWND tool, std::size_t capacity)
{
    const HANDLE process = run.process.hProcess;
    const std::size_t bytes = sizeof(TTTOOLINFOW) + (capacity + 1) * sizeof(wchar_t);
    auto* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!remote) return std::nullopt;
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V1_SIZE;
    info.hwnd = GetParent(tool);
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof(info));
    std::optional<std::string> text;
    DWORD_PTR found = 0;
    std::vector<wchar_t> wide(capacity + 1, L'\0');
    if (WriteProcessMemory(process, remote, &info, sizeof(info), nullptr) &&
        SendMessageTimeoutW(toolTip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                            defaultTimeoutMs, &found) &&
        found && ReadProcessMemory(process, info.lpszText, wide.data(), capacity * sizeof(wchar_t), nullptr)) {
        text = std::string(wide.data(), wide.data() + std::wcslen(wide.data()));
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return text;
}

// Compares texts of any length, reporting lengths and the first difference instead of the texts.
::testing::AssertionResult sameText(const std::optional<std::string>& shown, const std::string& expected)
{
    if (shown == expected) return ::testing::AssertionSuccess();
    if (!shown) return ::testing::AssertionFailure() << "no text";
    std::size_t at = 0;
    while (at < shown->size() && at < expected.size() && (*shown)[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << shown->size() << " characters instead of " << expected.size()
                                         << ", the first difference at " << at;
}

std::string captionIn(std::size_t length, const char* key, const char* english)
{
    return length ? longText(key, length) : std::string(english);
}

// length 0: the built-in English texts.
void expectCaptions(ViewerSession& session, std::size_t length)
{
    const std::vector<HWND> toolTips = programWindowsOfClass(*session.run, TOOLTIPS_CLASSA);
    ASSERT_EQ(toolTips.size(), 1u);
    EXPECT_TRUE(sameText(windowText(control(session.mainForm, idBtnCopy)), captionIn(length, "BTNCOPY", "&Copy to clipboard")));
    EXPECT_TRUE(sameText(windowText(control(session.mainForm, idLblPreview)), captionIn(length, "LBLPREVIEW", "Preview")));
    EXPECT_TRUE(sameText(windowText(formHolding(*session.run, idSearchForm + 1)), captionIn(length, "FRMSEARCH", "Search")));
    const std::string toolText = captionIn(length, "TOOLTIPSETTINGS", "Settings");
    EXPECT_TRUE(sameText(keptToolText(*session.run, toolTips.front(), session.settingsButton, toolText.size() + 1), toolText));
    EXPECT_TRUE(sameText(toolTipOf(session, session.settingsButton), toolText.substr(0, shownToolTipLimit)));
}

bool changeLanguage(ViewerSession& session, const std::string& language)
{
    SettingsWindow settings;
    if (!openSettingsWindow(session, settings)) return false;
    chooseLanguage(settings, language);
    return pressIn(settings, "&Ok");
}

class LongCaptionsTest : public testing::TestWithParam<std::size_t> {};

TEST_P(LongCaptionsTest, EveryControlExistsAndHoldsItsWholeText)
{
    const std::size_t length = GetParam();
    ViewerSession session;
    ASSERT_TRUE(startViewer(session, {{settingsFileName, settingsFileWith(longLanguage)},
                                      {std::string(longLanguage) + ".lng", longLanguageFile(length)}}));
    expectControls(session.mainForm, mainFormControls, "main window");
    EXPECT_NE(GetDlgItem(control(session.mainForm, idCopylistBox), idCopylistData), nullptr);
    expectControls(formHolding(*session.run, searchFormControls[0].id), searchFormControls, "search window");
    expectControls(formHolding(*session.run, settingsFormControls[0].id), settingsFormControls, "settings window");
    expectCaptions(session, length);

    ASSERT_TRUE(addByTypeAhead(session, "MAX"));
    ASSERT_TRUE(waitForItems(session.copylistBox, {"$DEFINE MAX_PATH"}));
    ASSERT_TRUE(emptyClipboard());
    ASSERT_TRUE(clickWindow(control(session.mainForm, idBtnCopy)));
    EXPECT_TRUE(waitUntil([] { return clipboardText() == std::optional<std::string>("$DEFINE MAX_PATH 260\r\n"); }));

    // Back to English, then the long texts again, this time by re-captioning.
    ASSERT_TRUE(changeLanguage(session, "English"));
    expectCaptions(session, 0);
    ASSERT_TRUE(changeLanguage(session, longLanguage));
    expectCaptions(session, length);
    EXPECT_EQ(settingValue(session.app, "Language", "ActLanguage"), std::optional<std::string>(longLanguage));
}

INSTANTIATE_TEST_SUITE_P(Captions, LongCaptionsTest, testing::ValuesIn(longCaptionLengths),
                         [](const testing::TestParamInfo<std::size_t>& info) { return std::to_string(info.param) + "Characters"; });

}  // namespace
