#include <gtest/gtest.h>

#include <windows.h>

#include <uxtheme.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "controls/iconbutton/icon_button.h"
#include "controls/iconbutton/icon_button_paint.h"
#include "shell/dynamic_binding.h"
#include "tests/driver/cursor_placement.h"

namespace {

// The pixel positions expected below depend on this size. A 9-pixel image centres exactly at (23 -
// 9) / 2 = 7; a 16-pixel icon leaves 7 spare pixels and lands at 3 after integer division.
constexpr int buttonSize = 23;
constexpr int buttonId = 101;
constexpr const char* parentClass = "IconButtonTestParent";
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF magenta = RGB(255, 0, 255);
constexpr COLORREF blue = RGB(0, 0, 255);

// What the parent received from the button. clicks counts only BN_CLICKED with buttonId; a
// WM_COMMAND with another id or code counts in otherCommands instead.
struct ParentLog {
    int clicks = 0;
    HWND clickSender = nullptr;
    int notifications = 0;
    int otherCommands = 0;
};
ParentLog parentLog;

LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == buttonId && HIWORD(wParam) == BN_CLICKED) {
        ++parentLog.clicks;
        parentLog.clickSender = reinterpret_cast<HWND>(lParam);
        // Returning here keeps a counted click out of otherCommands.
        return 0;
    }
    if (message == WM_COMMAND) ++parentLog.otherCommands;
    if (message == WM_NOTIFY) ++parentLog.notifications;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Drains the thread's queue without waiting, so that posted messages and pending paints are dealt
// with before the next check. The null window handle takes in the messages of every window of this
// thread.
void pumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A 24-bit bitmap file of one colour.
void writeBitmapFile(const std::string& path, int width, int height, COLORREF colour)
{
    // Bitmap rows are padded to a multiple of 4 bytes: 12 pixels need 36 bytes and get 36, 5
    // pixels need 15 and get 16. The vector starts zeroed, so the padding bytes are zero.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[static_cast<size_t>(y) * stride + x * 3];
            // 24-bit bitmaps store each pixel as blue, green, red, the reverse of RGB().
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    BITMAPFILEHEADER file{};
    // The bytes "BM" in little-endian order, the signature of a bitmap file.
    file.bfType = 0x4D42;
    // The pixels follow the two headers directly, at 14 + 40 = 54 bytes, since a 24-bit bitmap
    // needs no colour table.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());

    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // ASSERT needs a function that returns void, and it leaves only this helper, not the test that
    // called it.
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(handle, &file, sizeof(file), &written, nullptr);
    WriteFile(handle, &info, sizeof(info), &written, nullptr);
    WriteFile(handle, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
    CloseHandle(handle);
}

// A captured image, row by row from the top, with width * height entries. at() does not check its
// coordinates.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int count(COLORREF colour) const
    {
        int n = 0;
        for (COLORREF p : pixels) n += p == colour;
        return n;
    }
    // Bounding box of the colour; left > right when it is absent.
    RECT bounds(COLORREF colour) const
    {
        // Starts inside out, so the first matching pixel sets all four sides. Right and bottom are
        // the last matching pixels themselves, not one past them as usual in a RECT.
        RECT box{width, height, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) == colour) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
        return box;
    }
};

// Checks each side on its own, so a failure names the side that moved. The limits are inclusive,
// as in Picture::bounds.
void expectBox(const RECT& box, int left, int top, int right, int bottom)
{
    EXPECT_EQ(box.left, left);
    EXPECT_EQ(box.top, top);
    EXPECT_EQ(box.right, right);
    EXPECT_EQ(box.bottom, bottom);
}

