// Attaching a window through the skin object: the settings and their defaults, the caption
// buttons and status item it builds, the styles it leaves, and a second attach of the same
// window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "skin/children/child_procs.h"
#include "skin/children/children.h"
#include "skin/engine.h"
#include "skin/frame/frame_proc.h"
#include "skin/paint/frame_surfaces.h"
#include "tests/unit/skin_frame_fixture.h"

using namespace skin;
using skintest::FrameSetup;

namespace {

// Creates windows, attaches them through the skin object and reads back what attaching left: the
// items of the window's record, its named values, its style bits and pixels of its cached surface.
// Whatever attaching must take into account, such as a zoomed window, a changed system menu or a
// procedure already replaced, is put in place before the attach call. Item lists are compared
// whole, so order and hidden items count. Pixel checks plant a colour in the cache first and then
// see whether it survived.
constexpr DWORD kAllBoxes = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// One item as attaching leaves it: its type and kind, and whether it shows.
struct Shape {
    ItemType type;
    CaptionKind kind;
    int32_t visible;
    // Lets EXPECT_EQ compare whole vectors of shapes, so two items that changed places fail as
    // surely as a missing one.
    bool operator==(const Shape& other) const {
        return type == other.type && kind == other.kind && visible == other.visible;
    }
};
// GoogleTest finds this operator through the type's namespace and prints it on a failure; without
// it a mismatch would show only raw bytes.
std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << "{type " << s.type << ", kind " << s.kind << ", visible " << s.visible << "}";
}

class AttachTest : public skintest::FrameFixture {
protected:
    // ASSERT macros cannot be used in a function that returns a value, so a failed creation is
    // only reported here and the null handle still goes on to the caller.
    HWND Window(DWORD style = kAllBoxes, FrameSetup setup = {}) {
        HWND window = skintest::CreateTestWindow(setup, style);
        EXPECT_NE(window, nullptr);
        return Keep(window);
    }
    static bool Attach(HWND window, const AttachSettings& settings = {}) {
        return SkinObject()->AttachWindow(window, settings);
    }
    // Heights and least sizes stay unset, so a test using this also gets their defaults: 80 and 26
    // for the bands, 150 x 100 for the least size.
    static AttachSettings EverySwitchOn() {
        AttachSettings settings;
        settings.minimizeButton = settings.maximizeButton = true;
        settings.helpButton = settings.mainMenuButton = settings.resizable = true;
        return settings;
    }
    // Keeps the record's order and includes hidden items. Element 0 is the item that Item() calls
    // 1.
    static std::vector<Shape> Shapes(HWND window) {
        std::vector<Shape> shapes;
        for (const SkinItem& item : Record(window).items) shapes.push_back({item.type, item.kind, item.visible});
        return shapes;
    }
    // Visibility is left out on purpose: a window with a maximise button lists both MaximizeButton
    // and RestoreButton, though only one of them shows.
    static std::vector<CaptionKind> Kinds(HWND window) {
        std::vector<CaptionKind> kinds;
        for (const SkinItem& item : Record(window).items)
            if (item.type == CaptionButtonItem) kinds.push_back(item.kind);
        return kinds;
    }
};

TEST_F(AttachTest, BandHeightsTakeTheirDefaultsAndTheLeastBanner) {
    // An unset banner gives 80, and 10 or 25 is raised to 26, while 26 and 120 stay. The status
    // height has no such floor: -5 is stored as -5.
    const struct {
        std::optional<int> banner, status;
        intptr_t storedBanner, storedStatus;
    } cases[] = {
        {std::nullopt, std::nullopt, 80, 26}, {10, 40, 26, 40}, {25, -5, 26, -5},
        {26, 0, 26, 0},                       {120, 1, 120, 1},
    };
    for (const auto& c : cases) {
        // Each row needs a window of its own, since attaching the same one again would test the
        // path for changed heights instead.
        HWND window = Window();
        AttachSettings settings;
        settings.bannerHeight = c.banner;
        settings.statusHeight = c.status;
        ASSERT_TRUE(Attach(window, settings));
        EXPECT_EQ(GetWindowValue(window, Velkin_BannerHeight), c.storedBanner) << c.storedBanner;
        EXPECT_EQ(GetWindowValue(window, Velkin_StatusHeight), c.storedStatus) << c.storedStatus;
    }
}

