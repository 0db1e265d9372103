/*
 * Runs the viewer program on a folder of data files and checks it from outside, through its
 * windows. A test first fills a Viewer with startViewer or startViewerIn; the window checks take
 * their window and process from it. The expected values come from parsing the same file text
 * inside the test's own process, the shown ones from the controls, and both previews pass through
 * one line-end rule so that they compare equal. closesCleanly belongs last, as it ends the
 * process.
 */
#include "tests/robustness/robust_viewer.h"

#include <cctype>

#include "catalogue/declaration_renderer.h"

const char* const plainConstants = "MAX_PATH|260\r\nWM_USER|&H400\r\n";
const char* const plainTypes = "POINTAPI|x.l,y.l\r\n";
const char* const plainApis = "GetTickCount|kernel32,\r\nBeep|kernel32,,dwFreq.l,dwDuration.l\r\n";

namespace {

constexpr DWORD responseTimeoutMs = 5000;
// Also the whole budget of showCategory, which splits it over its clicks: 60000 / 12 gives 5000 ms
// for each.
constexpr DWORD loadTimeoutMs = 60000;
// A lost click is clicked again after a few seconds; clicking the shown category again changes
// nothing, so a click that was only slow costs nothing either.
constexpr int categoryClickAttempts = 12;

// counterCaption has to match the program's own label text letter for letter, since showCategory
// compares the whole counter.
struct CategoryButton {
    Category category;
    int id;
    const char* counterCaption;
};

constexpr CategoryButton categoryButtons[] = {
    {Category::Const, idBtnConst, "Constants"},
    {Category::Types, idBtnTypes, "Types"},
    {Category::Api, idBtnApi, "Api's"},
};

// A category missing from the table falls back to the first row, so a new category needs a row of
// its own here.
const CategoryButton& buttonOf(Category category)
{
    for (const CategoryButton& button : categoryButtons) {
        if (button.category == category) return button;
    }
    return categoryButtons[0];
}

// Every line end a rich edit control may report (CR, LF, CR-LF) as one CR, trailing ones dropped.
std::string withCarriageReturnLines(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR-LF is skipped and its LF then becomes the CR: "a\r\nb\n" turns into
        // "a\rb\r", and the trailing CR is dropped below.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i] == '\n' ? '\r' : text[i];
    }
    while (!out.empty() && out.back() == '\r') out.pop_back();
    return out;
}

}  // namespace

std::string testNameOf(const char* what)
{
    std::string name;
    for (const char* c = what; *c; ++c) {
        // isalnum is undefined for negative values, hence the cast. "Lone LF, 3 bytes" becomes
        // "LoneLF3bytes".
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
}

std::string pseudoRandomBytes(std::size_t size, std::uint32_t seed)
{
    std::string bytes(size, '\0');
    std::uint32_t state = seed;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after a short
        // period. Seed 0 gives the state 1013904223, &H3C6EF35F, so the first byte is &H3C.
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

bool writePlainDataFiles(const AppFolder& app)
{
    return writeFileIn(app, "Constants.txt", plainConstants) && writeFileIn(app, "Types.txt", plainTypes) &&
           writeFileIn(app, "Apis.txt", plainApis);
}

bool startViewer(Viewer& viewer, const NamedFiles& files)
{
    // The plain files go first, so that a file of the same name in files overwrites its plain
    // version and the others stay well-formed.
    if (!writePlainDataFiles(viewer.app)) return false;
    for (const auto& [name, bytes] : files) {
        if (!writeFileIn(viewer.app, name, bytes)) return false;
    }
    return startViewerIn(viewer, {});
}

bool startViewerIn(Viewer& viewer, const LaunchOptions& options)
{
    // The run is stored before the first wait, so viewer owns the process even when this returns
    // false.
    viewer.run = std::make_unique<ProgramRun>(viewer.app, options);
    viewer.main = waitForWindow(*viewer.run, mainTitle, nullptr, loadTimeoutMs);
    if (!viewer.main) return false;
    WaitForInputIdle(viewer.run->process.hProcess, loadTimeoutMs);
    return bringToForeground(viewer.main);
}

std::string counterOf(HWND main) { return windowText(control(main, idCounterLabel)); }

std::string expectedCounter(Category category, std::int32_t count)
{
    return std::string(buttonOf(category).counterCaption) + " (" + std::to_string(count) + ")";
}

std::int32_t entryCountOf(std::string_view fileText)
{
    Catalogue catalogue;
    parseCatalogueText(catalogue, fileText);
    return catalogue.entryCount;
}

std::string expectedPreview(Category category, std::string_view fileText, std::int32_t index)
{
    Catalogue catalogue;
    parseCatalogueText(catalogue, fileText);
    const std::string declaration =
        renderDeclaration(category, entryName(catalogue, index), entryDefinition(catalogue, index));
    // Going through c_str() ends the view at the first NUL, even where the declaration itself goes
    // on.
    return withCarriageReturnLines(std::string_view(declaration.c_str()));
}

std::string shownPreview(HWND main) { return withCarriageReturnLines(windowText(control(main, idPreviewEdit))); }

::testing::AssertionResult showCategory(Viewer& viewer, Category category, std::int32_t count)
{
    const CategoryButton& button = buttonOf(category);
    // A closed message box leaves the activation to Wine: the click goes to a window in front.
    if (!bringToForeground(viewer.main)) {
        return ::testing::AssertionFailure() << "the main window does not come to the front; in front: \""
                                             << windowText(GetForegroundWindow()) << "\"";
    }
    const std::string expected = expectedCounter(category, count);
    // Now and then Wine loses a click on a button right after the switch before, with the cursor
    // read back over the button and the window active.
    if (clickUntil(control(viewer.main, button.id), [&] { return counterOf(viewer.main) == expected; },
                   categoryClickAttempts, loadTimeoutMs / categoryClickAttempts)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the counter shows \"" << counterOf(viewer.main) << "\", not \"" << expected
                                         << "\"; " << mouseTargetsOf(viewer.run->process.dwThreadId);
}

bool selectLastEntry(Viewer& viewer, std::int32_t count)
{
    HWND list = control(viewer.main, idEntryList);
    clickWindowAt(list, POINT{10, 5});
    // Keys go to the focused control, so End must wait until the click has moved the focus to the
    // list.
    if (!waitUntil([&] { return focusedControl(*viewer.run) == list; })) return false;
    pressKey(VK_END);
    // The selection counts from 0, so count must be that of the category now shown: with 3 entries
    // the last one is 2.
    return waitUntil([&] { return entrySelection(viewer.main) == count - 1; }, loadTimeoutMs);
}

bool responds(HWND window)
{
    DWORD_PTR result = 0;
    // WM_NULL does nothing in the window; a nonzero return means that its thread handled the
    // message in time, and result is not looked at.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, responseTimeoutMs, &result) != 0;
}

bool closesCleanly(Viewer& viewer)
{
    // Posting returns at once, so a window that hangs while closing shows up as a failed wait for
    // the exit and does not block the test here.
    PostMessageA(viewer.main, WM_CLOSE, 0, 0);
    return waitForExit(*viewer.run) == std::optional<DWORD>(0);
}