class IconButton : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        bindIconButtonGroup();
        decideThemes();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = parentProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = parentClass;
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassA(&windowClass);
        // Image files are looked up relative to the current folder.
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        scratchFolder = std::string(temp) + "icon_button_test_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(scratchFolder.c_str(), nullptr);
        SetCurrentDirectoryA(scratchFolder.c_str());
        CreateDirectoryA("nested", nullptr);
        // One top-level window for the whole suite: taking one down costs time under Wine.
        parent = CreateWindowExA(0, parentClass, "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(parent);
    }

    static void TearDownTestSuite() { DestroyWindow(parent); }

    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
        // parent.
        ASSERT_NE(parent, nullptr);
        // A global that the theme tests set to 1; without this reset it would carry over and
        // change the pixels that later tests expect.
        themesActive = 0;
        parentLog = ParentLog{};
    }

    void TearDown() override
    {
        // Several tests destroy their button themselves and leave the old handle in the member.
        if (IsWindow(button)) DestroyWindow(button);
        // Handles leftovers now, before the next SetUp clears the log, so they cannot count in the
        // next test.
        pumpMessages();
    }

    // Creates the button and attaches the record to it. The image name must be in the record
    // first, because attaching already loads the image: tests check record.image straight after
    // this call.
    HWND makeButton(const char* imageName, const char* caption = "")
    {
        // strncpy fills the rest of its range with zeros, which wipes a longer earlier name, but
        // it does not touch the last byte. That byte must already be zero to end a name that fills
        // the buffer.
        std::strncpy(record.imageName.data(), imageName, record.imageName.size() - 1);
        // For a child window the menu argument carries the control id, which parentProcedure finds
        // again in LOWORD(wParam).
        button = CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, buttonSize,
                                 buttonSize, parent, reinterpret_cast<HMENU>(buttonId), GetModuleHandleA(nullptr),
                                 nullptr);
        // An ASSERT cannot be used here, because this function returns a value.
        EXPECT_NE(button, nullptr);
        attachIconButton(&record, button);
        pumpMessages();
        return button;
    }

    // Puts the real cursor on the button's centre in screen coordinates. The borderless parent is
    // at 100 and the button at 10 within it, so the button spans 110 to 133 and the centre is 121
    // on both axes.
    void moveCursorInside()
    {
        RECT window;
        GetWindowRect(button, &window);
        ASSERT_TRUE(placeCursor(POINT{(window.left + window.right) / 2, (window.top + window.bottom) / 2}));
    }

    void moveCursorOutside()
    {
        RECT window;
        GetWindowRect(button, &window);
        // This gives (173, 173), clear of the button but still over the parent.
        ASSERT_TRUE(placeCursor(POINT{window.right + 40, window.bottom + 40}));
    }

    // What paintIconButton draws, with the button's font, into a 32-bit bitmap.
    Picture paintToMemory()
    {
        Picture picture;
        picture.width = buttonSize;
        picture.height = buttonSize;
        HDC screen = GetDC(button);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = buttonSize;
        // A negative height stores the top row first, so the pixels have the same order as in
        // Picture.
        info.bmiHeader.biHeight = -buttonSize;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        paintIconButton(button, memory, &record);
        // GDI may hold drawing calls back in a batch; they must be carried out before the bits are
        // read directly.
        GdiFlush();
        const auto* quads = static_cast<const RGBQUAD*>(bits);
        // Rows of 32-bit pixels have no padding, so one running index covers the whole bitmap.
        // RGB() leaves out the fourth byte, which lets the result compare equal to a plain
        // COLORREF.
        for (int i = 0; i < buttonSize * buttonSize; ++i)
            picture.pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(button, screen);
        return picture;
    }

    // What the button shows on the screen after its own WM_PAINT.
    Picture readScreen()
    {
        // UpdateWindow sends WM_PAINT at once, but only when something is invalid, so the whole
        // button is marked first. FALSE asks for no background erase.
        InvalidateRect(button, nullptr, FALSE);
        UpdateWindow(button);
        Picture picture;
        picture.width = buttonSize;
        picture.height = buttonSize;
        HDC dc = GetDC(button);
        for (int y = 0; y < buttonSize; ++y)
            for (int x = 0; x < buttonSize; ++x) picture.pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(button, dc);
        return picture;
    }

    static std::string scratchFolder;
    static HWND parent;
    IconButtonRecord record;
    HWND button = nullptr;
};