TEST_F(AttachTest, WithoutAStatusStripThereIsNoStatusItem) {
    // Zero and a negative height both mean no strip, although each is stored as given.
    for (int status : {0, -3}) {
        HWND window = Window();
        AttachSettings settings = EverySwitchOn();
        settings.statusHeight = status;
        ASSERT_TRUE(Attach(window, settings));
        // Items are numbered from 1, which leaves 0 free to mean that there is no status item.
        EXPECT_EQ(Record(window).statusItem, 0);
        EXPECT_EQ(Record(window).itemCount(), 6);
        for (const SkinItem& item : Record(window).items) EXPECT_NE(item.type, StatusTextItem);
        const HDC cache = GetFrameSurfaces(window).cache;
        // In a 600-high frame the default 26-high strip would cover rows 574 to 599, so row 590 is
        // where status text would be drawn if a strip existed.
        SetPixel(cache, 10, 590, RGB(1, 2, 3));
        SkinObject()->SetStatusText(window, "就绪");
        for (const SkinItem& item : Record(window).items) EXPECT_TRUE(item.text.empty());
        EXPECT_EQ(GetPixel(cache, 10, 590), RGB(1, 2, 3));  // nothing was drawn
    }
}

TEST_F(AttachTest, EverySwitchOnGivesTheButtonsInTheirOrderThenTheStatusItem) {
    HWND window = Window();
    ASSERT_TRUE(Attach(window, EverySwitchOn()));
    // Maximise and restore are separate items at fixed positions 2 and 3; changing state swaps
    // their visibility and moves no other item.
    const std::vector<Shape> expected{
        {CaptionButtonItem, CloseButton, 1},   {CaptionButtonItem, MaximizeButton, 1},
        {CaptionButtonItem, RestoreButton, 0}, {CaptionButtonItem, MinimizeButton, 1},
        {CaptionButtonItem, MainMenuButton, 1}, {CaptionButtonItem, HelpButton, 1},
        {StatusTextItem, NoCaption, 1},
    };
    EXPECT_EQ(Shapes(window), expected);
    EXPECT_EQ(Record(window).statusItem, 7);
    for (int i = 1; i <= 7; ++i) {
        const SkinItem& item = Item(window, i);
        EXPECT_EQ(item.index, i);
        EXPECT_TRUE(item.text.empty()) << i;
        if (item.type == CaptionButtonItem) {
            EXPECT_EQ(item.width, item.kind == CloseButton ? 40 : 27) << i;
            EXPECT_EQ(item.y, 1) << i;
            EXPECT_EQ(item.height, 19) << i;
        }
    }
    const WindowRecord& record = Record(window);
    // No hovered or pressed item is -1 here, unlike statusItem, where none is 0.
    EXPECT_EQ(record.hoverItem, -1);
    EXPECT_EQ(record.pressedItem, -1);
    EXPECT_EQ(record.nextToolbarX, 5);
    EXPECT_EQ(record.toolbarCount, 0);
    EXPECT_EQ(GetWindowValue(window, Velkin_MaximizeBox), 1);
    EXPECT_EQ(GetWindowValue(window, Velkin_Maximize), 0);
    EXPECT_EQ(GetWindowValue(window, Velkin_bSizeBox), 1);
    EXPECT_EQ(GetWindowValue(window, Velkin_MinWidth), 150);
    EXPECT_EQ(GetWindowValue(window, Velkin_MinHeight), 100);
    EXPECT_EQ(GetWindowValue(window, Velkin_DUIIndex), 1);
    // Read with the wide call on purpose: when the character sets differ, Windows may return an
    // opaque handle instead of the procedure's address, and the comparison would fail.
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&FrameWindowProc));
}

TEST_F(AttachTest, AWindowAttachedWhileMaximisedShowsRestore) {
    HWND window = Window();
    Zoom(window);  // not attached yet: only the style
    // Still 0 before attaching, so the 1 checked at the end can only come from the attach.
    ASSERT_EQ(GetWindowValue(window, Velkin_Maximize), 0);
    ASSERT_TRUE(Attach(window, EverySwitchOn()));
    EXPECT_EQ(Item(window, 2).visible, 0);
    EXPECT_EQ(Item(window, 3).visible, 1);
    EXPECT_EQ(GetWindowValue(window, Velkin_Maximize), 1);
}

