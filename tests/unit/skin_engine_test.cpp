/*
 * Drives the skin engine the way a program would: starts it in two phases, loads images, sets
 * colours, builds toolbars and stops it, then reads the results back from engine state, window
 * values and real pixels. Window tests compare a frame's back surface, which holds no items, with
 * the cache, where items are drawn over it, and sometimes with the window itself. A marker pixel
 * planted in the cache shows whether the frame was composed again, because composing wipes it. The
 * fixture starts the engine before a test and destroys its windows before stopping it; tests of
 * starting, stopping and leaks manage the engine themselves.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/children/button_paint.h"
#include "skin/children/child_procs.h"
#include "skin/toolkit/colors_fonts.h"
#include "skin/toolkit/icon_from_ico.h"
#include "skin/engine.h"
#include "skin/paint/composition_hold.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/paint/paint_frame.h"
#include "skin/state/lifecycle.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "tests/support/test_frame.h"
#include "tests/unit/skin_pixels.h"
#include "tests/unit/skin_resource_counts.h"
#include "tests/unit/skin_test_files.h"

using namespace skin;

namespace {

// A failed call is reported as a test failure and gives 0, which is fully transparent black, so a
// comparison with an opaque colour fails as well.
ARGB FillColour(GpSolidFill* brush) {
    ARGB colour = 0;
    EXPECT_EQ(gdip::GdipGetSolidFillColor(brush, &colour), Gdiplus::Ok);
    return colour;
}

// Doubles as a test of whether an icon still exists: GetIconInfo fails for a destroyed handle, and
// the result is then 0 x 0. The icon lifetime tests rely on that.
SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return SIZE{0, 0};
    // GetIconInfo creates two new bitmaps that the caller must delete. Without these owners every
    // call would leave GDI objects behind and disturb the object counts.
    platform::UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap{};
    GetObject(colour.get(), sizeof bitmap, &bitmap);
    return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

// Only the addresses of these two matter: the handler test stores them on a window and reads them
// back as numbers.
void HelpProcedure() {}
void MenuProcedure() {}

using skintest::Over;
using skintest::SheetPixel;

// A COLORREF holds blue in its high byte, so this is red 0x0E, green 0xB3, blue 0xD2. The same
// colour reads 0xFF0EB3D2 as the ARGB value of the theme brush.
constexpr COLORREF kTheme = 0xD2B30E;
// Allowed difference where the expected colour is calculated by blending. Colours that are drawn
// opaque or copied between surfaces are compared exactly instead.
constexpr int kTolerance = 3;
// A frame made by CreateTestFrame holds seven items before its first toolbar item: close,
// maximize, restore, minimize, main menu, help and the status text.
constexpr int kFirstToolbarPosition = 8;

// Exactly four bytes: a 32-bit icon handle, little-endian.
std::string HandleBytes(uint32_t value) {
    // The length must stay exactly four, because the engine takes four icon bytes as a handle and
    // other lengths as the contents of an .ico file.
    std::string bytes(4, '\0');
    skintest::PutU32(bytes, 0, value);
    return bytes;
}

// Cutting the handle to 32 bits loses nothing: Windows keeps USER handles within 32 significant
// bits in 64-bit programs too.
std::string HandleBytes(HICON icon) {
    return HandleBytes(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(icon)));
}

// Swaps the byte order from COLORREF to ARGB and sets full alpha. RGB(40, 80, 160) is stored as
// 0x00A05028 and becomes 0xFF2850A0.
uint32_t Opaque(COLORREF colour) {
    return 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// A whole 32 x 32 .ico file of one colour.
std::string IcoOf(COLORREF colour) { return skintest::SolidIco(32, Opaque(colour)); }

// Cache and Back ask for the surfaces on each call instead of keeping a DC, so a test still reads
// the current surface after an action that may have replaced it.
HDC Cache(HWND frame) { return GetFrameSurfaces(frame).cache; }
HDC Back(HWND frame) { return GetFrameSurfaces(frame).back; }
intptr_t CacheBitmap(HWND frame) { return GetWindowValue(frame, VelkinCacheBitmap); }
// Positions count from 1. The window must be attached, since the record is dereferenced without a
// check. The reference points into the record's item list, so fetch it again after adding or
// removing items: the list can move in memory.
SkinItem& Item(HWND frame, int position) { return *LookupWindowRecord(frame)->item(position); }

// FALSE leaves the update region as it is, so asking does not change the answer. Windows keeps no
// update region for a hidden window, which is why tests that rely on this use shown frames and
// call UpdateWindow first to clear pending painting.
bool Invalidated(HWND window) {
    RECT dirty{};
    return GetUpdateRect(window, &dirty, FALSE) != 0;
}

// Where a toolbar item's 32 x 32 icon is drawn: centred at the top, 2 pixels down.
POINT IconCentre(const SkinItem& item) { return POINT{item.x + 30, item.y + 18}; }
// A point of a toolbar item that neither its icon nor its text covers: only its background.
POINT Margin(const SkinItem& item) { return POINT{item.x + 4, item.y + 20}; }

// The selected (or pressed) background over the back surface at the item's margin, or the
// back surface alone.
COLORREF ExpectedMargin(HWND frame, const SkinItem& item, bool selected) {
    // The item's background lies in the sprite sheet from (120, 90), and the margin point is (4,
    // 20) inside the item, so the matching sheet pixel is (124, 110). It is blended over whatever
    // the back surface holds at that place.
    const POINT p = Margin(item);
    const COLORREF back = GetPixel(Back(frame), p.x, p.y);
    return selected ? Over(back, SheetPixel(120 + 4, 90 + 20)) : back;
}

// `rect` of a DC copied into a canvas of its own, read much faster than pixel by pixel.
std::unique_ptr<skintest::PixelCanvas> Snapshot(HDC dc, RECT rect) {
    // The right and bottom edges are exclusive, as usual for a RECT: {129, 27, 189, 79} gives a
    // canvas of 60 x 52.
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    auto canvas = std::make_unique<skintest::PixelCanvas>(width, height, RGB(0, 0, 0));
    BitBlt(canvas->dc(), 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
    return canvas;
}

// Pixels of `rect` in which two DCs differ.
int DifferingPixels(HDC a, HDC b, RECT rect) {
    // Both copies start at their own (0, 0), so equal coordinates in the two loops mean equal
    // places in the source surfaces.
    const auto first = Snapshot(a, rect), second = Snapshot(b, rect);
    int differing = 0;
    for (int y = 0; y < first->height(); ++y)
        for (int x = 0; x < first->width(); ++x)
            if (first->At(x, y) != second->At(x, y)) ++differing;
    return differing;
}

// Pixels of `rect` that items or text put into the cache over the back surface.
int DrawnPixels(HWND frame, RECT rect) { return DifferingPixels(Cache(frame), Back(frame), rect); }

// Windows may return a conversion handle instead of the real address when the getter's character
// set differs from that of the window, so the W form matters to the comparisons with ButtonProc
// and ContainerProc.
WNDPROC ProcOf(HWND window) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
}

// Gives a test a fully started engine and keeps the handles of the windows it makes. Tests that
// need the state between the phases or after the stop use plain TEST instead, because SetUp always
// runs both phases.
class SkinEngineTest : public testing::Test {
protected:
    void SetUp() override {
        // The order is fixed: the second phase fills objects that the first one creates and does
        // nothing when they are missing.
        StartSkinEngine(StartPhase::Objects);
        StartSkinEngine(StartPhase::Resources);
        engine = Engine();
        skinObject = SkinObject();
        ASSERT_NE(engine, nullptr);
        ASSERT_NE(skinObject, nullptr);
    }
    void TearDown() override {
        // Windows go before the engine, so that their teardown still finds it running. A frame
        // that outlives the engine is a case of its own, covered by the GDI leak test at the end.
        if (window) DestroyWindow(window);
        // A test may have destroyed a frame itself, and a page that became a child dies with its
        // frame. IsWindow skips both cases.
        for (HWND frame : frames)
            if (IsWindow(frame)) DestroyWindow(frame);
        StopSkinEngine();
    }
    // Attached with the real AttachWindow; destroyed at the end of the test.
    HWND Frame(const skintest::FrameSetup& setup = {}) {
        // EXPECT is used here rather than ASSERT, because ASSERT returns without a value and so
        // compiles only in functions that return void.
        HWND frame = skintest::CreateTestFrame(setup);
        EXPECT_NE(frame, nullptr);
        frames.push_back(frame);
        return frame;
    }
    // A plain window of the test class, never attached.
    HWND Plain(const skintest::FrameSetup& setup = {}, DWORD style = WS_POPUP) {
        HWND plain = skintest::CreateTestWindow(setup, style);
        EXPECT_NE(plain, nullptr);
        frames.push_back(plain);
        return plain;
    }
    // Toolbar items with .ico bytes of one colour each.
    void AddItems(HWND frame, const std::vector<std::pair<std::string, COLORREF>>& items) {
        // A failing ASSERT leaves only this helper, not the test that called it; the test then
        // goes on with fewer items.
        for (const auto& [text, colour] : items)
            ASSERT_EQ(skinObject->AddToolbarItem(frame, text, IcoOf(colour)), 1) << text;
    }
    // The fixture remembers one such window, so a second call in the same test would lose track of
    // the first.
    HWND NewWindow() {
        window = CreateWindowExA(0, "STATIC", "t", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        return window;
    }
    EngineResources& resources() { return engine->resources; }

    EngineState* engine = nullptr;
    SkinEngine* skinObject = nullptr;
    HWND window = nullptr;
    std::vector<HWND> frames;
};

}  // namespace

TEST(SkinEngineStart, PhaseOneMakesTheObjectsButNoResources) {
    StartSkinEngine(StartPhase::Objects);
    EngineState* engine = Engine();
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(SkinObject(), nullptr);
    // The paint kit and the background image exist as objects after phase one but are still empty,
    // which the checks below show member by member.
    ASSERT_NE(engine->childPaintKit, nullptr);
    EXPECT_FALSE(engine->childPaintKit->hdc);
    EXPECT_EQ(engine->childPaintKit->defaultFont, nullptr);
    EXPECT_FALSE(engine->childPaintKit->faceBrush);
    EXPECT_EQ(engine->childPaintKit->faceColor, 0u);
    ASSERT_NE(engine->BackgroundImage, nullptr);
    EXPECT_EQ(engine->BackgroundImage->GetImage(), nullptr);
    EXPECT_EQ(engine->windowList.size(), 0);
    EXPECT_FALSE(engine->ChildSkinningEnabled);
    EXPECT_FALSE(engine->resources.ThemeBrush);
    EXPECT_FALSE(engine->resources.SpriteSheet.image);
    // A stop must also work when the second phase never ran and there are no drawing resources to
    // free.
    StopSkinEngine();
    EXPECT_EQ(Engine(), nullptr);
    EXPECT_EQ(SkinObject(), nullptr);
}

TEST(SkinEngineStart, PhaseTwoNeedsPhaseOne) {
    // Called alone, the second phase must create nothing, so no StopSkinEngine is needed
    // afterwards.
    StartSkinEngine(StartPhase::Resources);
    EXPECT_EQ(Engine(), nullptr);
    EXPECT_EQ(SkinObject(), nullptr);
}

TEST(SkinEngineStart, TheSkinObjectGoesFirstAndTheRestWithTheStop) {
    StartSkinEngine(StartPhase::Objects);
    StartSkinEngine(StartPhase::Resources);
    // The skin object can be destroyed ahead of the rest. StopSkinEngine then has to cope with its
    // being gone already.
    DestroySkinObject();
    EXPECT_EQ(SkinObject(), nullptr);
    ASSERT_NE(Engine(), nullptr);
    EXPECT_TRUE(Engine()->childPaintKit->hdc);  // the rest waits for StopSkinEngine
    StopSkinEngine();
    EXPECT_EQ(Engine(), nullptr);
}

TEST_F(SkinEngineTest, PhaseTwoMakesTheDrawingResources) {
    UINT width = 0, height = 0;
    // ASSERT comes first because the GDI+ getters below need a real image.
    ASSERT_TRUE(resources().SpriteSheet.image);
    gdip::GdipGetImageWidth(resources().SpriteSheet.image.get(), &width);
    gdip::GdipGetImageHeight(resources().SpriteSheet.image.get(), &height);
    EXPECT_EQ(width, 205u);
    EXPECT_EQ(height, 260u);

    ASSERT_TRUE(resources().HaloBrush);
    ASSERT_TRUE(resources().TextBrush);
    // The top byte is alpha: the halo is black at 0x5A, or 90 of 255, while the text is fully
    // opaque white.
    EXPECT_EQ(FillColour(resources().HaloBrush.get()), 0x5A000000u);
    EXPECT_EQ(FillColour(resources().TextBrush.get()), 0xFFFFFFFFu);

    ASSERT_TRUE(resources().FramePen);
    ARGB penColour = 0;
    float penWidth = 0;
    // Starts at a unit other than the expected one, so a getter that failed and left the variable
    // untouched would not pass unnoticed.
    Gdiplus::Unit penUnit = Gdiplus::UnitPixel;
    gdip::GdipGetPenColor(resources().FramePen.get(), &penColour);
    gdip::GdipGetPenWidth(resources().FramePen.get(), &penWidth);
    gdip::GdipGetPenUnit(resources().FramePen.get(), &penUnit);
    EXPECT_EQ(penColour, 0x96000000u);
    EXPECT_EQ(penWidth, 1.0f);
    EXPECT_EQ(penUnit, Gdiplus::UnitWorld);

    // The two fonts share their size of 12 pixels and differ in weight: the caption font is bold
    // and the item font is not.
    struct FontCase { GpFont* font; bool bold; } fonts[] = {
        {resources().CaptionFont.get(), true}, {resources().ItemFont.get(), false}};
    for (const FontCase& c : fonts) {
        ASSERT_NE(c.font, nullptr);
        float size = 0;
        Gdiplus::Unit unit = Gdiplus::UnitWorld;
        gdip::GdipGetFontSize(c.font, &size);
        gdip::GdipGetFontUnit(c.font, &unit);
        EXPECT_EQ(size, 12.0f);
        EXPECT_EQ(unit, Gdiplus::UnitPixel);
        // Weights from FW_BOLD (700) upwards count as bold, so the check does not depend on an
        // exact weight.
        EXPECT_EQ(skintest::FontWeight(c.font) >= FW_BOLD, c.bold);
    }

    // The formats differ in horizontal alignment only. Both centre their text vertically and set
    // no format flags.
    struct FormatCase { GpStringFormat* format; Gdiplus::StringAlignment align; } formats[] = {
        {resources().CenterFormat.get(), Gdiplus::StringAlignmentCenter},
        {resources().LeftFormat.get(), Gdiplus::StringAlignmentNear}};
    for (const FormatCase& c : formats) {
        ASSERT_NE(c.format, nullptr);
        Gdiplus::StringAlignment align{}, line{};
        // Starts at -1 because 0 is the expected value and would otherwise hide a getter that
        // wrote nothing.
        INT flags = -1;
        gdip::GdipGetStringFormatAlign(c.format, &align);
        gdip::GdipGetStringFormatLineAlign(c.format, &line);
        gdip::GdipGetStringFormatFlags(c.format, &flags);
        EXPECT_EQ(align, c.align);
        EXPECT_EQ(line, Gdiplus::StringAlignmentCenter);
        EXPECT_EQ(flags, 0);
    }

    ASSERT_TRUE(resources().DefaultItemIcon);
    const SIZE iconSize = IconSize(resources().DefaultItemIcon.get());
    EXPECT_EQ(iconSize.cx, 32);
    EXPECT_EQ(iconSize.cy, 32);
    // This test program has no icon resources, so the chain ends at the shell.
    EXPECT_TRUE(resources().AppIcon.fromShell);
    // The handle shown to users of the icon is the same one that the owning member holds, not a
    // second copy.
    EXPECT_EQ(resources().AppIcon.handle, resources().AppIcon.shellIcon.get());

    ASSERT_TRUE(resources().ThemeBrush);
    // With no background image loaded, the brush holds the default theme colour, the ARGB form of
    // kTheme.
    EXPECT_EQ(FillColour(resources().ThemeBrush.get()), 0xFF0EB3D2u);
    EXPECT_EQ(engine->BackgroundImage->GetImage(), nullptr);
    EXPECT_EQ(resources().BackgroundColor, 0u);
    EXPECT_EQ(resources().BackgroundWidth, 0u);
}

TEST_F(SkinEngineTest, PhaseTwoFillsTheChildPaintKit) {
    const ChildPaintKit& kit = *engine->childPaintKit;
    ASSERT_TRUE(kit.hdc);
    // The control bitmap has to stay selected in the kit's memory DC, because drawing into that DC
    // lands in whichever bitmap is selected.
    HGDIOBJ selected = GetCurrentObject(kit.hdc.get(), OBJ_BITMAP);
    EXPECT_EQ(selected, kit.controlBitmap.get());
    BITMAP bitmap{};
    GetObject(selected, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 160);
    EXPECT_EQ(bitmap.bmHeight, 55);
    // Stock objects are shared and have fixed handles, so comparing the handles is enough.
    EXPECT_EQ(kit.defaultFont, GetStockObject(OEM_FIXED_FONT));
    EXPECT_EQ(kit.faceColor, GetSysColor(COLOR_BTNFACE));
    LOGBRUSH brush{};
    ASSERT_TRUE(GetObject(kit.faceBrush.get(), sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, kit.faceColor);
    ASSERT_TRUE(resources().FaceFill);
    // The face colour is held twice, as a GDI brush in the kit and as a GDI+ fill in the
    // resources. The two must agree or controls would be painted in different shades.
    EXPECT_EQ(FillColour(resources().FaceFill.get()), ColorToArgb(kit.faceColor, 255));
    EXPECT_EQ(skinObject->GetFaceColor(), kit.faceColor);
}

TEST(ApplicationIcon, TakesTheFirstIconResourceOfTheChain) {
    struct Case { const char* module; LPCSTR expected; } cases[] = {
        {"skin_icons_all.dll", MAKEINTRESOURCEA(129)},
        {"skin_icons_128.dll", MAKEINTRESOURCEA(128)},
        {"skin_icons_named.dll", "DEFAULT_ICON"},
    };
    for (const Case& c : cases) {
        HMODULE module = LoadLibraryA(c.module);
        ASSERT_NE(module, nullptr) << c.module;
        ApplicationIcon icon = LoadApplicationIcon(module);
        EXPECT_FALSE(icon.fromShell) << c.module;
        EXPECT_FALSE(icon.shellIcon) << c.module;
        EXPECT_NE(icon.handle, nullptr) << c.module;
        // LoadIconA returns the same shared handle whenever the same resource is loaded from the
        // same module, so equal handles prove which resource was chosen.
        EXPECT_EQ(icon.handle, LoadIconA(module, c.expected)) << c.module;
        // The module is freed while the ApplicationIcon still exists. That works because its
        // shellIcon is empty here, so its destructor has no icon to destroy.
        FreeLibrary(module);
    }
}

TEST(ApplicationIcon, FallsThroughToTheShellsExeIcon) {
    ApplicationIcon icon = LoadApplicationIcon(GetModuleHandleA(nullptr));
    EXPECT_TRUE(icon.fromShell);
    ASSERT_NE(icon.handle, nullptr);
    // For the shell's icon the handle and the owner coincide, in contrast to a resource icon,
    // where the owner stays empty.
    EXPECT_EQ(icon.handle, icon.shellIcon.get());
    EXPECT_GT(IconSize(icon.handle).cx, 0);
}

TEST_F(SkinEngineTest, ABackgroundImageSetsTheThemeFromItsColour) {
    // The image has one colour throughout, so its average is known exactly: RGB(40, 80, 160),
    // which the theme brush holds as 0xFF2850A0.
    ASSERT_TRUE(skinObject->LoadBackgroundFromBytes(skintest::SolidBmp(30, 20, RGB(40, 80, 160))));
    EXPECT_NE(engine->BackgroundImage->GetImage(), nullptr);
    EXPECT_EQ(resources().BackgroundWidth, 30u);
    EXPECT_EQ(resources().BackgroundHeight, 20u);
    EXPECT_EQ(resources().BackgroundColor, RGB(40, 80, 160));
    EXPECT_EQ(FillColour(resources().ThemeBrush.get()), 0xFF2850A0u);

    // Bytes that are no image change nothing.
    EXPECT_FALSE(skinObject->LoadBackgroundFromBytes(std::string()));
    EXPECT_FALSE(skinObject->LoadBackgroundFromBytes(std::string("no picture")));
    // A file that cannot be opened is treated like unreadable bytes: the call returns false, and
    // the image, the colour and the brush stay as they were.
    EXPECT_FALSE(skinObject->LoadBackgroundFromFile("Z:\\no\\such\\file.png"));
    EXPECT_NE(engine->BackgroundImage->GetImage(), nullptr);
    EXPECT_EQ(resources().BackgroundColor, RGB(40, 80, 160));
    EXPECT_EQ(FillColour(resources().ThemeBrush.get()), 0xFF2850A0u);
}

TEST_F(SkinEngineTest, SetThemeColorDropsTheBackgroundImageButKeepsItsNumbers) {
    ASSERT_TRUE(skinObject->LoadBackgroundFromBytes(skintest::SolidBmp(30, 20, RGB(40, 80, 160))));
    EXPECT_EQ(skinObject->SetThemeColor(RGB(0x12, 0x34, 0x56)), 1);
    EXPECT_EQ(engine->BackgroundImage->GetImage(), nullptr);
    EXPECT_EQ(FillColour(resources().ThemeBrush.get()), 0xFF123456u);
    // The colour and size of the dropped image remain readable. Code that wants to know whether an
    // image is present must therefore test GetImage, not these numbers.
    EXPECT_EQ(resources().BackgroundColor, RGB(40, 80, 160));
    EXPECT_EQ(resources().BackgroundWidth, 30u);
    EXPECT_EQ(resources().BackgroundHeight, 20u);
}

TEST_F(SkinEngineTest, GetAverageColorOfASolidImageIsItsColour) {
    // The last colour is nearly black and the second has three different channels, so swapped
    // channels or a lost remainder in the averaging would show.
    struct Case { COLORREF colour; } cases[] = {{RGB(255, 0, 0)}, {RGB(0, 128, 255)}, {RGB(7, 7, 7)}};
    for (const Case& c : cases) {
        LoadedImage image = ImageFromBytes(skintest::SolidBmp(16, 9, c.colour));
        ASSERT_TRUE(image.image);
        EXPECT_EQ(skinObject->GetAverageColor(image.image.get()), c.colour);
    }
}

TEST_F(SkinEngineTest, ThemeChangesRepaintAttachedWindows) {
    // Two frames of different sizes make sure that the change reaches each attached window and
    // invalidates it to its own full extent.
    const HWND attached[] = {Frame(skintest::FrameSetup().Shown()),
                             Frame(skintest::FrameSetup().Shown().At(50, 50).Sized(400, 300))};
    for (HWND frame : attached) {
        // Painting now empties the update region, so whatever is invalid later comes from the
        // theme change alone.
        UpdateWindow(frame);
        ASSERT_FALSE(Invalidated(frame));
    }
    skinObject->SetThemeColor(RGB(1, 2, 3));
    for (HWND frame : attached) {
        RECT dirty{};
        EXPECT_TRUE(GetUpdateRect(frame, &dirty, FALSE));
        RECT whole{};
        GetClientRect(frame, &whole);
        // The dirty area must be the whole client area. A smaller one would leave parts of the
        // window in the old colour.
        EXPECT_TRUE(EqualRect(&dirty, &whole));
        // Composed again in the new colour: the banner under its gloss.
        EXPECT_COLOUR_NEAR(GetPixel(Cache(frame), 200, 40), Over(RGB(1, 2, 3), SheetPixel(75, 40)), kTolerance);
    }
}

TEST_F(SkinEngineTest, SetFaceColorRemakesTheBrushesOnlyForANewColour) {
    ChildPaintKit& kit = *engine->childPaintKit;
    const COLORREF system = GetSysColor(COLOR_BTNFACE);
    // The brush handle serves as a fingerprint: while it stays the same, the brushes have not been
    // made again.
    HBRUSH before = kit.faceBrush.get();
    skinObject->SetFaceColor(kSystemFaceColor);  // already the system colour: nothing happens
    EXPECT_EQ(kit.faceBrush.get(), before);
    // Here the system colour is given as a plain value. It must be recognised as equal to the
    // current one, just like the constant kSystemFaceColor.
    skinObject->SetFaceColor(system);
    EXPECT_EQ(kit.faceBrush.get(), before);

    const COLORREF pink = RGB(250, 200, 210);
    skinObject->SetFaceColor(pink);
    EXPECT_EQ(skinObject->GetFaceColor(), pink);
    LOGBRUSH brush{};
    ASSERT_TRUE(GetObject(kit.faceBrush.get(), sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, pink);
    // RGB(250, 200, 210) is FA, C8, D2 in hexadecimal, so the GDI+ fill follows the GDI brush to
    // the new colour.
    EXPECT_EQ(FillColour(resources().FaceFill.get()), 0xFFFAC8D2u);

    // The constant stands for the system colour and is never stored itself: GetFaceColor
    // afterwards returns the real value.
    skinObject->SetFaceColor(kSystemFaceColor);
    EXPECT_EQ(skinObject->GetFaceColor(), system);
    ASSERT_TRUE(GetObject(kit.faceBrush.get(), sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, system);
}

TEST_F(SkinEngineTest, ClickHandlersAreStoredOnAnyWindow) {
    HWND plain = NewWindow();  // never attached
    // The handler is kept as a window value rather than in a window record, so it can be set
    // before a window is attached, or without attaching it at all.
    skinObject->SetHelpClickHandler(plain, &HelpProcedure);
    skinObject->SetMainMenuClickHandler(plain, &MenuProcedure);
    EXPECT_EQ(GetWindowValue(plain, Velkin_Event_HelpClick), reinterpret_cast<intptr_t>(&HelpProcedure));
    EXPECT_EQ(GetWindowValue(plain, Velkin_Event_MainMenuClick),
              reinterpret_cast<intptr_t>(&MenuProcedure));
    // Passing null clears the handler. It reads back as 0, the same as a handler that was never
    // set.
    skinObject->SetHelpClickHandler(plain, nullptr);
    EXPECT_EQ(GetWindowValue(plain, Velkin_Event_HelpClick), 0);
}

TEST_F(SkinEngineTest, AddItemOnTheObjectAddsToTheGivenRecord) {
    // A record without a window is enough, because adding an item through this call only changes
    // the record it is given.
    WindowRecord record(nullptr);
    EXPECT_EQ(skinObject->AddItem(record, CaptionButtonItem, CloseButton, 0, 1, 40, 19, ""), 1);
    // The return value is the new item's position counted from 1, and it is stored in the item as
    // its index too.
    EXPECT_EQ(skinObject->AddItem(record, StatusTextItem, NoCaption, 0, 1, 27, 19, "s"), 2);
    EXPECT_EQ(record.itemCount(), 2);
    EXPECT_EQ(record.item(2)->text, "s");
    EXPECT_EQ(record.item(2)->index, 2);
}

TEST(SkinEngineLifetime, RepeatedStartsAndStopsLeaveNothingBehind) {
    // One complete life of the engine, including an image and a face colour of its own, so that
    // replaced resources are counted as well as the initial ones.
    auto cycle = [] {
        StartSkinEngine(StartPhase::Objects);
        StartSkinEngine(StartPhase::Resources);
        SkinObject()->LoadBackgroundFromBytes(skintest::SolidBmp(8, 8, RGB(9, 9, 9)));
        SkinObject()->SetFaceColor(RGB(1, 2, 3));
        StopSkinEngine();
    };
    cycle();  // the system keeps some things from first use (shell icons, font lists)
    cycle();
    // The baseline is taken after two full cycles, when things the system creates once and keeps
    // already exist and no longer look like leaks.
    const size_t gdi = skintest::GdiObjectCount();
    const size_t blocks = skintest::HeapBlockCount();
    const uintptr_t handles = skintest::KernelHandleMark();

    // The counters see the engine's objects while it runs.
    StartSkinEngine(StartPhase::Objects);
    StartSkinEngine(StartPhase::Resources);
    EXPECT_GE(skintest::GdiObjectCount(), gdi + 3);  // DC, control bitmap, face brush
    // Only a lower bound. It proves that the heap counter notices the engine at all, without which
    // the equal counts below would mean nothing.
    EXPECT_GE(skintest::HeapBlockCount(), blocks + 10);
    StopSkinEngine();

    // Several cycles are run because a leak in each of them adds up, and the exact comparison then
    // fails clearly.
    for (int i = 0; i < 3; ++i) cycle();
    EXPECT_EQ(skintest::GdiObjectCount(), gdi);
    EXPECT_EQ(skintest::HeapBlockCount(), blocks);
    EXPECT_EQ(skintest::KernelHandleMark(), handles);
}

TEST_F(SkinEngineTest, TwelveToolbarItemsLieInOneRowAndOnlyTheFirstIsSelected) {
    HWND frame = Frame();
    for (int k = 1; k <= 12; ++k)
        ASSERT_EQ(skinObject->AddToolbarItem(frame, "channel " + std::to_string(k), IcoOf(RGB(255, 0, 0))), 1);
    const WindowRecord& record = *LookupWindowRecord(frame);
    // Seven fixed items and twelve toolbar items make 19.
    ASSERT_EQ(record.itemCount(), kFirstToolbarPosition - 1 + 12);
    EXPECT_EQ(record.toolbarCount, 12);
    // Each item takes 62 pixels, 60 for itself and 2 for the gap, starting at 5. After twelve
    // items the next one would start at 749.
    EXPECT_EQ(record.nextToolbarX, 5 + 12 * 62);
    for (int k = 0; k < 12; ++k) {
        const int position = kFirstToolbarPosition + k;
        const SkinItem& item = Item(frame, position);
        SCOPED_TRACE(testing::Message() << "item " << k + 1);
        EXPECT_EQ(item.type, ToolbarItem);
        EXPECT_EQ(item.text, "channel " + std::to_string(k + 1));
        // The index equals the position while items are only added. After a removal the two drift
        // apart, because indexes are not renumbered.
        EXPECT_EQ(item.index, position);
        EXPECT_EQ(item.x, 5 + 62 * k);  // 5, 67, 129, ..., 687
        EXPECT_EQ(item.y, 27);
        EXPECT_EQ(item.width, 60);
        EXPECT_EQ(item.height, 52);
        EXPECT_EQ(item.rect.left, item.x);
        EXPECT_EQ(item.rect.top, 27);
        EXPECT_EQ(item.rect.right, item.x + 60);
        EXPECT_EQ(item.rect.bottom, 79);
        // The first item added to an empty toolbar becomes the selected one by itself; later ones
        // do not change the selection.
        EXPECT_EQ(item.selected, k == 0 ? 1 : 0);
        EXPECT_EQ(item.visible, 1);
        // Each one drawn into the cache where it lies, the first on its selected background.
        const POINT icon = IconCentre(item), margin = Margin(item);
        // The icon is opaque and of one colour, so its centre can be compared exactly, whereas the
        // margin is the result of blending.
        EXPECT_EQ(GetPixel(Cache(frame), icon.x, icon.y), RGB(255, 0, 0));
        EXPECT_COLOUR_NEAR(GetPixel(Cache(frame), margin.x, margin.y), ExpectedMargin(frame, item, k == 0), kTolerance);
    }
    EXPECT_EQ(Item(frame, kFirstToolbarPosition + 11).x, 687);
}

TEST_F(SkinEngineTest, FourIconBytesAreAnIconHandleAsTheyAre) {
    HWND frame = Frame();
    // Occupies the selected slot, so the items of the cases have no selected background that could
    // be mistaken for a drawn icon.
    AddItems(frame, {{"first", RGB(0, 0, 255)}});  // selected; the cases below are not
    const platform::UniqueIcon green = IconFromIcoBytes(IcoOf(RGB(0, 255, 0)), 0);
    ASSERT_TRUE(green);
    const struct {
        const char* what;
        HICON handle;
    } cases[] = {
        {"the program's icon", green.get()},
        {"the default icon", engine->resources.DefaultItemIcon.get()},
        {"a value that is no icon", reinterpret_cast<HICON>(static_cast<intptr_t>(0x12345678))},
    };
    // Holds the position of the item added last. It is raised before each lookup, so the three
    // cases land at 9, 10 and 11.
    int position = kFirstToolbarPosition;
    for (const auto& c : cases) {
        ASSERT_EQ(skinObject->AddToolbarItem(frame, c.what, HandleBytes(c.handle)), 1) << c.what;
        const SkinItem& item = Item(frame, ++position);
        // The value is stored unchanged, even when no icon belongs to it. Ownership stays with the
        // caller, so the program must keep its icon alive while the item uses it.
        EXPECT_EQ(item.icon, c.handle) << c.what;
        EXPECT_FALSE(item.ownedIcon) << c.what;  // not the item's to destroy
    }
    const POINT icon = IconCentre(Item(frame, kFirstToolbarPosition + 1));
    EXPECT_EQ(GetPixel(Cache(frame), icon.x, icon.y), RGB(0, 255, 0));
    // Nothing is drawn for the value that is no icon, and nothing breaks.
    const RECT iconArea{Item(frame, position).x + 14, 29, Item(frame, position).x + 46, 61};
    EXPECT_EQ(DrawnPixels(frame, iconArea), 0);
}

TEST_F(SkinEngineTest, IcoBytesGiveTheItemAnIconOfItsOwn) {
    HWND frame = Frame();
    ASSERT_EQ(skinObject->AddToolbarItem(frame, "own", IcoOf(RGB(0, 255, 0))), 1);
    const SkinItem& item = Item(frame, kFirstToolbarPosition);
    ASSERT_TRUE(item.ownedIcon);
    // The handle used for drawing and the owning member refer to one icon, so it is destroyed
    // exactly once, together with the item.
    EXPECT_EQ(item.icon, item.ownedIcon.get());
    EXPECT_NE(item.icon, engine->resources.DefaultItemIcon.get());
    EXPECT_EQ(IconSize(item.icon).cx, 32);
    const POINT icon = IconCentre(item);
    EXPECT_EQ(GetPixel(Cache(frame), icon.x, icon.y), RGB(0, 255, 0));
}

TEST_F(SkinEngineTest, UnusableIconBytesGiveTheDefaultIcon) {
    const std::string ico = IcoOf(RGB(0, 255, 0));
    std::string noImages = ico.substr(0, 6);
    // An .ico file begins with three 16-bit fields: reserved, type and number of images. Offset 4
    // is the number, set to 0 here, which leaves a valid header that announces nothing.
    skintest::PutU16(noImages, 4, 0);
    // None of these is four bytes long, since four bytes would be read as a handle. Three and five
    // lie on either side of that special length.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"three bytes", "\x01\x02\x03"},
        {"five bytes", "\x01\x02\x03\x04\x05"},
        {"no .ico at all", "these bytes hold no icon whatever"},
        {"an .ico cut short", ico.substr(0, ico.size() / 2)},
        {"an .ico header without images", noImages},
    };
    HWND frame = Frame();
    int position = kFirstToolbarPosition - 1;
    for (const auto& c : cases) {
        ASSERT_EQ(skinObject->AddToolbarItem(frame, c.what, c.bytes), 1) << c.what;
        const SkinItem& item = Item(frame, ++position);
        // The default icon belongs to the engine and is shared by items, which is why the item's
        // owning member must stay empty.
        EXPECT_EQ(item.icon, engine->resources.DefaultItemIcon.get()) << c.what;
        EXPECT_FALSE(item.ownedIcon) << c.what;
        // The default icon is drawn where the item's icon goes.
        const RECT iconArea{item.x + 14, 29, item.x + 46, 61};
        // The icon area has 32 x 32 = 1024 pixels. More than 100 changed ones prove that something
        // was drawn without depending on the look of the icon.
        EXPECT_GT(DrawnPixels(frame, iconArea), 100) << c.what;
    }
}

TEST_F(SkinEngineTest, TheFirstToolbarItemRaisesALowBannerAndComposesTheFrameAgain) {
    // The toolbar needs a banner 80 pixels high. At 26 the first item has to raise it and compose
    // the frame; at 80 it is simply drawn into the existing picture.
    const struct {
        int banner;
        bool raised;
    } cases[] = {{26, true}, {80, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "banner " << c.banner);
        HWND frame = Frame(skintest::FrameSetup().Shown().WithBannerHeight(c.banner));
        UpdateWindow(frame);
        ASSERT_FALSE(Invalidated(frame));
        // A pixel no item covers tells whether the frame was composed again.
        SetPixel(Cache(frame), 400, 300, RGB(1, 2, 3));
        ASSERT_EQ(skinObject->AddToolbarItem(frame, "first", IcoOf(RGB(255, 0, 0))), 1);
        EXPECT_EQ(GetWindowValue(frame, Velkin_BannerHeight), 80);
        EXPECT_EQ(GetPixel(Cache(frame), 400, 300) == RGB(1, 2, 3), !c.raised);
        // Composing also invalidates the window. Without it nothing may be left waiting for a
        // repaint.
        EXPECT_EQ(Invalidated(frame), c.raised);
        // Either way the toolbar band is banner now, gloss over the theme, and holds the item.
        EXPECT_COLOUR_NEAR(GetPixel(Cache(frame), 400, 60), Over(kTheme, SheetPixel(75, 60)), kTolerance);
        const POINT icon = IconCentre(Item(frame, kFirstToolbarPosition));
        EXPECT_EQ(GetPixel(Cache(frame), icon.x, icon.y), RGB(255, 0, 0));

        // The second item finds the banner high enough: no composition.
        SetPixel(Cache(frame), 400, 300, RGB(1, 2, 3));
        ASSERT_EQ(skinObject->AddToolbarItem(frame, "second", IcoOf(RGB(0, 255, 0))), 1);
        EXPECT_EQ(GetPixel(Cache(frame), 400, 300), RGB(1, 2, 3));
    }
}

TEST_F(SkinEngineTest, AFrameBuiltUnderAHoldIsComposedOnlyAtItsEndAndAsStepByStep) {
    // The same frame built twice, step by step and under a hold: attached, a status text, twelve
    // items (some labels wider than their items) and the last one selected.
    const auto build = [this](HWND window, const std::function<void(const char*)>& afterStep) {
        // The buttons are requested here because these windows start out plain and are attached by
        // this function, not by CreateTestFrame.
        AttachSettings settings;
        settings.minimizeButton = settings.maximizeButton = true;
        settings.helpButton = settings.mainMenuButton = settings.resizable = true;
        ASSERT_TRUE(skinObject->AttachWindow(window, settings));
        afterStep("attached");
        skinObject->SetStatusText(window, "Lumora影视：为你提供方便");
        afterStep("status text");
        for (int k = 1; k <= 12; ++k) {
            // For k of 3, 6, 9 and 12 the remainder is 0 and the long label is used. The last item
            // therefore has the long label that is selected below.
            const std::string text = k % 3 ? "channel " + std::to_string(k) : "Lumora首页 " + std::to_string(k);
            // The colours run from RGB(20, 235, 90) to RGB(240, 15, 90), with no two alike. An
            // icon drawn into the wrong slot would show up in the pixel comparison.
            ASSERT_EQ(skinObject->AddToolbarItem(window, text, IcoOf(RGB(20 * k, 255 - 20 * k, 90))), 1);
            afterStep("an item");
        }
        ASSERT_TRUE(skinObject->SelectToolbarItem(window, "Lumora首页 12"));
        afterStep("selected");
    };
    const auto setup = skintest::FrameSetup().Sized(760, 550).WithCaption("built");
    // Both windows get the same size, caption and styles, so any difference in the pictures must
    // come from the hold.
    HWND stepwise = Plain(setup, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    HWND held = Plain(setup, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    build(stepwise, [](const char*) {});
    {
        // The hold works by scope: its destructor composes the frame once with everything that was
        // added. The braces decide when that happens, so the pixel checks must stay behind them.
        const CompositionHold hold(held);
        // Nothing composed and nothing drawn while it lasts: the frame has no surfaces yet.
        build(held, [held](const char* step) { EXPECT_EQ(Cache(held), nullptr) << step; });
    }
    ASSERT_TRUE(Cache(held) && Cache(stepwise));
    const RECT whole{0, 0, 760, 550};
    // No tolerance here: the two ways of building must give identical pictures, in the cache with
    // its items and in the back surface beneath them.
    EXPECT_EQ(DifferingPixels(Cache(held), Cache(stepwise), whole), 0);
    EXPECT_EQ(DifferingPixels(Back(held), Back(stepwise), whole), 0);
    EXPECT_EQ(GetWindowValue(held, Velkin_nWidth), 760);
    EXPECT_EQ(GetWindowValue(held, Velkin_nHeight), 550);
}

TEST_F(SkinEngineTest, AHoldOnAComposedFrameKeepsItsPictureUntilItEndsAndComposesOnlyWhenAsked) {
    HWND frame = Frame(skintest::FrameSetup().Shown());
    UpdateWindow(frame);
    const POINT mark{400, 300};  // no item covers it: it goes only when the frame is composed
    // Planted after the frame has been composed and painted, so it can disappear only through a
    // later composition.
    SetPixel(Cache(frame), mark.x, mark.y, RGB(1, 2, 3));
    {
        const CompositionHold hold(frame);
        // A paint request under the hold asks for nothing new while the size is unchanged, so the
        // end of this hold must not compose either.
        PaintFrame(frame, 0);  // the size is the same: nothing to compose
    }
    EXPECT_EQ(GetPixel(Cache(frame), mark.x, mark.y), RGB(1, 2, 3));
    EXPECT_FALSE(Invalidated(frame));

    {
        const CompositionHold hold(frame);
        {
            // Holds nest. The inner one ends while the outer one is still active, so the work
            // collected inside it has to wait for the outer end.
            const CompositionHold again(frame);  // adds nothing: its end composes nothing
            // This is the first toolbar item, and it is entered in the record at once although its
            // drawing is postponed. That is why the item can be looked up below while its icon is
            // not yet in the cache.
            ASSERT_EQ(skinObject->AddToolbarItem(frame, "held", IcoOf(RGB(255, 0, 0))), 1);
        }
        const POINT icon = IconCentre(Item(frame, kFirstToolbarPosition));
        EXPECT_NE(GetPixel(Cache(frame), icon.x, icon.y), RGB(255, 0, 0)) << "not drawn yet";
        EXPECT_EQ(GetPixel(Cache(frame), mark.x, mark.y), RGB(1, 2, 3));
        EXPECT_FALSE(Invalidated(frame));
    }
    // Looked up again after the hold has ended, when the picture must contain what was only
    // recorded before.
    const POINT icon = IconCentre(Item(frame, kFirstToolbarPosition));
    EXPECT_EQ(GetPixel(Cache(frame), icon.x, icon.y), RGB(255, 0, 0));
    EXPECT_NE(GetPixel(Cache(frame), mark.x, mark.y), RGB(1, 2, 3)) << "composed";
    EXPECT_TRUE(Invalidated(frame)) << "the window shows it at its next paint";
}

TEST_F(SkinEngineTest, AddToolbarItemNeedsAnAttachedWindow) {
    HWND plain = Plain();
    HWND page = Plain(skintest::FrameSetup().Sized(200, 100), WS_POPUP | WS_CAPTION);
    // An unattached window, no window at all and a window of the system are refused alike: the
    // call returns 0 and leaves neither a banner height nor a record.
    for (HWND notAttached : {plain, HWND{}, GetDesktopWindow()}) {
        EXPECT_EQ(skinObject->AddToolbarItem(notAttached, "x", IcoOf(RGB(255, 0, 0)), page), 0);
        EXPECT_EQ(GetWindowValue(notAttached, Velkin_BannerHeight), 0);
        EXPECT_EQ(LookupWindowRecord(notAttached), nullptr);
    }
    // The refusal has to come before the page is touched. Otherwise a failed call would leave it
    // reparented or stripped of its caption.
    EXPECT_EQ(GetAncestor(page, GA_PARENT), GetDesktopWindow());  // the page is left alone
    EXPECT_TRUE(GetWindowLongA(page, GWL_STYLE) & WS_CAPTION);
}

TEST_F(SkinEngineTest, APageWindowBecomesAHiddenChildOfTheFrameWithItsButtonsSkinned) {
    HWND frame = Frame(skintest::FrameSetup().Shown());
    // The page starts as a visible top-level window with a caption, so that each change made to it
    // can be observed.
    HWND page = Plain(skintest::FrameSetup().At(40, 40).Sized(300, 200).Shown(), WS_POPUP | WS_CAPTION | WS_SYSMENU);
    HWND button = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30, page,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 50, 80, 20, page, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(IsWindowVisible(page));
    ASSERT_EQ(skinObject->AddToolbarItem(frame, "page", IcoOf(RGB(255, 0, 0)), page), 1);

    // GetAncestor with GA_PARENT names the true parent. GetParent would name the owner of a popup
    // and could not tell the two relations apart.
    EXPECT_EQ(GetAncestor(page, GA_PARENT), frame);
    const LONG style = GetWindowLongA(page, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & WS_POPUP);
    // WS_CAPTION consists of two bits, so the result is compared with 0 to make sure that both are
    // gone.
    EXPECT_EQ(style & WS_CAPTION, 0);
    EXPECT_FALSE(IsWindowVisible(page));
    EXPECT_EQ(Item(frame, kFirstToolbarPosition).pageWindow, page);
    // Adding the first item selects it but does not show its page. The page appears only after
    // SelectToolbarItem, so a program must select even its first item explicitly.
    EXPECT_EQ(GetWindowValue(frame, Velkin_hWndChild), 0);  // selected, but its page not shown
    // Its children are skinned though child skinning is off.
    EXPECT_FALSE(engine->ChildSkinningEnabled);
    EXPECT_EQ(GetWindowValue(button, Velkin_WindowType), kPushStyleButton);
    EXPECT_EQ(ProcOf(button), ButtonProc);
    // The button type is a number in the low style bits, not a set of flags, so it has to be
    // masked out before it is compared.
    EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(ProcOf(edit), ContainerProc);
    EXPECT_EQ(ProcOf(page), ContainerProc);

    // A page that is no window is kept as given and changes nothing else.
    const HWND noWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234));
    ASSERT_EQ(skinObject->AddToolbarItem(frame, "no page", IcoOf(RGB(0, 255, 0)), noWindow), 1);
    // The handle is stored without being checked, so code that later uses pageWindow must expect a
    // value that is not a window.
    EXPECT_EQ(Item(frame, kFirstToolbarPosition + 1).pageWindow, noWindow);
}

TEST_F(SkinEngineTest, SelectToolbarItemWithAnUnknownTextLeavesTheSelection) {
    HWND frame = Frame();
    AddItems(frame, {{"A", RGB(255, 0, 0)}, {"B", RGB(0, 255, 0)}, {"C", RGB(0, 0, 255)}});
    SetPixel(Cache(frame), 400, 300, RGB(1, 2, 3));
    // The text has to match completely: a different case, an added space and an empty text all
    // find nothing and return false.
    for (const char* unknown : {"Z", "a", "A ", ""}) EXPECT_FALSE(skinObject->SelectToolbarItem(frame, unknown)) << unknown;
    EXPECT_FALSE(skinObject->SelectToolbarItem(Plain(), "A"));
    for (int k = 0; k < 3; ++k) {
        const SkinItem& item = Item(frame, kFirstToolbarPosition + k);
        EXPECT_EQ(item.selected, k == 0 ? 1 : 0) << item.text;
        const POINT margin = Margin(item);
        EXPECT_COLOUR_NEAR(GetPixel(Cache(frame), margin.x, margin.y), ExpectedMargin(frame, item, k == 0), kTolerance);
    }
    // A failed selection must not cause a composition, so the marker survives.
    EXPECT_EQ(GetPixel(Cache(frame), 400, 300), RGB(1, 2, 3));
}

TEST_F(SkinEngineTest, SelectToolbarItemSelectsItDeselectsTheRestAndShowsItsPage) {
    HWND frame = Frame(skintest::FrameSetup().Shown());
    UpdateWindow(frame);
    std::vector<HWND> pages;
    for (const char* text : {"A", "B", "C"}) {
        pages.push_back(Plain(skintest::FrameSetup().Sized(200, 100), WS_POPUP | WS_CAPTION));
        ASSERT_EQ(skinObject->AddToolbarItem(frame, text, IcoOf(RGB(255, 0, 0)), pages.back()), 1);
    }
    const HDC screen = GetDC(frame);
    // Starts with the second item because the first is already selected, and ends with the first,
    // so selection is tested in both directions.
    for (int chosen : {1, 2, 0}) {
        const std::string text = Item(frame, kFirstToolbarPosition + chosen).text;
        SCOPED_TRACE(text);
        ASSERT_TRUE(skinObject->SelectToolbarItem(frame, text));
        for (int k = 0; k < 3; ++k) {
            const SkinItem& item = Item(frame, kFirstToolbarPosition + k);
            EXPECT_EQ(item.selected, k == chosen ? 1 : 0) << item.text;
            EXPECT_EQ(IsWindowVisible(pages[k]) != 0, k == chosen) << item.text;
            // Redrawn at once, in the cache and on the window.
            const POINT margin = Margin(item);
            EXPECT_COLOUR_NEAR(GetPixel(Cache(frame), margin.x, margin.y), ExpectedMargin(frame, item, k == chosen),
                               kTolerance) << item.text;
            // No paint message is processed between the selection and this read, so equal pixels
            // prove that the item was drawn directly onto the window.
            EXPECT_EQ(GetPixel(screen, margin.x, margin.y), GetPixel(Cache(frame), margin.x, margin.y)) << item.text;
        }
        EXPECT_EQ(GetWindowValue(frame, Velkin_hWndChild), reinterpret_cast<intptr_t>(pages[chosen]));
        // Between the banner and the status strip, inside the side borders.
        RECT placed{};
        GetWindowRect(pages[chosen], &placed);
        // GetWindowRect gives screen coordinates, which match the frame's own here because the
        // frame stands at the screen's origin. The page begins 3 pixels in, beside the border, and
        // at row 81, just below a banner 80 high.
        EXPECT_EQ(placed.left, 3);
        EXPECT_EQ(placed.top, 81);
        EXPECT_EQ(placed.right, 797);
        EXPECT_EQ(placed.bottom, 571);
    }
    ReleaseDC(frame, screen);
}

// GetParent names a popup's owner: a page owned by the frame must still become its child,
// placed in the frame's client area, not at those numbers on the screen.
TEST_F(SkinEngineTest, APageOwnedByTheFrameBecomesItsChildToo) {
    HWND frame = Frame(skintest::FrameSetup().At(100, 50).Shown());
    HWND page = Plain(skintest::FrameSetup().Sized(200, 100), WS_POPUP | WS_CAPTION);
    // For a popup window this index sets the owner, not the parent, and so builds the situation in
    // which GetParent already answers with the frame.
    SetWindowLongPtrA(page, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(frame));
    ASSERT_EQ(GetParent(page), frame);
    ASSERT_EQ(skinObject->AddToolbarItem(frame, "owned", IcoOf(RGB(255, 0, 0)), page), 1);
    EXPECT_EQ(GetAncestor(page, GA_PARENT), frame);
    EXPECT_TRUE(GetWindowLongA(page, GWL_STYLE) & WS_CHILD);
    ASSERT_TRUE(skinObject->SelectToolbarItem(frame, "owned"));
    RECT placed{};
    GetWindowRect(page, &placed);
    // Screen coordinates again: the frame's position is added to the place inside it, giving 103
    // and 131. A page that was merely owned would be put at 3 and 81.
    EXPECT_EQ(placed.left, 100 + 3);
    EXPECT_EQ(placed.top, 50 + 81);
}

namespace growing {
// Proc is a plain callback without access to the fixture, so the frame and the previous procedure
// reach it through these globals.
HWND g_frame = nullptr;
WNDPROC g_previous = nullptr;
// A page that adds toolbar items when it is hidden: the item list moves in memory meanwhile.
LRESULT CALLBACK Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_SHOWWINDOW with a zero wParam means that the window is about to be hidden. It arrives
    // while SelectToolbarItem is still running, so references to items taken before the hiding may
    // no longer be valid when it returns.
    if (message == WM_SHOWWINDOW && !wParam)
        for (int i = 0; i < 40; ++i) SkinObject()->AddToolbarItem(g_frame, "added", ByteSpan{});
    return CallWindowProcA(g_previous, page, message, wParam, lParam);
}
}  // namespace growing

TEST_F(SkinEngineTest, APageThatAddsItemsWhileHiddenLeavesTheRightPageShown) {
    HWND frame = Frame(skintest::FrameSetup().Shown());
    HWND pages[2] = {Plain(skintest::FrameSetup().Sized(200, 100)), Plain(skintest::FrameSetup().Sized(200, 100))};
    ASSERT_EQ(skinObject->AddToolbarItem(frame, "A", IcoOf(RGB(255, 0, 0)), pages[0]), 1);
    ASSERT_EQ(skinObject->AddToolbarItem(frame, "B", IcoOf(RGB(0, 255, 0)), pages[1]), 1);
    ASSERT_TRUE(skinObject->SelectToolbarItem(frame, "A"));
    ASSERT_TRUE(IsWindowVisible(pages[0]));
    // Set before Proc is installed, because Proc needs the frame as soon as the page is hidden.
    growing::g_frame = frame;
    growing::g_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(pages[0], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(growing::Proc)));

    ASSERT_TRUE(skinObject->SelectToolbarItem(frame, "B"));
    // Puts the old procedure back, so that hiding the page again later adds no more items to the
    // frame.
    SetWindowLongPtrA(pages[0], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(growing::g_previous));
    // Seven fixed items, A and B, and the 40 added while A's page was being hidden make 49. The
    // exact number also shows that the page was hidden once.
    EXPECT_EQ(LookupWindowRecord(frame)->itemCount(), kFirstToolbarPosition + 1 + 40);
    EXPECT_FALSE(IsWindowVisible(pages[0]));
    EXPECT_TRUE(IsWindowVisible(pages[1]));
    // The frame must remember the page of the chosen item even though the list was rebuilt in the
    // middle of the selection.
    EXPECT_EQ(GetWindowValue(frame, Velkin_hWndChild), reinterpret_cast<intptr_t>(pages[1]));
    EXPECT_EQ(Item(frame, kFirstToolbarPosition + 1).selected, 1);
}

TEST_F(SkinEngineTest, RemovingTheFirstOfThreeMovesTheOthersAtOnceWithoutComposingTheFrame) {
    HWND frame = Frame(skintest::FrameSetup().Shown());
    AddItems(frame, {{"A", RGB(255, 0, 0)}, {"B", RGB(0, 255, 0)}, {"C", RGB(0, 0, 255)}});
    UpdateWindow(frame);
    ASSERT_FALSE(Invalidated(frame));
    const intptr_t bitmap = CacheBitmap(frame);
    SetPixel(Cache(frame), 400, 300, RGB(1, 2, 3));

    ASSERT_TRUE(skinObject->RemoveToolbarItem(frame, "A"));
    const WindowRecord& record = *LookupWindowRecord(frame);
    // Three items had brought the count to 10, and removing one leaves 9.
    ASSERT_EQ(record.itemCount(), kFirstToolbarPosition + 1);
    const struct {
        const char* text;
        int x, index;
        COLORREF icon;
    } expected[] = {{"B", 5, kFirstToolbarPosition + 1, RGB(0, 255, 0)}, {"C", 67, kFirstToolbarPosition + 2, RGB(0, 0, 255)}};
    const HDC screen = GetDC(frame);
    int position = kFirstToolbarPosition;
    for (const auto& e : expected) {
        const SkinItem& item = Item(frame, position++);
        EXPECT_EQ(item.text, e.text);
        EXPECT_EQ(item.x, e.x) << e.text;
        EXPECT_EQ(item.rect.left, e.x) << e.text;
        EXPECT_EQ(item.rect.right, e.x + 60) << e.text;
        EXPECT_EQ(item.index, e.index) << e.text;  // not numbered again
        const POINT icon = IconCentre(item), margin = Margin(item);
        EXPECT_EQ(GetPixel(Cache(frame), icon.x, icon.y), e.icon) << e.text;
        EXPECT_EQ(GetPixel(screen, icon.x, icon.y), e.icon) << e.text;
        // A's selected background has gone from the first slot with it.
        EXPECT_EQ(GetPixel(Cache(frame), margin.x, margin.y), GetPixel(Back(frame), margin.x, margin.y)) << e.text;
    }
    // toolbarCount is not lowered by a removal, so it is no measure of how many items are left.
    // Only nextToolbarX goes back, from 191 to 129.
    EXPECT_EQ(record.toolbarCount, 3);
    EXPECT_EQ(record.nextToolbarX, 129);
    // The third slot is empty again, in the cache and on the window.
    EXPECT_EQ(DrawnPixels(frame, RECT{129, 27, 189, 79}), 0);
    EXPECT_EQ(GetPixel(screen, 129 + 30, 45), GetPixel(Back(frame), 129 + 30, 45));
    ReleaseDC(frame, screen);
    // Only the band was redone: same bitmap, the rest of the picture untouched, nothing invalidated.
    EXPECT_EQ(CacheBitmap(frame), bitmap);
    EXPECT_EQ(GetPixel(Cache(frame), 400, 300), RGB(1, 2, 3));
    EXPECT_FALSE(Invalidated(frame));
}

TEST_F(SkinEngineTest, RemoveToolbarItemTakesTheFirstOfItsTextOnly) {
    HWND frame = Frame();
    // Two items share the text D but have different colours, so the icon reveals which of them was
    // removed.
    AddItems(frame, {{"A", RGB(255, 0, 0)}, {"D", RGB(0, 255, 0)}, {"D", RGB(0, 0, 255)}});
    for (const char* unknown : {"Z", "a", ""}) EXPECT_FALSE(skinObject->RemoveToolbarItem(frame, unknown)) << unknown;
    EXPECT_FALSE(skinObject->RemoveToolbarItem(Plain(), "A"));
    // A null window is answered with false, as is a window that was never attached.
    EXPECT_FALSE(skinObject->RemoveToolbarItem(nullptr, "A"));
    EXPECT_EQ(LookupWindowRecord(frame)->itemCount(), kFirstToolbarPosition + 2);

    ASSERT_TRUE(skinObject->RemoveToolbarItem(frame, "D"));
    EXPECT_EQ(LookupWindowRecord(frame)->itemCount(), kFirstToolbarPosition + 1);
    const SkinItem& left = Item(frame, kFirstToolbarPosition + 1);
    EXPECT_EQ(left.text, "D");
    // The second D has moved from 129 to 67, into the slot of the removed one.
    EXPECT_EQ(left.x, 67);
    const POINT icon = IconCentre(left);
    EXPECT_EQ(GetPixel(Cache(frame), icon.x, icon.y), RGB(0, 0, 255));  // the second D stayed
    ASSERT_TRUE(skinObject->RemoveToolbarItem(frame, "D"));
    // Once the last match is gone the call fails, so a caller can repeat it until it returns false
    // to remove every item of one text.
    EXPECT_FALSE(skinObject->RemoveToolbarItem(frame, "D"));  // none left
    EXPECT_EQ(Item(frame, kFirstToolbarPosition).text, "A");
}

TEST_F(SkinEngineTest, SetStatusTextKeepsACopyAndRepaintsOnlyTheStatusCell) {
    HWND frame = Frame(skintest::FrameSetup().Shown());
    UpdateWindow(frame);
    // The record stores the position of the status item. The reference stays usable in this test
    // because no item is added or removed after it is taken.
    const SkinItem& status = Item(frame, LookupWindowRecord(frame)->statusItem);
    ASSERT_EQ(status.type, StatusTextItem);
    const RECT cell = status.rect;
    // The cell starts out empty, so the pixels counted later must come from the new text.
    ASSERT_EQ(DrawnPixels(frame, cell), 0);
    SetPixel(Cache(frame), 400, 300, RGB(1, 2, 3));

    std::string text = "Lumora影视：为你提供方便";
    skinObject->SetStatusText(frame, text);
    // Changing the caller's string afterwards must not change the item, which has to keep its own
    // copy.
    text.assign("changed afterwards");
    EXPECT_EQ(status.text, "Lumora影视：为你提供方便");
    EXPECT_GT(DrawnPixels(frame, cell), 50);
    // Straight onto the window: the cell shows what the cache holds, nothing was invalidated.
    const HDC screen = GetDC(frame);
    EXPECT_EQ(DifferingPixels(screen, Cache(frame), cell), 0);
    ReleaseDC(frame, screen);
    EXPECT_FALSE(Invalidated(frame));
    EXPECT_EQ(GetPixel(Cache(frame), 400, 300), RGB(1, 2, 3));  // only the cell was redone

    skinObject->SetStatusText(frame, "");  // the old text leaves no trace
    EXPECT_EQ(status.text, "");
    EXPECT_EQ(DrawnPixels(frame, cell), 0);
}

TEST_F(SkinEngineTest, SetStatusTextWithoutStatusItemDoesNothing) {
    HWND frame = Frame(skintest::FrameSetup().Shown().WithStatusHeight(0));
    UpdateWindow(frame);
    const WindowRecord& record = *LookupWindowRecord(frame);
    // Positions start at 1, so 0 is free to mean that the frame has no status item.
    ASSERT_EQ(record.statusItem, 0);
    const int32_t count = record.itemCount();
    // Row 590 is near the bottom of the frame, so a text drawn into the status area by mistake
    // would have a chance of showing there.
    SetPixel(Cache(frame), 400, 590, RGB(1, 2, 3));
    skinObject->SetStatusText(frame, "nowhere to go");
    EXPECT_EQ(record.itemCount(), count);
    for (const SkinItem& item : record.items) EXPECT_EQ(item.text, "");
    EXPECT_EQ(GetPixel(Cache(frame), 400, 590), RGB(1, 2, 3));
    EXPECT_FALSE(Invalidated(frame));

    HWND plain = Plain();
    skinObject->SetStatusText(plain, "nowhere");  // not attached: nothing, no record
    EXPECT_EQ(LookupWindowRecord(plain), nullptr);
    EXPECT_EQ(GetFrameSurfaces(plain).cache, nullptr);
}

TEST_F(SkinEngineTest, SetThemeColorTakesTheBackgroundImageOffTheFrame) {
    HWND frame = Frame(skintest::FrameSetup().Shown());
    // The picture is one solid red, wide enough to cover the banner, so a pixel that is still
    // reddish later must be a remnant of it.
    ASSERT_TRUE(skinObject->LoadBackgroundFromBytes(skintest::SolidBmp(1000, 100, RGB(255, 0, 0))));
    // Read before any paint message is handled: loading an image composes attached frames
    // immediately, and only the window itself waits.
    EXPECT_COLOUR_NEAR(GetPixel(Cache(frame), 400, 40), Over(RGB(255, 0, 0), SheetPixel(75, 40)), kTolerance);
    UpdateWindow(frame);
    ASSERT_FALSE(Invalidated(frame));

    const COLORREF blue = RGB(20, 40, 200);
    skinObject->SetThemeColor(blue);
    EXPECT_EQ(engine->BackgroundImage->GetImage(), nullptr);
    EXPECT_TRUE(Invalidated(frame));  // the window shows it at its next repaint
    UpdateWindow(frame);
    const HDC screen = GetDC(frame);
    // Sampled near both edges and in the middle, since a leftover of the image might cover only
    // part of the width.
    for (int x : {10, 400, 790}) {
        EXPECT_COLOUR_NEAR(GetPixel(Cache(frame), x, 40), Over(blue, SheetPixel(75, 40)), kTolerance) << x;
        EXPECT_EQ(GetPixel(screen, x, 40), GetPixel(Cache(frame), x, 40)) << x;
    }
    // Nor do the image's fades below the banner stay: x 1 shows the banner colour under the border.
    EXPECT_COLOUR_NEAR(GetPixel(Cache(frame), 1, 85), Over(Over(blue, SheetPixel(75, 85)), SheetPixel(1, 97)), kTolerance);
    ReleaseDC(frame, screen);
}

TEST_F(SkinEngineTest, EmptyBackgroundBytesKeepTheLook) {
    HWND frame = Frame(skintest::FrameSetup().Shown());
    // Both passes use the same frame. The second one loads an image first, so the kept look is
    // tested with and without one.
    for (bool withImage : {false, true}) {
        SCOPED_TRACE(withImage ? "with an image" : "theme colour only");
        if (withImage) {
            ASSERT_TRUE(skinObject->LoadBackgroundFromBytes(skintest::SolidBmp(500, 90, RGB(200, 30, 30))));
        }
        // Loading the image has invalidated the window, and this clears it before the state to be
        // preserved is recorded.
        UpdateWindow(frame);
        const intptr_t bitmap = CacheBitmap(frame);
        const ARGB theme = FillColour(resources().ThemeBrush.get());
        GpImage* image = engine->BackgroundImage->GetImage();
        const COLORREF banner = GetPixel(Cache(frame), 700, 40);
        SetPixel(Cache(frame), 400, 300, RGB(1, 2, 3));

        EXPECT_FALSE(skinObject->LoadBackgroundFromBytes(std::string()));
        // Compares the pointer, so it also covers the first pass, where there is no image and it
        // has to stay null.
        EXPECT_EQ(engine->BackgroundImage->GetImage(), image);
        EXPECT_EQ(FillColour(resources().ThemeBrush.get()), theme);
        EXPECT_EQ(CacheBitmap(frame), bitmap);
        EXPECT_EQ(GetPixel(Cache(frame), 700, 40), banner);
        EXPECT_EQ(GetPixel(Cache(frame), 400, 300), RGB(1, 2, 3));  // not composed again
        EXPECT_FALSE(Invalidated(frame));
    }
}

TEST_F(SkinEngineTest, SetFaceColorToTheSystemColourItAlreadyHasChangesNothing) {
    HWND frame = Frame(skintest::FrameSetup().Shown());
    UpdateWindow(frame);
    const ChildPaintKit& kit = *engine->childPaintKit;
    ASSERT_EQ(kit.faceColor, GetSysColor(COLOR_BTNFACE));
    const HBRUSH brush = kit.faceBrush.get();
    // Both forms of the face colour are remembered by address, because making either of them again
    // would be needless work for an unchanged colour.
    GpSolidFill* const fill = resources().FaceFill.get();
    const intptr_t bitmap = CacheBitmap(frame);
    SetPixel(Cache(frame), 400, 300, RGB(1, 2, 3));

    skinObject->SetFaceColor(kSystemFaceColor);
    EXPECT_EQ(kit.faceBrush.get(), brush);
    EXPECT_EQ(resources().FaceFill.get(), fill);
    EXPECT_EQ(CacheBitmap(frame), bitmap);
    EXPECT_EQ(GetPixel(Cache(frame), 400, 300), RGB(1, 2, 3));
    EXPECT_FALSE(Invalidated(frame));

    // A colour of its own does repaint, in that colour.
    skinObject->SetFaceColor(RGB(250, 200, 210));
    // The marker lies below the banner, where the frame is filled with the face colour. The pixel
    // therefore shows both that the frame was composed and which colour was used.
    EXPECT_EQ(GetPixel(Cache(frame), 400, 300), RGB(250, 200, 210));
    EXPECT_TRUE(Invalidated(frame));
}

TEST_F(SkinEngineTest, IconsMadeFromIcoBytesGoWithTheirItemsAndHandlesPassedInStay) {
    HWND frame = Frame();
    const platform::UniqueIcon passed = IconFromIcoBytes(IcoOf(RGB(0, 0, 255)), 0);
    ASSERT_TRUE(passed);
    ASSERT_EQ(skinObject->AddToolbarItem(frame, "made", IcoOf(RGB(255, 0, 0))), 1);
    ASSERT_EQ(skinObject->AddToolbarItem(frame, "passed", HandleBytes(passed.get())), 1);
    ASSERT_EQ(skinObject->AddToolbarItem(frame, "default", std::string()), 1);
    ASSERT_EQ(skinObject->AddToolbarItem(frame, "kept", IcoOf(RGB(0, 255, 0))), 1);
    // The handles are copied out of the items, because removals shift the positions and destroy
    // the items while the test still needs the values.
    const HICON made = Item(frame, kFirstToolbarPosition).icon;
    const HICON kept = Item(frame, kFirstToolbarPosition + 3).icon;
    ASSERT_EQ(IconSize(made).cx, 32);
    ASSERT_EQ(IconSize(kept).cx, 32);

    ASSERT_TRUE(skinObject->RemoveToolbarItem(frame, "made"));
    EXPECT_EQ(IconSize(made).cx, 0);  // destroyed with its item
    ASSERT_TRUE(skinObject->RemoveToolbarItem(frame, "passed"));
    // The item only borrowed this handle, so removing it must leave the icon to its owner in this
    // test.
    EXPECT_EQ(IconSize(passed.get()).cx, 32);  // the program's own: still there
    ASSERT_TRUE(skinObject->RemoveToolbarItem(frame, "default"));
    // The default icon serves other items too, and destroying it with one of them would break the
    // rest.
    EXPECT_EQ(IconSize(engine->resources.DefaultItemIcon.get()).cx, 32);

    // The fixture later skips this handle, because IsWindow no longer recognises it.
    DestroyWindow(frame);
    EXPECT_EQ(IconSize(kept).cx, 0);  // the window's end takes its items' icons along
}

TEST(SkinEngineLifetime, ToolbarItemsLeaveNoGdiObjectsBehind) {
    const std::string ico = IcoOf(RGB(255, 0, 0));
    const platform::UniqueIcon passed = IconFromIcoBytes(ico, 0);
    ASSERT_TRUE(passed);
    // Covers the ways an item can end: removed singly, destroyed with its window while the engine
    // runs, and destroyed with its window after the engine has stopped.
    auto cycle = [&] {
        StartSkinEngine(StartPhase::Objects);
        StartSkinEngine(StartPhase::Resources);
        HWND destroyed = skintest::CreateTestFrame(skintest::FrameSetup());  // ends with the engine running
        HWND outliving = skintest::CreateTestFrame(skintest::FrameSetup());  // outlives the engine
        for (HWND frame : {destroyed, outliving}) {
            for (const char* text : {"one", "two", "three", "four"}) SkinObject()->AddToolbarItem(frame, text, ico);
            SkinObject()->AddToolbarItem(frame, "passed", HandleBytes(passed.get()));
            SkinObject()->AddToolbarItem(frame, "default", std::string());
        }
        // One item with an icon of its own, one with a borrowed handle and one with the default
        // icon are removed, so each kind of ownership goes through a removal.
        for (const char* text : {"two", "passed", "default"}) SkinObject()->RemoveToolbarItem(destroyed, text);
        DestroyWindow(destroyed);
        StopSkinEngine();
        // The window's record and its item icons must be released without the engine, which no
        // longer exists at this point.
        DestroyWindow(outliving);
    };
    cycle();  // first use of fonts, window classes and the system's own icon stores
    cycle();
    const size_t before = skintest::GdiObjectCount();

    // The counter sees item icons.
    StartSkinEngine(StartPhase::Objects);
    StartSkinEngine(StartPhase::Resources);
    HWND frame = skintest::CreateTestFrame(skintest::FrameSetup());
    // Taken after the frame has been attached, so the difference below comes from the four items
    // and not from the frame's own surfaces.
    const size_t attached = skintest::GdiObjectCount();
    for (const char* text : {"one", "two", "three", "four"}) SkinObject()->AddToolbarItem(frame, text, ico);
    EXPECT_GE(skintest::GdiObjectCount(), attached + 4);
    DestroyWindow(frame);
    StopSkinEngine();

    for (int i = 0; i < 3; ++i) cycle();
    EXPECT_EQ(skintest::GdiObjectCount(), before);
    // Despite all the items that used it, the icon passed in has survived, which equal counts
    // alone would not prove.
    EXPECT_EQ(IconSize(passed.get()).cx, 32);
}