std::string IconButton::scratchFolder;
HWND IconButton::parent = nullptr;

// One image name with the type and size that loading it must give. The names without a file size
// have no file written for them.
struct LoadCase {
    const char* name;
    int fileWidth;  // a bitmap file of this name is written first when > 0
    int fileHeight;
    IconButtonImageType type;
    int width;
    int height;
};

const LoadCase loadCases[] = {
    {"ring_bmp", 0, 0, iconButtonBitmap, 9, 9},
    {"order_img", 12, 10, iconButtonBitmap, 12, 10},
    {"blue_ico", 0, 0, iconButtonIcon, 16, 16},
    {"plain.bmp", 5, 6, iconButtonBitmap, 5, 6},
    {"nested\\inner.bmp", 7, 3, iconButtonBitmap, 7, 3},
};

TEST_F(IconButton, LoadsResourcesBeforeFilesAndBitmapsBeforeIcons)
{
    for (const LoadCase& c : loadCases) {
        // Written before makeButton, which loads the image. The relative name puts the file in the
        // scratch folder, the current directory since SetUpTestSuite.
        if (c.fileWidth > 0) writeBitmapFile(c.name, c.fileWidth, c.fileHeight, red);
        record = IconButtonRecord{};
        makeButton(c.name);
        EXPECT_NE(record.image, nullptr) << c.name;
        // An image that the button loaded by itself is also the one it owns and has to release.
        EXPECT_EQ(record.image, record.ownedImage) << c.name;
        EXPECT_EQ(record.imageType, c.type) << c.name;
        EXPECT_EQ(record.ownedImageType, c.type) << c.name;
        EXPECT_EQ(record.imageWidth, c.width) << c.name;
        EXPECT_EQ(record.imageHeight, c.height) << c.name;
        // The button works on the record through a pointer and clears its image when destroyed, so
        // it must be gone before the next pass resets the record.
        DestroyWindow(button);
    }
}

// The bytes of a resource of the test program written to a file, for an image that only a file has.
void writeResourceFile(const char* resource, const std::string& path)
{
    HRSRC found = FindResourceA(nullptr, resource, MAKEINTRESOURCEA(10));  // RT_RCDATA
    ASSERT_NE(found, nullptr);
    const void* bytes = LockResource(LoadResource(nullptr, found));
    const DWORD size = SizeofResource(nullptr, found);
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(handle, bytes, size, &written, nullptr);
    CloseHandle(handle);
}

// The last attempt: neither a resource nor a bitmap file has the name, an icon file does.
TEST_F(IconButton, LoadsAnIconFileLast)
{
    writeResourceFile("blue_ico_file", "only_file.ico");
    makeButton("only_file.ico");
    ASSERT_NE(record.image, nullptr);
    EXPECT_EQ(record.imageType, iconButtonIcon);
    EXPECT_EQ(record.ownedImageType, iconButtonIcon);
    EXPECT_EQ(record.imageWidth, 16);
    EXPECT_EQ(record.imageHeight, 16);
}

TEST_F(IconButton, MissingOrEmptyNameLeavesNoImage)
{
    makeButton("no_such_image");
    EXPECT_EQ(record.image, nullptr);
    EXPECT_EQ(record.imageWidth, 0);

    record.imageName = {};
    std::strcpy(record.imageName.data(), "ring_bmp");
    // Changing the name alone does nothing visible here; this message makes the button load again
    // from the record's current name.
    SendMessageA(button, IBM_LOADIMAGE, 0, 0);
    ASSERT_NE(record.image, nullptr);
    // Reloading with an empty name must drop the image loaded above, not keep it.
    record.imageName = {};
    SendMessageA(button, IBM_LOADIMAGE, 0, 0);
    EXPECT_EQ(record.image, nullptr);
    EXPECT_EQ(record.ownedImage, nullptr);
    EXPECT_EQ(record.imageWidth, 0);
    EXPECT_EQ(record.imageHeight, 0);
}