TEST_F(AttachTest, TheMaximiseDefaultFollowsTheStyleAndTheSystemMenu) {
    const struct {
        const char* what;
        DWORD style;
        UINT menuState;  // applied to SC_MAXIMIZE in the system menu; MF_ENABLED: left alone
        bool maximize;
    } cases[] = {
        {"maximise box, command enabled", kAllBoxes, MF_ENABLED, true},
        {"no maximise box", kAllBoxes & ~WS_MAXIMIZEBOX, MF_ENABLED, false},
        {"command grayed", kAllBoxes, MF_GRAYED, false},
        {"command disabled", kAllBoxes, MF_DISABLED, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HWND window = Window(c.style);
        if (c.menuState != MF_ENABLED) {
            // EnableMenuItem returns the previous state, or -1 if the command is not in the menu,
            // so this also proves there was a command to disable. GetSystemMenu with FALSE gives
            // this window's own copy, so later rows start with an unchanged menu.
            ASSERT_NE(EnableMenuItem(GetSystemMenu(window, FALSE), SC_MAXIMIZE, MF_BYCOMMAND | c.menuState), -1);
        }
        ASSERT_TRUE(Attach(window));
        const std::vector<CaptionKind> withMaximize{CloseButton, MaximizeButton, RestoreButton, MinimizeButton};
        const std::vector<CaptionKind> without{CloseButton, MinimizeButton};
        // Without the maximise button its restore partner must be missing too, not merely hidden.
        EXPECT_EQ(Kinds(window), c.maximize ? withMaximize : without);
        EXPECT_EQ(GetWindowValue(window, Velkin_MaximizeBox), c.maximize ? 1 : 0);
        // The style bit stays as the window was created: with the command grayed there is no
        // button and Velkin_MaximizeBox is 0, yet WS_MAXIMIZEBOX remains.
        EXPECT_EQ((GetWindowLongA(window, GWL_STYLE) & WS_MAXIMIZEBOX) != 0, c.maximize || (c.style & WS_MAXIMIZEBOX) != 0);
    }
}

TEST_F(AttachTest, AWindowWithoutASystemMenuCommandGetsNoMaximiseButton) {
    HWND window = Window();
    // The maximise box style is still set, so the missing menu command is the only reason for the
    // button to be left out.
    ASSERT_TRUE(DeleteMenu(GetSystemMenu(window, FALSE), SC_MAXIMIZE, MF_BYCOMMAND));
    ASSERT_TRUE(Attach(window));
    EXPECT_EQ(Kinds(window), (std::vector<CaptionKind>{CloseButton, MinimizeButton}));
}

TEST_F(AttachTest, TheMinimiseBoxComesWhateverTheMinimiseSetting) {
    // A given setting decides the button whatever the style; an unset one follows WS_MINIMIZEBOX.
    // So false with the box gives no button, and true without it gives one.
    const struct {
        DWORD style;
        std::optional<bool> minimize;
        bool button;
    } cases[] = {
        {WS_POPUP | WS_SYSMENU, false, false},
        {WS_POPUP | WS_SYSMENU, std::nullopt, false},
        {WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, std::nullopt, true},
        {WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, false, false},
        {WS_POPUP | WS_SYSMENU, true, true},
    };
    for (const auto& c : cases) {
        HWND window = Window(c.style);
        AttachSettings settings;
        settings.minimizeButton = c.minimize;
        ASSERT_TRUE(Attach(window, settings));
        // Holds in every row, even where the box was absent at creation and the button is switched
        // off.
        EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_MINIMIZEBOX);
        const std::vector<CaptionKind> kinds = Kinds(window);
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), MinimizeButton), c.button ? 1 : 0);
    }
}

TEST_F(AttachTest, TheStylesLoseCaptionAndBorderAndKeepTheSystemMenu) {
    for (bool resizable : {false, true}) {
        // The casts give both values one type, which the braced list needs. The second style has
        // no WS_SYSMENU, so finding it afterwards shows that attaching adds it.
        for (DWORD style : {DWORD(WS_OVERLAPPEDWINDOW), DWORD(WS_POPUP | WS_CAPTION | WS_THICKFRAME)}) {
            HWND window = Window(style);
            AttachSettings settings;
            settings.resizable = resizable;
            ASSERT_TRUE(Attach(window, settings));
            const LONG after = GetWindowLongA(window, GWL_STYLE);
            // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; comparing with 0 requires both to
            // be gone.
            EXPECT_EQ(after & WS_CAPTION, 0) << resizable;
            EXPECT_EQ(after & WS_THICKFRAME, 0) << resizable;
            EXPECT_TRUE(after & WS_SYSMENU) << resizable;
            // The sizing border goes even from a resizable window; this value is what records that
            // it may be resized.
            EXPECT_EQ(GetWindowValue(window, Velkin_bSizeBox), resizable ? 1 : 0);
        }
    }
}

TEST_F(AttachTest, AnOverlappedWindowsClientAreaBecomesItsWholeRectangle) {
    HWND window = Window(WS_OVERLAPPEDWINDOW, FrameSetup().At(50, 60).Sized(640, 480));
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_LT(client.right, 640);  // the system's caption and border, measured at creation
    ASSERT_TRUE(Attach(window));
    GetClientRect(window, &client);
    RECT bounds{};
    GetWindowRect(window, &bounds);
    EXPECT_EQ(client.right, bounds.right - bounds.left);
    EXPECT_EQ(client.bottom, bounds.bottom - bounds.top);
    // Equal sizes alone would not show a shifted client area, so its corner is compared with the
    // window's as well.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, bounds.left);
    EXPECT_EQ(origin.y, bounds.top);
    EXPECT_EQ(GetWindowValue(window, Velkin_nWidth), 640);
    EXPECT_EQ(GetWindowValue(window, Velkin_nHeight), 480);
}