TEST_F(IconButton, ReleasesTheImagesItLoaded)
{
    makeButton("ring_bmp");
    HANDLE bitmap = record.ownedImage;
    // GetObjectType answers 0 for a handle that is no longer valid, so the same call shows below
    // that loading the icon deleted the old bitmap.
    ASSERT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));

    std::strcpy(record.imageName.data(), "blue_ico");
    SendMessageA(button, IBM_LOADIMAGE, 0, 0);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    HICON icon = static_cast<HICON>(record.ownedImage);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    // GetIconInfo hands out new copies of both bitmaps, which the caller has to delete.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    DestroyWindow(button);
    EXPECT_EQ(record.ownedImage, nullptr);
    EXPECT_EQ(record.image, nullptr);
    // The call fails once the icon is destroyed, which shows that the button released it along
    // with its window.
    EXPECT_FALSE(GetIconInfo(icon, &info));
}

// i / o cursor inside / outside, d u mouse button down / up, D double click,
// S s Space down / up, E e Enter down / up, A a the A key down / up, x disable the button.
struct ClickCase {
    const char* steps;
    int clicks;
};

// A press starts only inside and clicks only when released inside. "Sa" expects a click although
// another key is released, because a key-up ends whatever press is pending. In "SAsa" the first
// release uses up the press, so the second adds nothing: 1 click. Disabled buttons take the steps
// but never click.
const ClickCase clickCases[] = {
    {"idu", 1},
    {"idou", 0},
    {"odiu", 0},
    {"iduDu", 2},
    {"Ss", 1},
    {"Sa", 1},
    {"Ee", 1},
    {"Aa", 0},
    {"SAsa", 1},
    {"xidu", 0},
    {"xSs", 0},
    {"xiDu", 0},
};

TEST_F(IconButton, ClickSequences)
{
    for (const ClickCase& c : clickCases) {
        record = IconButtonRecord{};
        makeButton("ring_bmp", "Go");
        // Cleared after the button exists, so only the steps themselves are counted.
        parentLog = ParentLog{};
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
            case 'i': moveCursorInside(); break;
            case 'o': moveCursorOutside(); break;
            // The message position is always (5, 5), inside the button. As "idou" expects no
            // click, the result has to follow the real cursor that i and o place.
            case 'd': SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); break;
            case 'u': SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)); break;
            case 'D': SendMessageA(button, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5)); break;
            case 'S': SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0); break;
            case 's': SendMessageA(button, WM_KEYUP, VK_SPACE, 0); break;
            case 'E': SendMessageA(button, WM_KEYDOWN, VK_RETURN, 0); break;
            case 'e': SendMessageA(button, WM_KEYUP, VK_RETURN, 0); break;
            case 'A': SendMessageA(button, WM_KEYDOWN, 'A', 0); break;
            case 'a': SendMessageA(button, WM_KEYUP, 'A', 0); break;
            case 'x': EnableWindow(button, FALSE); break;
            }
            pumpMessages();
        }
        EXPECT_EQ(parentLog.clicks, c.clicks) << c.steps;
        // No sequence may leave the button pressed, whether or not it clicked.
        EXPECT_EQ(record.state, 0u) << c.steps;
        if (c.clicks) {
            EXPECT_EQ(parentLog.clickSender, button) << c.steps;
        }
        DestroyWindow(button);
    }
}

TEST_F(IconButton, PressTakesCaptureAndFocusOnlyInside)
{
    makeButton("ring_bmp");
    moveCursorOutside();
    // Position 0 would be inside the button; the press is refused because the real cursor is
    // outside.
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(record.state, 0u);
    EXPECT_NE(GetCapture(), button);

    moveCursorInside();
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(record.state, static_cast<std::uint32_t>(BST_PUSHED));
    EXPECT_EQ(GetCapture(), button);
    EXPECT_EQ(GetFocus(), button);
    SendMessageA(button, WM_LBUTTONUP, 0, 0);
    EXPECT_NE(GetCapture(), button);
}

TEST_F(IconButton, DisabledButtonStillShowsThePress)
{
    makeButton("ring_bmp");
    EnableWindow(button, FALSE);
    // Disabling a window stops only real input. A message sent directly still arrives, so the
    // button's own handling is what holds back the click.
    SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(record.state, static_cast<std::uint32_t>(BST_PUSHED));
    SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(parentLog.clicks, 0);
}

TEST_F(IconButton, ForwardsCommandsAndNotificationsToItsParent)
{
    makeButton("");
    NMHDR header{button, 7, 0};
    SendMessageA(button, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&header));
    // 555 differs from buttonId, so the parent counts this under otherCommands and not as a click.
    SendMessageA(button, WM_COMMAND, MAKEWPARAM(555, 0), 0);
    EXPECT_EQ(parentLog.notifications, 1);
    EXPECT_EQ(parentLog.otherCommands, 1);
}

TEST_F(IconButton, MouseOverLastsUntilTheMouseLeaves)
{
    makeButton("ring_bmp");
    moveCursorInside();
    SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetPropA(button, mouseOverProp), reinterpret_cast<HANDLE>(1));
    // Sent by hand, so the test does not wait for the system to notice the cursor leaving.
    SendMessageA(button, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(GetPropA(button, mouseOverProp), nullptr);
}