TEST_F(AttachTest, ASecondAttachTakesNewHeightsAndRebuildsOnlyForThem) {
    HWND window = Window();
    ASSERT_TRUE(Attach(window, EverySwitchOn()));
    const std::vector<Shape> items = Shapes(window);
    const HDC cache = GetFrameSurfaces(window).cache;
    ASSERT_NE(cache, nullptr);
    const COLORREF composed = GetPixel(cache, 400, 30);
    // Inverting every colour bit gives a mark that must differ from the composed pixel: 0x00102030
    // becomes 0x00EFDFCF. Composing again would paint over it.
    const COLORREF mark = composed ^ 0x00FFFFFF;

    // Same heights, with other switches: nothing is rebuilt and nothing else changes.
    SetPixel(cache, 400, 30, mark);
    // The heights are left unset, which matches the 80 and 26 of the first attach, so the call
    // succeeds but the new switches and least width are ignored.
    AttachSettings again;
    again.helpButton = false;
    again.resizable = false;
    again.minWidth = 500;
    ASSERT_TRUE(Attach(window, again));
    EXPECT_EQ(GetPixel(cache, 400, 30), mark);
    EXPECT_EQ(Engine()->windowList.size(), 1);
    EXPECT_EQ(Shapes(window), items);
    EXPECT_EQ(GetWindowValue(window, Velkin_bSizeBox), 1);
    EXPECT_EQ(GetWindowValue(window, Velkin_MinWidth), 150);

    // A new banner height: one record, the same items, and the caches composed again.
    AttachSettings taller;
    taller.bannerHeight = 100;
    ASSERT_TRUE(Attach(window, taller));
    EXPECT_EQ(GetWindowValue(window, Velkin_BannerHeight), 100);
    EXPECT_EQ(Engine()->windowList.size(), 1);
    EXPECT_EQ(GetWindowValue(window, Velkin_DUIIndex), 1);
    EXPECT_EQ(Shapes(window), items);
    // The surface is fetched again rather than read through the earlier handle, so the check does
    // not rely on a rebuild keeping the same one. Row 30 lies in the banner at either height.
    EXPECT_NE(GetPixel(GetFrameSurfaces(window).cache, 400, 30), mark);

    // A new status height alone forces it too.
    SetPixel(GetFrameSurfaces(window).cache, 400, 30, mark);
    // Copied so that the banner is again 100 and the status height, 26 to 30, is the one
    // difference that can cause the rebuild.
    AttachSettings shorter = taller;
    shorter.statusHeight = 30;
    ASSERT_TRUE(Attach(window, shorter));
    EXPECT_EQ(GetWindowValue(window, Velkin_StatusHeight), 30);
    EXPECT_NE(GetPixel(GetFrameSurfaces(window).cache, 400, 30), mark);
}

TEST_F(AttachTest, NotAWindowIsRefused) {
    HWND gone = skintest::CreateTestWindow(FrameSetup());
    DestroyWindow(gone);
    // Three ways of not being a window: null, a handle whose window was destroyed, and a number
    // that no window here was given.
    for (HWND window : {HWND(nullptr), gone, reinterpret_cast<HWND>(uintptr_t(0x7FFF1234))}) {
        EXPECT_FALSE(Attach(window, EverySwitchOn()));
        EXPECT_FALSE(Attach(window));
    }
    // A refused attach must leave no record behind.
    EXPECT_EQ(Engine()->windowList.size(), 0);
}

TEST_F(AttachTest, AWindowAlreadySubclassedByTheEngineKeepsItsProcedure) {
    HWND window = Window();
    HWND button = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 100, 80, 30,
                                  window, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    SkinChildren(window);  // its children skinned while it was their parent
    ASSERT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&ContainerProc));
    // Taken before attaching, to be compared with the value afterwards.
    const intptr_t previous = GetWindowValue(window, Skorvane_WndProc);
    ASSERT_NE(previous, 0);

    ASSERT_TRUE(Attach(window, EverySwitchOn()));
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&ContainerProc));
    // If ContainerProc itself were saved here, passing a message on to the saved procedure would
    // lead straight back to it.
    EXPECT_EQ(GetWindowValue(window, Skorvane_WndProc), previous);
    // It is attached all the same: record, properties, items.
    EXPECT_EQ(GetWindowValue(window, Velkin_DUIIndex), 1);
    EXPECT_EQ(Record(window).itemCount(), 7);
    EXPECT_EQ(GetWindowValue(window, Velkin_BannerHeight), 80);
    EXPECT_NE(GetFrameSurfaces(window).cache, nullptr);
}

}  // namespace