TEST_F(IconButton, TransparentBitmapCentredAndMovedWhenPressed)
{
    makeButton("ring_bmp");
    const Picture released = paintToMemory();
    // The 9 x 9 bitmap sits at (7, 7); its magenta ring is not drawn.
    expectBox(released.bounds(red), 8, 8, 14, 14);
    // Without its one-pixel ring the 9 x 9 bitmap has 7 x 7 = 49 red pixels, from 7 + 1 = 8 to 14.
    EXPECT_EQ(released.count(red), 49);
    EXPECT_EQ(released.count(magenta), 0);
    EXPECT_EQ(released.at(7, 7), GetSysColor(COLOR_BTNFACE));

    // Painting reads the state from the record, so setting it here is enough; no press message is
    // needed. The image then shifts one pixel right and down.
    record.state = BST_PUSHED;
    const Picture pressed = paintToMemory();
    expectBox(pressed.bounds(red), 9, 9, 15, 15);
    EXPECT_EQ(pressed.count(red), 49);
    // Sunken and raised edges on the right.
    EXPECT_EQ(pressed.at(buttonSize - 1, buttonSize / 2), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(released.at(buttonSize - 1, buttonSize / 2), GetSysColor(COLOR_3DDKSHADOW));
}

TEST_F(IconButton, DisabledBitmapIsAnEmbossedSilhouette)
{
    makeButton("ring_bmp");
    EnableWindow(button, FALSE);
    const Picture picture = paintToMemory();
    EXPECT_EQ(picture.count(red), 0);
    EXPECT_EQ(picture.count(magenta), 0);

    // Around the image at (7, 7): f button face, s shadow, h highlight one pixel right and down.
    const char* const expected[] = {
        "fffffffffff", "fffffffffff", "ffsssssssff", "ffssssssshf", "ffssssssshf", "ffssssssshf",
        "ffssssssshf", "ffssssssshf", "ffssssssshf", "fffhhhhhhhf", "fffffffffff",
    };
    // One pixel outside the image's corner at 7, so column 2 of the table is x = 8, where the red
    // area starts. The shadow covers 8 to 14; the highlight, the same shape moved by one, shows
    // only at 15.
    constexpr int origin = 6;
    for (int row = 0; row < 11; ++row) {
        std::string seen;
        for (int column = 0; column < 11; ++column) {
            const COLORREF colour = picture.at(origin + column, origin + row);
            // A colour outside the three becomes '?', so the failure message shows where the
            // picture differs.
            seen += colour == GetSysColor(COLOR_BTNFACE)        ? 'f'
                    : colour == GetSysColor(COLOR_BTNSHADOW)    ? 's'
                    : colour == GetSysColor(COLOR_BTNHIGHLIGHT) ? 'h'
                                                                : '?';
        }
        EXPECT_EQ(seen, expected[row]) << "row " << origin + row;
    }
}

TEST_F(IconButton, IconCentredAndGreyedWhenDisabled)
{
    makeButton("blue_ico");
    const Picture enabled = paintToMemory();
    // The 16-pixel icon starts at 3 and ends at 3 + 16 - 1 = 18.
    expectBox(enabled.bounds(blue), 3, 3, 18, 18);
    EnableWindow(button, FALSE);
    EXPECT_EQ(paintToMemory().count(blue), 0);
}

TEST_F(IconButton, ScreenShowsWhatThePaintDraws)
{
    makeButton("ring_bmp", "");
    const Picture screen = readScreen();
    expectBox(screen.bounds(red), 8, 8, 14, 14);
    // Compares every pixel, frame included, so WM_PAINT and a direct call of paintIconButton must
    // agree completely.
    EXPECT_EQ(screen.pixels, paintToMemory().pixels);
}

// Tells whether a visual style has data for this window's buttons. The opened handle is closed
// again, since only its existence matters.
bool themeFor(HWND window)
{
    HTHEME theme = themeApi.OpenThemeData(window, L"Button");
    if (theme) themeApi.CloseThemeData(theme);
    return theme != nullptr;
}

TEST_F(IconButton, ThemedPressDoesNotMoveTheImage)
{
    // themeFor calls through this slot, so it must be filled first.
    ASSERT_NE(themeApi.OpenThemeData, nullptr);
    makeButton("ring_bmp");
    // Whether a visual style is in use depends on the machine, so its absence skips the test
    // instead of failing it.
    if (!themeFor(button)) GTEST_SKIP() << "no visual style in use";
    themesActive = 1;
    record.state = BST_PUSHED;
    const Picture picture = paintToMemory();
    // The same place as in the released classic look; a classic press would give 9 to 15.
    expectBox(picture.bounds(red), 8, 8, 14, 14);
    EXPECT_EQ(picture.count(magenta), 0);
}

TEST_F(IconButton, WithoutAThemeForTheWindowDrawsClassic)
{
    ASSERT_NE(themeApi.OpenThemeData, nullptr);
    makeButton("ring_bmp");
    // Names of no theme class switch visual styles off for this one window.
    SetWindowTheme(button, L" ", L" ");
    ASSERT_FALSE(themeFor(button));
    // Themes count as active for the program while this window has none, so painting has to fall
    // back to the classic look, with the shifted image and sunken edge.
    themesActive = 1;
    record.state = BST_PUSHED;
    const Picture picture = paintToMemory();
    expectBox(picture.bounds(red), 9, 9, 15, 15);
    EXPECT_EQ(picture.at(buttonSize - 1, buttonSize / 2), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(IconButton, EmptyNameDrawsFrameAndCaption)
{
    makeButton("", "W");
    const Picture picture = paintToMemory();
    // Only the presence of text-coloured pixels is checked, as their number depends on the font.
    EXPECT_GT(picture.count(GetSysColor(COLOR_BTNTEXT)), 0);
    EXPECT_EQ(picture.at(buttonSize - 1, buttonSize / 2), GetSysColor(COLOR_3DDKSHADOW));
}

}  // namespace
