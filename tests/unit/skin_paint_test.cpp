// The frame painter: composition into the cache and back surfaces, item drawing, halo text, the
// copies to the screen and the surfaces' lifetime. Pixels are read back from the surfaces and
// predicted from the sprite sheet with source-over blending.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "skin/paint/draw_item.h"
#include "skin/engine.h"
#include "skin/toolkit/icon_from_ico.h"
#include "skin/paint/frame_copies.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/paint/halo_text.h"
#include "skin/state/lifecycle.h"
#include "skin/paint/paint_frame.h"
#include "skin/state/properties.h"
#include "skin/paint/redraw_item.h"
#include "skin/state/state.h"
#include "tests/support/test_frame.h"
#include "tests/unit/skin_pixels.h"
#include "tests/unit/skin_resource_counts.h"
#include "tests/unit/skin_test_files.h"

using namespace skin;
using skintest::Over;
using skintest::SheetPixel;

namespace {

// A COLORREF holds red in its low byte, so this value is red 14, green 179, blue 210. The tests
// that load no background image take it as the bottom layer that every other layer is blended
// onto.
constexpr COLORREF kTheme = 0xD2B30E;
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Out of 255, so one pass of the black outline leaves 105/255 of what lies below, about 41
// percent. A second pass on the same pixel would leave about 17 percent, which is how a doubled
// corner would show.
constexpr int kOutlineAlpha = 150;
// Predictions are blended here while the pixels come from GDI+, so rounding may differ by a step
// or so per layer. Places drawn opaque are compared exactly instead.
constexpr int kTolerance = 3;

// Window row y takes sheet row y, and one sheet column serves for the whole width because the
// gloss does not vary along x. Valid for y below 90 only: from row 90 on, column 75 of the sheet
// belongs to the toolbar item's hover background.
COLORREF Gloss(COLORREF below, int y) { return Over(below, SheetPixel(75, y)); }

// Columns of a band in which `a` and `b` differ anywhere between `top` and `bottom`.
std::vector<int> DifferingColumns(HDC a, HDC b, int left, int right, int top, int bottom) {
    // Columns come out ascending and each at most once, since the inner loop stops at the first
    // difference. Callers rely on both: front() is the leftmost difference and size() is the
    // number of columns touched. The right and bottom bounds are exclusive.
    std::vector<int> columns;
    for (int x = left; x < right; ++x)
        for (int y = top; y < bottom; ++y)
            if (GetPixel(a, x, y) != GetPixel(b, x, y)) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// The window's region is the round rectangle one beyond its size, with 3 x 3 corners.
void ExpectRoundRegion(HWND window, int width, int height) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    // GetWindowRgn copies into a region that must already exist, hence the empty one made first.
    platform::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    // A window without a region gives ERROR here and a plain rectangle gives SIMPLEREGION, so only
    // a shape of several rectangles passes. The assertion leaves this helper alone; the calling
    // test goes on.
    ASSERT_EQ(GetWindowRgn(window, region.get()), COMPLEXREGION);
    platform::UniqueRegion expected(CreateRoundRectRgn(0, 0, width + 1, height + 1, 3, 3));
    // The control for the comparison: if the 3 x 3 corners cut nothing, the round and the square
    // region would be equal and the match with the expected one would prove nothing.
    platform::UniqueRegion square(CreateRectRgn(0, 0, width + 1, height + 1));
    EXPECT_TRUE(EqualRgn(region.get(), expected.get()));
    EXPECT_FALSE(EqualRgn(region.get(), square.get()));
    RECT box{}, expectedBox{};
    GetRgnBox(region.get(), &box);
    GetRgnBox(expected.get(), &expectedBox);
    EXPECT_TRUE(EqualRect(&box, &expectedBox));
    EXPECT_GE(box.right, width);  // the last column and row are inside
    EXPECT_GE(box.bottom, height);
    EXPECT_FALSE(PtInRegion(region.get(), 0, 0));  // the corners are cut
    EXPECT_FALSE(PtInRegion(region.get(), box.right - 1, box.bottom - 1));
    EXPECT_TRUE(PtInRegion(region.get(), width / 2, height - 1));
}

platform::UniqueIcon SolidIcon(int size, COLORREF colour) {
    // The icon wants alpha, red, green, blue from the top byte down, while a COLORREF has red
    // lowest, so the channels are moved one by one. RGB(255, 0, 0), which is 0x000000FF, becomes
    // 0xFFFF0000. The full alpha makes the icon cover its background, so tests can look for its
    // exact colour.
    const uint32_t argb = 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) |
                          GetBValue(colour);
    return IconFromIcoBytes(skintest::SolidIco(size, argb), 0);
}

// Fixture with a running engine for each test. Windows are collected as they are made and
// destroyed in TearDown, so a test may end early at a failed assertion and still leave none
// behind. A test may also destroy its own windows, as the handles are checked before use.
class PaintFrameTest : public testing::Test {
protected:
    void SetUp() override {
        StartSkinEngine(StartPhase::Objects);
        StartSkinEngine(StartPhase::Resources);
        engine = Engine();
        // Fatal because the next line reads through the pointer. A fatal failure in SetUp skips
        // the test body, but TearDown still runs and stops the engine.
        ASSERT_NE(engine, nullptr);
        face = engine->childPaintKit->faceColor;
    }
    void TearDown() override {
        // Windows go before the engine stops, because destroying a frame runs its window
        // procedure, which releases the frame's surfaces.
        for (HWND window : windows)
            if (IsWindow(window)) DestroyWindow(window);
        StopSkinEngine();
    }
    // Attached, and so composed by the attach itself.
    HWND Frame(skintest::FrameSetup setup = {}) {
        HWND window = skintest::CreateTestFrame(setup);
        EXPECT_NE(window, nullptr);
        // Stored even when creation failed: IsWindow is false for a null handle, so TearDown
        // passes over it.
        windows.push_back(window);
        return window;
    }
    // Static, so that lambdas which capture nothing, such as the surface check in the first test,
    // can call it too.
    static HDC Cache(HWND window) { return GetFrameSurfaces(window).cache; }
    static HDC Back(HWND window) { return GetFrameSurfaces(window).back; }
    // Positions count from 1. Both the record and the item are dereferenced at once, so the window
    // must still have its record and the position must exist. The result is a reference so that
    // tests can set hover or pressed on the live item before a redraw.
    static SkinItem& Item(HWND window, int position) { return *LookupWindowRecord(window)->item(position); }

    EngineState* engine = nullptr;
    COLORREF face = 0;
    std::vector<HWND> windows;
};

// The expected colour is a function, worked out when the sample is compared. The lambdas capture
// locals by reference, so samples must not outlive the test body that builds them.
struct Sample {
    const char* what;
    int x, y;
    std::function<COLORREF()> expected;
};

}  // namespace

TEST_F(PaintFrameTest, TheFirstCompositionMakesBothSurfacesAtTheWindowsSize) {
    auto expectSurfaces = [](HWND window, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_NE(Cache(window), nullptr);
        ASSERT_NE(Back(window), nullptr);
        EXPECT_NE(Cache(window), Back(window));
        EXPECT_EQ(GetWindowValue(window, Velkin_nWidth), 800);
        EXPECT_EQ(GetWindowValue(window, Velkin_nHeight), 600);
        // The stored size could be right while a bitmap is not, so each bitmap is asked for its
        // own dimensions.
        for (const char* name : {VelkinCacheBitmap, VelkinBackBitmap}) {
            BITMAP bitmap{};
            ASSERT_TRUE(GetObject(reinterpret_cast<HBITMAP>(GetWindowValue(window, name)), sizeof bitmap, &bitmap)) << name;
            EXPECT_EQ(bitmap.bmWidth, 800) << name;
            EXPECT_EQ(bitmap.bmHeight, 600) << name;
        }
        // A bitmap that was made but not selected would leave the DC drawing on its initial 1 x 1
        // bitmap, so the DC is asked which bitmap it really holds.
        EXPECT_EQ(GetCurrentObject(Cache(window), OBJ_BITMAP),
                  reinterpret_cast<HGDIOBJ>(GetWindowValue(window, VelkinCacheBitmap)));
        EXPECT_EQ(GetCurrentObject(Back(window), OBJ_BITMAP),
                  reinterpret_cast<HGDIOBJ>(GetWindowValue(window, VelkinBackBitmap)));
        // GDI does not delete a bitmap that is still selected into a DC, so the previous one has
        // to be remembered in order to be selected back at release.
        EXPECT_NE(GetWindowValue(window, VelkinCacheOldBitmap), 0);
        EXPECT_NE(GetWindowValue(window, VelkinBackOldBitmap), 0);
        EXPECT_EQ(GetBkMode(Cache(window)), TRANSPARENT);
        EXPECT_EQ(GetStretchBltMode(Cache(window)), HALFTONE);
        EXPECT_EQ(GetPixel(Cache(window), 400, 300), GetSysColor(COLOR_BTNFACE));  // composed
    };
    // Attaching composes at once.
    expectSurfaces(Frame(), "attached");

    // A window that was never composed has stored the size 0 x 0: an unforced paint composes.
    HWND plain = skintest::CreateTestWindow(skintest::FrameSetup());
    ASSERT_NE(plain, nullptr);
    windows.push_back(plain);
    EXPECT_EQ(Cache(plain), nullptr);
    EXPECT_EQ(GetWindowValue(plain, Velkin_nWidth), 0);
    PaintFrame(plain, 0);
    expectSurfaces(plain, "painted");
    ReleaseFrameSurfaces(plain);  // it has no frame procedure to release them at its end
}

TEST_F(PaintFrameTest, PlacesTheCaptionButtonsAndTheStatusItem) {
    HWND window = Frame();
    // For a width of 800 the close button is 40 wide and ends 5 before the right edge, 755 to 795.
    // The others are 27 wide and line up to its left: 728, 701, 674, 647. The status item starts
    // at 5 and is 800 - 20 = 780 wide.
    const struct {
        int position;
        RECT rect;
    } expected[] = {
        {1, {755, 1, 795, 20}},  // close
        {2, {728, 1, 755, 20}},  // maximize and restore share a slot
        {3, {728, 1, 755, 20}}, {4, {701, 1, 728, 20}}, {5, {674, 1, 701, 20}},
        {6, {647, 1, 674, 20}}, {7, {5, 571, 785, 597}},  // status text, beside the size grip
    };
    for (const auto& e : expected) {
        const SkinItem& item = Item(window, e.position);
        EXPECT_EQ(item.rect.left, e.rect.left) << e.position;
        EXPECT_EQ(item.rect.top, e.rect.top) << e.position;
        EXPECT_EQ(item.rect.right, e.rect.right) << e.position;
        EXPECT_EQ(item.rect.bottom, e.rect.bottom) << e.position;
        // The item keeps its place twice, as a rectangle and as x and width; the two must agree.
        EXPECT_EQ(item.x, e.rect.left) << e.position;
        EXPECT_EQ(item.width, e.rect.right - e.rect.left) << e.position;
    }
}

TEST_F(PaintFrameTest, TheLayersOfAnEightHundredBySixHundredFrame) {
    HWND window = Frame();
    const HDC cache = Cache(window);
    // Each expectation nests Over in paint order, the innermost call being the first layer. At
    // (797, 571) that is theme, row 0 of the status band, black outline, then the right border.
    // Sheet positions follow from offsets: the right border begins at x 795 and sheet column 55,
    // so 797 gives 57; the status band begins at y 571, so 585 gives row 14.
    const Sample samples[] = {
        {"gloss near the top", 400, 30, [&] { return Gloss(kTheme, 30); }},
        {"gloss fading", 400, 75, [&] { return Gloss(kTheme, 75); }},
        {"top border over the gloss", 400, 1, [&] { return Over(Gloss(kTheme, 1), SheetPixel(7, 91)); }},
        {"panel outline, top", 400, 80,
         [&] { return Over(Gloss(kTheme, 80), kBlack, kOutlineAlpha); }},
        {"panel fill", 400, 300, [&] { return face; }},
        {"panel fill, first pixel", 5, 81, [&] { return face; }},
        {"panel fill, last pixel", 794, 570, [&] { return face; }},
        {"panel outline, left, under the border", 2, 300,
         [&] { return Over(Over(kTheme, kBlack, kOutlineAlpha), SheetPixel(2, 97)); }},
        {"panel outline, right, under the border", 797, 300,
         [&] { return Over(Over(kTheme, kBlack, kOutlineAlpha), SheetPixel(57, 97)); }},
        {"panel fill under the right border", 796, 300, [&] { return Over(face, SheetPixel(56, 97)); }},
        {"panel outline, top-left corner, once", 2, 80,
         [&] { return Over(Over(Gloss(kTheme, 80), kBlack, kOutlineAlpha), SheetPixel(2, 97)); }},
        {"panel outline, bottom-right corner, once", 797, 571,
         [&] { return Over(Over(Over(kTheme, SheetPixel(190, 0)), kBlack, kOutlineAlpha), SheetPixel(57, 97)); }},
        {"beside the outline's corner, past the status band", 798, 572, [&] { return Over(kTheme, SheetPixel(58, 97)); }},
        {"panel outline, bottom, on the status band", 400, 571,
         [&] { return Over(Over(kTheme, SheetPixel(190, 0)), kBlack, kOutlineAlpha); }},
        {"status band", 400, 585, [&] { return Over(kTheme, SheetPixel(190, 14)); }},
        {"size grip line", 791, 593,
         [&] { return Over(Over(kTheme, SheetPixel(190, 22)), SheetPixel(185, 33)); }},
        {"size grip gap", 786, 593, [&] { return Over(kTheme, SheetPixel(190, 22)); }},
    };
    for (const Sample& s : samples)
        EXPECT_COLOUR_NEAR(GetPixel(cache, s.x, s.y), s.expected(), kTolerance) << s.what;
}

namespace {

// The layers under the outline of the 800 x 600 resizable frame, outside the panel: theme,
// gloss in the top 90 rows, status band (2, 571, 796, 26) and size grip (786, 586, 12, 12).
COLORREF UnderTheOutline(int x, int y) {
    // Layers are added in the order they are painted, which matters because source-over blending
    // gives another colour when the order changes. At (797, 596) the gloss no longer applies, the
    // status band gives sheet pixel (190, 25) and the grip gives (191, 36).
    COLORREF colour = kTheme;
    if (y < 90) colour = Gloss(colour, y);
    // The band leaves two columns at each side and the last three rows bare. There the outline
    // lies directly on the theme colour.
    if (x >= 2 && x < 798 && y >= 571 && y < 597) colour = Over(colour, SheetPixel(190, y - 571));
    if (x >= 786 && x < 798 && y >= 586 && y < 598) colour = Over(colour, SheetPixel(180 + x - 786, 26 + y - 586));
    return colour;
}

}  // namespace

TEST_F(PaintFrameTest, TheOutlinesCornersAndBottomEdgeComeFromTheSheet) {
    HWND window = Frame();
    const HDC cache = Cache(window);
    const struct {
        const char* what;
        int x, y, sheetX, sheetY;
    } corners[] = {
        {"top-left", 0, 0, 0, 90}, {"top-right", 795, 0, 55, 90},
        {"bottom-left", 0, 595, 0, 137}, {"bottom-right", 795, 595, 55, 137},
    };
    // Corners are copied one to one, so all 25 pixels of each are predicted. In the bottom-right
    // corner, dx 2 and dy 1 mean window pixel (797, 596) and sheet pixel (57, 138).
    for (const auto& c : corners)
        for (int dy = 0; dy < 5; ++dy)
            for (int dx = 0; dx < 5; ++dx) {
                const int x = c.x + dx, y = c.y + dy;
                EXPECT_COLOUR_NEAR(GetPixel(cache, x, y), Over(UnderTheOutline(x, y), SheetPixel(c.sheetX + dx, c.sheetY + dy)),
                                   kTolerance)
                    << c.what << " corner at " << x << "," << y;
            }
    // The bottom edge is the tile (5, 137, 5, 5) stretched along, each row keeping its own. Its
    // first column, x 5, is where GDI+'s default scaling blends in what lies left of the tile.
    for (int x : {6, 7, 100, 400, 700, 790, 794})
        for (int y = 595; y < 600; ++y)
            EXPECT_COLOUR_NEAR(GetPixel(cache, x, y), Over(UnderTheOutline(x, y), SheetPixel(7, 137 + y - 595)), kTolerance)
                << "bottom edge at " << x << "," << y;
}

TEST_F(PaintFrameTest, TheBackSurfaceHoldsTheFrameWithoutCaptionAndItems) {
    HWND window = Frame(skintest::FrameSetup().WithCaption("Lumora影视"));
    const platform::UniqueIcon icon = SolidIcon(16, RGB(255, 0, 0));
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get()));
    // The size has not changed since the attach, and an unforced paint at the same size does
    // nothing, so the composition that is to show the icon is forced.
    PaintFrame(window, 1);
    const HDC cache = Cache(window), back = Back(window);
    EXPECT_EQ(GetPixel(cache, 15, 13), RGB(255, 0, 0));  // the icon, only in the cache
    EXPECT_COLOUR_NEAR(GetPixel(back, 15, 13), Gloss(kTheme, 13), kTolerance);
    EXPECT_COLOUR_NEAR(GetPixel(back, 775, 10), Gloss(kTheme, 10), kTolerance);  // close button's place
    // Guards the check before it: the back surface shows bare gloss here because the button is
    // kept out of it, not because no button was drawn at all.
    EXPECT_NE(GetPixel(cache, 775, 10), GetPixel(back, 775, 10));
    // Below the banner both are the same picture.
    EXPECT_TRUE(DifferingColumns(cache, back, 0, 800, 80, 600).empty());
}

TEST_F(PaintFrameTest, CaptionButtonsAreDrawnFromTheirCellsOverTheBackground) {
    // Sheet columns go by the item's kind, not by its position in the window. Position 2,
    // maximize, uses column 108, which is kind 3, and position 3, restore, uses 135, which is kind
    // 2. Position 6 uses column 0, which is kind 7.
    struct Case {
        bool maximized;
        int position;  // the visible one of maximize and restore is checked in its slot
        int sheetX;
    } cases[] = {
        {false, 1, 162}, {false, 2, 108}, {false, 4, 81}, {false, 5, 54}, {false, 6, 0},
        {true, 3, 135},  // restore in the maximize slot
    };
    for (const Case& c : cases) {
        HWND window = Frame(c.maximized ? skintest::FrameSetup().ShownMaximized() : skintest::FrameSetup());
        // The rectangle is read from the item because the size of a maximized window depends on
        // the screen the test runs on.
        const SkinItem& item = Item(window, c.position);
        EXPECT_EQ(skintest::CellMismatches(Cache(window), Back(window), item.rect, c.sheetX, 145), 0)
            << "position " << c.position << (c.maximized ? " maximized" : "");
        DestroyWindow(window);
    }
}

TEST_F(PaintFrameTest, VariantsOfTheStatusStripAndGrip) {
    // The two effects have different conditions. The status width depends on resizable alone, 800
    // - 20 or 800 - 10, and stays at 780 when maximized. The grip needs a resizable frame that is
    // not maximized.
    struct Case {
        const char* what;
        bool resizable, maximized;
        int statusWidth;
        bool grip;
    } cases[] = {
        {"resizable", true, false, 780, true},
        {"resizable and maximized", true, true, 780, false},
        {"not resizable", false, false, 790, false},
    };
    for (const Case& c : cases) {
        skintest::FrameSetup setup;
        setup.resizable = c.resizable;
        setup.maximized = c.maximized;
        HWND window = Frame(setup);
        const SkinItem& status = Item(window, 7);
        EXPECT_EQ(status.width, c.statusWidth) << c.what;
        EXPECT_EQ(status.rect.right, 5 + c.statusWidth) << c.what;
        EXPECT_EQ(status.y, 571) << c.what;
        EXPECT_EQ(status.height, 26) << c.what;
        // Pixel (791, 593) is row 22 of the status band, 593 - 571, and lies on one of the grip's
        // lines at sheet pixel (185, 33). With a grip the line is blended over the band; without
        // one the band shows alone.
        const COLORREF band = Over(kTheme, SheetPixel(190, 22));
        const COLORREF expected = c.grip ? Over(band, SheetPixel(185, 33)) : band;
        EXPECT_COLOUR_NEAR(GetPixel(Cache(window), 791, 593), expected, kTolerance) << c.what;
        DestroyWindow(window);
    }
}

TEST_F(PaintFrameTest, WithoutStatusStripThePanelReachesTheBottomBorder) {
    HWND window = Frame(skintest::FrameSetup().WithStatusHeight(0));
    // Item positions start at 1, so 0 stands for no status item.
    EXPECT_EQ(LookupWindowRecord(window)->statusItem, 0);
    // In the default frame this pixel lies in the status band and the next one on the grip. Both
    // are compared exactly, as the panel fill is opaque.
    EXPECT_EQ(GetPixel(Cache(window), 400, 585), face);
    EXPECT_EQ(GetPixel(Cache(window), 791, 593), face);  // no grip though resizable
}

TEST_F(PaintFrameTest, TheWindowRegionHasRoundedCornersOneBeyondTheSize) {
    ExpectRoundRegion(Frame(), 800, 600);
}

// Setting a region sends the window through a frame change (WM_WINDOWPOSCHANGED) and its
// redraw. A forced composition whose window already has the frame's shape does without it, and
// asks for the whole window to be painted again itself (as EnableResize's new size grip needs);
// a window of another shape gets the frame's.
TEST_F(PaintFrameTest, AForcedCompositionKeepsARegionOfTheSameShapeAndRepaintsTheWindow) {
    HWND window = Frame(skintest::FrameSetup().Shown());
    auto frameChanges = [] {
        const std::vector<skintest::Received>& received = skintest::ReceivedMessages();
        return std::count_if(received.begin(), received.end(), [](const skintest::Received& r) {
            return r.message == WM_WINDOWPOSCHANGED;
        });
    };
    const struct {
        const char* what;
        bool squareFirst;
        long frameChanges;
    } cases[] = {{"the frame's shape", false, 0}, {"a square region", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The system owns a region once SetWindowRgn has taken it, so the raw handle must not be
        // deleted here. The rectangle has the frame's size but not its corners, which makes the
        // shapes differ.
        if (c.squareFirst) SetWindowRgn(window, CreateRectRgn(0, 0, 800, 600), FALSE);
        // Clears what is still waiting to be painted, so that the update rectangle found later can
        // only come from PaintFrame.
        ValidateRect(window, nullptr);
        // Must follow SetWindowRgn, which itself sends WM_WINDOWPOSCHANGED. Cleared any earlier,
        // the square case would count that message as well as the one PaintFrame causes.
        skintest::ClearReceived();
        PaintFrame(window, 1);
        EXPECT_EQ(frameChanges(), c.frameChanges);
        ExpectRoundRegion(window, 800, 600);
        if (c.squareFirst) continue;  // the region's redraw is the system's, done as it sets it
        RECT pending{};
        EXPECT_TRUE(GetUpdateRect(window, &pending, FALSE));
        EXPECT_EQ(pending.right - pending.left, 800);
        EXPECT_EQ(pending.bottom - pending.top, 600);
    }
}

TEST_F(PaintFrameTest, ABackgroundImageWiderThanTheWindowShowsItsRightPartWithoutSideFade) {
    // Columns 0..199 green, the rest red: only red may show in an 800-wide frame.
    const std::string image = skintest::PatternBmp(1000, 100, [](int x, int) {
        return x < 200 ? RGB(0, 255, 0) : RGB(255, 0, 0);
    });
    // Loaded before the frame is made, because attaching composes at once and the test looks at
    // that composition.
    ASSERT_TRUE(SkinObject()->LoadBackgroundFromBytes(image));
    HWND window = Frame();
    const HDC cache = Cache(window);
    const COLORREF average = engine->resources.BackgroundColor;
    // The fade is only visible if its target differs from the image. With a fifth of the columns
    // green, a plain mean would be about (204, 51, 0), well away from pure red.
    ASSERT_GT(skintest::ColourDistance(average, RGB(255, 0, 0)), 20);
    // The image is aligned to the right, so its first 200 columns fall off and window column x
    // shows image column x + 200. Column 10 would also reveal a side fade, which a narrower image
    // has at its left end.
    for (int x : {10, 100, 400, 790})
        EXPECT_COLOUR_NEAR(GetPixel(cache, x, 40), Gloss(RGB(255, 0, 0), 40), kTolerance) << x;
    // Below the banner height the image dissolves into its average colour; only the side
    // columns beside the panel show it: x 1 under the left border.
    const skintest::Rgba border = SheetPixel(1, 97);
    // The order is image, average colour, gloss, border. The weight of the average grows from 26
    // at row 81 through 140 at row 85 to 242 at row 89, so almost no red is left when the band
    // ends. The wider tolerance of 6 allows for rounding in the gradient on top of the other
    // layers.
    EXPECT_COLOUR_NEAR(GetPixel(cache, 1, 81), Over(Gloss(Over(RGB(255, 0, 0), average, 26), 81), border), 6);
    EXPECT_COLOUR_NEAR(GetPixel(cache, 1, 85), Over(Gloss(Over(RGB(255, 0, 0), average, 140), 85), border), 6);
    EXPECT_COLOUR_NEAR(GetPixel(cache, 1, 89), Over(Gloss(Over(RGB(255, 0, 0), average, 242), 89), border), 6);
    // Below the image only the banner colour: the image is 100 high but drawn 90 rows.
    EXPECT_COLOUR_NEAR(GetPixel(cache, 1, 92), Over(average, border), kTolerance);
}

TEST_F(PaintFrameTest, ABackgroundImageNarrowerThanTheWindowSitsRightAndGrowsOutOfTheBanner) {
    // Blue, with red rows at the bottom that the 90-row band never shows and a red corner under
    // the top border, so that the average (however GDI+ takes it) is not the blue the fade is
    // seen against.
    const std::string image = skintest::PatternBmp(500, 120, [](int x, int y) {
        return y < 90 && (x > 3 || y > 3) ? RGB(0, 0, 255) : RGB(255, 0, 0);
    });
    ASSERT_TRUE(SkinObject()->LoadBackgroundFromBytes(image));
    HWND window = Frame();
    const HDC cache = Cache(window);
    const COLORREF average = engine->resources.BackgroundColor;
    // If the average came out close to blue, the fade samples would pass without any fade, so the
    // test insists on a clear distance first.
    ASSERT_GT(skintest::ColourDistance(average, RGB(0, 0, 255)), 40);
    const COLORREF blue = RGB(0, 0, 255);
    // 500 columns aligned right in 800 start at x 300, and the fade covers the first 150 of them,
    // up to 449. The weight of the average falls evenly from 255 to 0: at x 375, halfway, it is
    // 255 * 75 / 150, about 127. At 290 there is no image yet, and at 460 no more fade.
    const Sample samples[] = {
        {"banner left of the image", 290, 40, [&] { return Gloss(average, 40); }},
        {"fade start: the average, opaque", 300, 40, [&] { return Gloss(Over(blue, average, 253), 40); }},
        {"fade middle", 375, 40, [&] { return Gloss(Over(blue, average, 127), 40); }},
        {"fade end", 449, 40, [&] { return Gloss(Over(blue, average, 2), 40); }},
        {"image after the fade", 460, 40, [&] { return Gloss(blue, 40); }},
        {"image at the right edge", 790, 40, [&] { return Gloss(blue, 40); }},
    };
    for (const Sample& s : samples)
        EXPECT_COLOUR_NEAR(GetPixel(cache, s.x, s.y), s.expected(), 5) << s.what;
}

TEST_F(PaintFrameTest, AnUnforcedPaintAtTheSameSizeChangesNothing) {
    HWND window = Frame();
    const intptr_t cacheBitmap = GetWindowValue(window, VelkinCacheBitmap);
    const intptr_t backBitmap = GetWindowValue(window, VelkinBackBitmap);
    const HDC cache = Cache(window);
    // A marker colour inside the panel. A composition would paint it over with the panel fill, so
    // finding it later proves that none took place.
    SetPixel(cache, 400, 300, RGB(1, 2, 3));
    SetPixel(Back(window), 400, 300, RGB(1, 2, 3));
    PaintFrame(window, 0);
    // The pixel alone would not notice bitmaps that were made anew and copied across, so the
    // handles are compared too.
    EXPECT_EQ(GetWindowValue(window, VelkinCacheBitmap), cacheBitmap);
    EXPECT_EQ(GetWindowValue(window, VelkinBackBitmap), backBitmap);
    EXPECT_EQ(Cache(window), cache);
    EXPECT_EQ(GetPixel(cache, 400, 300), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(Back(window), 400, 300), RGB(1, 2, 3));

    PaintFrame(window, 1);  // forced: composed again, same DCs
    EXPECT_EQ(Cache(window), cache);
    EXPECT_EQ(GetPixel(cache, 400, 300), face);
    EXPECT_EQ(GetPixel(Back(window), 400, 300), face);
}

TEST_F(PaintFrameTest, ANewSizeRecomposesWithoutForce) {
    auto expectCacheSize = [](HWND window, int width, int height) {
        EXPECT_EQ(GetWindowValue(window, Velkin_nWidth), width);
        EXPECT_EQ(GetWindowValue(window, Velkin_nHeight), height);
        BITMAP bitmap{};
        GetObject(reinterpret_cast<HBITMAP>(GetWindowValue(window, VelkinCacheBitmap)), sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, width);
        EXPECT_EQ(bitmap.bmHeight, height);
    };
    // An attached frame: its WM_SIZE paints unforced.
    HWND window = Frame();
    SetPixel(Cache(window), 400, 300, RGB(1, 2, 3));
    // The window procedure of an attached frame handles the resulting WM_SIZE before this call
    // returns, so the checks can follow directly without a message loop.
    SetWindowPos(window, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    expectCacheSize(window, 640, 480);
    EXPECT_EQ(GetPixel(Cache(window), 400, 300), face);
    // Distances from the edges stay what they were at 800 x 600: the close button starts 45 before
    // the right edge, 640 - 45 = 595, and the status item is 640 - 20 = 620 wide.
    EXPECT_EQ(Item(window, 1).rect.left, 595);
    EXPECT_EQ(Item(window, 7).width, 620);
    // The same grip pixel as (791, 593) in the larger frame: 9 columns before the right edge and 7
    // rows before the bottom, so the same sheet pixels apply.
    EXPECT_COLOUR_NEAR(GetPixel(Cache(window), 631, 473),
                       Over(Over(kTheme, SheetPixel(190, 22)), SheetPixel(185, 33)), kTolerance);
    ExpectRoundRegion(window, 640, 480);

    // PaintFrame itself, on a window without frame procedure.
    HWND plain = skintest::CreateTestWindow(skintest::FrameSetup());
    ASSERT_NE(plain, nullptr);
    windows.push_back(plain);
    // This first paint stores 800 x 600. Only against that stored size does the next unforced
    // paint see a change.
    PaintFrame(plain, 0);
    SetWindowPos(plain, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PaintFrame(plain, 0);
    expectCacheSize(plain, 300, 200);
    ExpectRoundRegion(plain, 300, 200);
    ReleaseFrameSurfaces(plain);
}

TEST_F(PaintFrameTest, CaptionTextStartsAfterTheIconOrAtTheLeft) {
    const platform::UniqueIcon icon = SolidIcon(16, RGB(255, 0, 0));
    // With an icon the text starts at 28, which is the icon's left edge 8 plus 16 for its width
    // plus a gap of 4. Without one it starts at 8, and the halo may then touch column 7.
    struct Case {
        bool withIcon;
        int firstColumn, textFrom;
    } cases[] = {{true, 8, 28}, {false, 7, 8}};
    for (const Case& c : cases) {
        // Changes the engine that the whole test shares, and nothing in the loop puts the handle
        // back. The case without an icon therefore has to come last.
        if (!c.withIcon) engine->resources.AppIcon.handle = nullptr;  // no application icon either
        HWND window = Frame(skintest::FrameSetup().WithCaption("HI"));
        if (c.withIcon) SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get()));
        PaintFrame(window, 1);
        // Only the cache has icon and caption, so what differs from the back surface is exactly
        // those. Stopping at column 200 keeps the caption buttons out, the leftmost of which
        // starts at 647.
        const std::vector<int> columns = DifferingColumns(Cache(window), Back(window), 0, 200, 0, 27);
        ASSERT_FALSE(columns.empty());
        EXPECT_GE(columns.front(), c.firstColumn);
        const int after = c.withIcon ? 24 : 0;  // past the icon
        // The icon fills columns 8 to 23, so with an icon the search for the text begins at 24.
        // Otherwise the icon's own columns would be taken for text.
        const auto text = std::find_if(columns.begin(), columns.end(), [&](int x) { return x >= after; });
        ASSERT_NE(text, columns.end());
        // The halo reaches one pixel left of the glyph, which has a small bearing of its own.
        EXPECT_GE(*text, c.textFrom - 1) << c.withIcon;
        EXPECT_LE(*text, c.textFrom + 3) << c.withIcon;
        if (c.withIcon) {
            EXPECT_EQ(columns.front(), 8);
            EXPECT_EQ(GetPixel(Cache(window), 23, 21), RGB(255, 0, 0));  // 16 x 16 from (8, 6)
            EXPECT_NE(GetPixel(Cache(window), 24, 21), RGB(255, 0, 0));
        }
        DestroyWindow(window);
    }
}

TEST_F(PaintFrameTest, ALongCaptionRunsOnUnderTheCaptionButtons) {
    HWND window = Frame(skintest::FrameSetup().WithCaption(std::string(120, 'W')));
    // The 47 columns from 600 to 646 end right where the leftmost caption button begins. Each of
    // them must hold ink, so a caption that was shortened or stopped ahead of the buttons would
    // leave some out.
    const std::vector<int> columns = DifferingColumns(Cache(window), Back(window), 600, 647, 5, 20);
    EXPECT_EQ(columns.size(), 47u);  // text all the way to the help button, not cut short
}

TEST_F(PaintFrameTest, AWindowWithoutRecordGetsTheFrameButNoItems) {
    HWND window = Frame();
    // From here on the window has surfaces but no record, so Item must not be used on it.
    RemoveWindowRecord(window);
    PaintFrame(window, 1);
    ASSERT_NE(Cache(window), nullptr);
    EXPECT_EQ(GetPixel(Cache(window), 400, 300), face);
    // With no items to draw, the cache equals the back surface even where the close button would
    // be.
    EXPECT_EQ(GetPixel(Cache(window), 775, 10), GetPixel(Back(window), 775, 10));
}

TEST_F(PaintFrameTest, NotAWindowIsLeftAlone) {
    HWND window = Frame(skintest::FrameSetup().Shown());
    UpdateWindow(window);
    // Made without the fixture's Frame helper, since it is destroyed right away and needs no place
    // in the list of windows to clean up.
    HWND gone = skintest::CreateTestFrame(skintest::FrameSetup());
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    const HDC cache = Cache(window);
    const intptr_t cacheBitmap = GetWindowValue(window, VelkinCacheBitmap);
    SetPixel(cache, 400, 300, RGB(1, 2, 3));
    skintest::PixelCanvas canvas(40, 40, RGB(9, 8, 7));
    auto tryAll = [&] {
        // Three ways not to be a window: null, a value that was not obtained from the system, and
        // a handle that was valid until its window was destroyed.
        for (HWND notAWindow : {HWND{}, reinterpret_cast<HWND>(0x1234), gone}) {
            PaintFrame(notAWindow, 1);
            PaintFrame(notAWindow, 0);
            EraseFromCache(notAWindow, canvas.dc());
            RepaintSideBorders(notAWindow);
        }
    };
    tryAll();  // the system may keep a DC of its own from a first GetDC
    const size_t gdi = skintest::GdiObjectCount();
    // Repeated, so that even a single object left by one call adds up to a clear difference in the
    // count.
    for (int i = 0; i < 3; ++i) tryAll();
    EXPECT_EQ(skintest::GdiObjectCount(), gdi);  // no surfaces made for any of them
    EXPECT_EQ(GetWindowValue(gone, VelkinCacheDC), 0);
    EXPECT_EQ(canvas.At(0, 0), RGB(9, 8, 7));  // nothing erased from a cache of nothing
    EXPECT_EQ(canvas.At(39, 39), RGB(9, 8, 7));
    // The frame that is one was not touched.
    EXPECT_EQ(Cache(window), cache);
    EXPECT_EQ(GetWindowValue(window, VelkinCacheBitmap), cacheBitmap);
    EXPECT_EQ(GetPixel(cache, 400, 300), RGB(1, 2, 3));
}

TEST_F(PaintFrameTest, FramesSmallerThanTheirBandsAreComposedWithoutHarm) {
    // The minimum tracking size is 150 x 100, less than banner and status strip need.
    for (SIZE size : {SIZE{150, 100}, SIZE{10, 10}, SIZE{1, 1}}) {
        skintest::FrameSetup setup;
        setup.width = size.cx;
        setup.height = size.cy;
        HWND window = Frame(setup);
        ASSERT_NE(Cache(window), nullptr) << size.cx;
        EXPECT_EQ(GetWindowValue(window, Velkin_nWidth), size.cx);
        // Positions are plain subtractions and are not limited to the window. At width 1 the close
        // button starts at -44 and the status item is -19 wide, and composing has to cope with
        // both.
        EXPECT_EQ(Item(window, 1).rect.left, size.cx - 45);
        EXPECT_EQ(Item(window, 7).width, size.cx - 20);
        DestroyWindow(window);
    }
}

namespace {

// Items drawn alone onto a flat canvas.
class DrawItemTest : public PaintFrameTest {
protected:
    static constexpr COLORREF kGround = RGB(40, 80, 120);
    // Counts the pixels of the rectangle that differ from the sheet cell starting at (sx, sy)
    // blended over the ground. A negative sx means that no cell is expected and the ground must
    // show unchanged.
    int Mismatches(const skintest::PixelCanvas& canvas, RECT rect, int sx, int sy) {
        int wrong = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                const COLORREF expected =
                    sx < 0 ? kGround : Over(kGround, SheetPixel(sx + x - rect.left, sy + y - rect.top));
                if (skintest::ColourDistance(canvas.At(x, y), expected) > kTolerance) ++wrong;
            }
        return wrong;
    }
    void Draw(const SkinItem& item, skintest::PixelCanvas& canvas) {
        // The graphics object lives only for this one drawing. GDI+ may hold back output until the
        // object is flushed or deleted, so it has to be gone before a test reads the canvas.
        const OwnedGraphics graphics = GraphicsFromDC(canvas.dc());
        DrawItem(item, canvas.dc(), graphics.get(), platform::DpiScale());
    }
};

SkinItem MakeItem(ItemType type, CaptionKind kind, RECT rect, const std::string& text = "", HICON icon = nullptr) {
    // AddItem works on a record, so a temporary one without a window is filled and its only item
    // moved out before the record is destroyed. The rectangle is turned into position and size on
    // the way in.
    WindowRecord record(nullptr);
    AddItem(record, type, kind, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, text, icon);
    return std::move(record.items.front());
}

}  // namespace

TEST_F(DrawItemTest, CaptionButtonsByKindAndState) {
    // The three looks are rows of the sheet: 145 normal, 165 hover, 185 pressed. The wide close
    // button has column 162, and kinds 2 to 7 step down by 27 from there: 135, 108, 81, 54, 27, 0.
    // So kind 4 hovered would be cell (81, 165).
    struct Case {
        int kind, width;
        bool hover, pressed;
        int sheetX, sheetY;
    } cases[] = {
        {1, 40, false, false, 162, 145}, {1, 40, true, false, 162, 165}, {1, 40, false, true, 162, 185},
        {1, 40, true, true, 162, 185},  // pressed wins over hover
        {2, 27, false, false, 135, 145}, {3, 27, true, false, 108, 165}, {4, 27, false, false, 81, 145},
        {5, 27, false, true, 54, 185},   {6, 27, false, false, 27, 145}, {7, 27, true, false, 0, 165},
        {9, 27, false, false, 0, 145},  // an unknown kind shows the first column
    };
    for (const Case& c : cases) {
        skintest::PixelCanvas canvas(60, 30, kGround);
        // The cast lets the table pass kind 9, which has no cell of its own.
        SkinItem item = MakeItem(CaptionButtonItem, static_cast<CaptionKind>(c.kind), RECT{5, 3, 5 + c.width, 22});
        item.hover = c.hover;
        item.pressed = c.pressed;
        Draw(item, canvas);
        EXPECT_EQ(Mismatches(canvas, item.rect, c.sheetX, c.sheetY), 0) << "kind " << c.kind;
        EXPECT_EQ(canvas.At(4, 10), kGround);  // nothing outside the button
        EXPECT_EQ(canvas.At(5 + c.width, 10), kGround);
    }
}

TEST_F(DrawItemTest, ToolbarItemBackgroundsAndIcon) {
    const platform::UniqueIcon icon = SolidIcon(32, RGB(255, 0, 0));
    // Pressed and selected share the background at sheet column 120, hover has the one at 60, and
    // selected wins over hover. An item with none of the three gets no background at all.
    struct Case {
        bool hover, pressed, selected;
        int sheetX;  // -1: no background
    } cases[] = {
        {false, false, false, -1}, {true, false, false, 60}, {false, true, false, 120},
        {false, false, true, 120}, {true, false, true, 120},
    };
    for (const Case& c : cases) {
        skintest::PixelCanvas canvas(80, 70, kGround);
        SkinItem item = MakeItem(ToolbarItem, NoCaption, RECT{10, 5, 70, 57}, "", icon.get());
        item.hover = c.hover;
        item.pressed = c.pressed;
        item.selected = c.selected;
        Draw(item, canvas);
        // The 32 x 32 icon sits centred at the top: (10 + 14, 5 + 2).
        EXPECT_EQ(canvas.At(24, 7), RGB(255, 0, 0));
        // The last pixel of the icon: 24 + 31 = 55 across and 7 + 31 = 38 down. Together with the
        // pixels just outside it pins both size and position.
        EXPECT_EQ(canvas.At(55, 38), RGB(255, 0, 0));
        EXPECT_NE(canvas.At(23, 7), RGB(255, 0, 0));
        EXPECT_NE(canvas.At(56, 39), RGB(255, 0, 0));
        // Below the icon only the background (there is no text).
        EXPECT_EQ(Mismatches(canvas, RECT{10, 40, 70, 57}, c.sheetX, 90 + 35), 0) << c.sheetX;
        EXPECT_EQ(Mismatches(canvas, RECT{10, 5, 24, 40}, c.sheetX, 90), 0) << c.sheetX;
    }
}

TEST_F(DrawItemTest, ToolbarTextGoesOnTheBottomLineCentred) {
    skintest::PixelCanvas canvas(80, 70, kGround);
    const SkinItem item = MakeItem(ToolbarItem, NoCaption, RECT{10, 5, 70, 57}, "PPS");
    Draw(item, canvas);
    // The bounds start inside out, so the first inked pixel sets all four. If nothing was drawn,
    // right stays at -1 and the assertion after the loop stops the test.
    int left = 80, right = -1, top = 70, bottom = -1;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 80; ++x)
            if (canvas.At(x, y) != kGround) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    // The text line is the item's lowest 16 rows, 41 to 56, and the halo may reach one row above
    // it.
    EXPECT_GE(top, 5 + 52 - 16 - 1);
    EXPECT_LE(bottom, 5 + 52);
    EXPECT_NEAR((left + right) / 2.0, 40, 1.5);  // the item's centre
}

TEST_F(DrawItemTest, AToolbarLabelShowsWholeOnOneLineCentredOnItsItem) {
    // Labels narrower than, about as wide as and wider than a 60-px item: each shows all the ink
    // of the same text written alone, on the item's bottom line and centred on the item.
    struct Ink {
        // Without ink the bounds stay inside out and width() is negative, which the assertion on
        // the reference drawing catches.
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
        int width() const { return right - left + 1; }
        int height() const { return bottom - top + 1; }
    };
    auto inkOf = [](const skintest::PixelCanvas& canvas) {
        Ink ink;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.At(x, y) != kGround)
                    ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x),
                    ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        return ink;
    };
    for (const char* label : {"PPS", "Lumora首页", "首页目录", "Lumora影视首页目录"}) {
        SCOPED_TRACE(label);
        skintest::PixelCanvas alone(240, 70, kGround);
        {
            const OwnedGraphics graphics = GraphicsFromDC(alone.dc());
            // Drawn with a zero box and no format, so nothing wraps or cuts the label. Its ink is
            // the measure for the label in the item.
            DrawHaloText(graphics.get(), label, engine->resources.ItemFont.get(), 20, 20, 0, 0, nullptr);
        }
        const Ink whole = inkOf(alone);
        ASSERT_GT(whole.width(), 0);

        skintest::PixelCanvas canvas(240, 70, kGround);
        Draw(MakeItem(ToolbarItem, NoCaption, RECT{90, 5, 150, 57}, label), canvas);
        const Ink drawn = inkOf(canvas);
        // Equal ink width and height together exclude the ways to lose text: a cut label would be
        // narrower and a wrapped one taller. The item is 60 wide, so a longer label has to run out
        // evenly on both sides of the centre, 120.
        EXPECT_EQ(drawn.width(), whole.width());
        EXPECT_EQ(drawn.height(), whole.height());  // one line, not cut
        EXPECT_GE(drawn.top, 5 + 52 - 16 - 1);
        EXPECT_LE(drawn.bottom, 5 + 52);
        EXPECT_NEAR((drawn.left + drawn.right) / 2.0, 120, 1.5);
    }
}

TEST_F(DrawItemTest, StatusTextStartsAtTheItemsLeftAndEmptyTextDrawsNothing) {
    skintest::PixelCanvas canvas(200, 40, kGround);
    Draw(MakeItem(StatusTextItem, NoCaption, RECT{20, 5, 180, 31}, ""), canvas);
    Draw(MakeItem(ToolbarItem, NoCaption, RECT{100, 0, 160, 40}, ""), canvas);  // no icon, no text
    // Fatal on purpose within the loop: one stray drawing would otherwise report a failure for
    // each pixel it touched, out of 8000.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(canvas.At(x, y), kGround) << x << "," << y;

    Draw(MakeItem(StatusTextItem, NoCaption, RECT{20, 5, 180, 31}, "Lumora"), canvas);
    int left = 200, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (canvas.At(x, y) != kGround) left = std::min(left, x), top = std::min(top, y), bottom = std::max(bottom, y);
    // The item starts at 20 and the halo may reach one pixel further left; the upper bound allows
    // for the glyph's own bearing. Vertically the item runs from 5 to 31, so its middle is 18.
    EXPECT_GE(left, 19);
    EXPECT_LE(left, 22);
    EXPECT_NEAR((top + bottom) / 2.0, 18, 2);  // centred on the line
}

TEST_F(DrawItemTest, HaloTextIsSixSideShiftedHalosAndTheTextOnTop) {
    // Single passes measured on their own give each pixel's coverage; the seven passes, blended
    // in their order, must then predict every pixel of the real drawing.
    constexpr int kWidth = 48, kHeight = 32, kX = 16, kY = 8;
    // The channels serve as separate gauges. Red is high, so the black halo has a long way to pull
    // it down; blue is low, so the white text has 215 steps to push it up.
    constexpr COLORREF kFlat = RGB(200, 160, 40);
    const std::string glyph = "十";
    GpFont* font = engine->resources.CaptionFont.get();
    auto single = [&](GpSolidFill* brush) {
        auto canvas = std::make_unique<skintest::PixelCanvas>(kWidth, kHeight, kFlat);
        const OwnedGraphics graphics = GraphicsFromDC(canvas->dc());
        const std::wstring wide = L"\x5341";
        // A layout rectangle of zero size makes GDI+ start at the point without wrapping or
        // clipping, as DrawHaloText is asked to do below with its zero width and height.
        const Gdiplus::RectF at(kX, kY, 0, 0);
        gdip::GdipDrawString(graphics.get(), wide.c_str(), -1, font, &at, nullptr, brush);
        return canvas;
    };
    const auto halo = single(engine->resources.HaloBrush.get());
    const auto text = single(engine->resources.TextBrush.get());
    skintest::PixelCanvas drawn(kWidth, kHeight, kFlat);
    {
        const OwnedGraphics graphics = GraphicsFromDC(drawn.dc());
        DrawHaloText(graphics.get(), glyph, font, kX, kY, 0, 0, nullptr);
    }
    // Coverage of one channel: how far a pass moved it from the flat colour towards its own.
    auto haloCover = [&](int x, int y) {
        // Shifted lookups reach one pixel past the canvas edge. Nothing was drawn there, so the
        // coverage is zero.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0.0;
        return 1.0 - GetRValue(halo->At(x, y)) / double(GetRValue(kFlat));
    };
    auto textCover = [&](int x, int y) {
        return (GetBValue(text->At(x, y)) - GetBValue(kFlat)) / double(255 - GetBValue(kFlat));
    };
    auto predict = [&](std::vector<POINT> offsets, int x, int y) {
        double r = GetRValue(kFlat), g = GetGValue(kFlat), b = GetBValue(kFlat);
        for (const POINT& d : offsets) {
            // A pass shifted by d puts on (x, y) what the unshifted pass had at (x - d.x, y -
            // d.y). Black with coverage c leaves 1 - c of each channel, so two passes of 0.5 take
            // red from 200 to 50. The order of the halo passes does not matter to the product, but
            // the text has to be blended last.
            const double keep = 1.0 - haloCover(x - d.x, y - d.y);
            r *= keep, g *= keep, b *= keep;
        }
        const double c = textCover(x, y);
        return RGB(int(r + (255 - r) * c + 0.5), int(g + (255 - g) * c + 0.5), int(b + (255 - b) * c + 0.5));
    };
    // Left and right, each at three heights. Straight up and straight down are not among them, and
    // the second list adds just those two to serve as the counterexample.
    const std::vector<POINT> sixSides = {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}};
    std::vector<POINT> eight = sixSides;
    eight.push_back({0, -1});
    eight.push_back({0, 1});
    int wrong = 0, wrongWithEight = 0, inked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF actual = drawn.At(x, y);
            if (actual != kFlat) ++inked;
            if (skintest::ColourDistance(actual, predict(sixSides, x, y)) > 4) ++wrong;
            if (skintest::ColourDistance(actual, predict(eight, x, y)) > 4) ++wrongWithEight;
        }
    // Keeps the comparison from passing on an empty drawing, which would agree with a prediction
    // without any coverage.
    EXPECT_GT(inked, 30);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(wrongWithEight, 4);  // the test tells the two apart
}

TEST_F(DrawItemTest, HaloTextInABoxStaysInTheBox) {
    // Too long for one line of a 60 x 16 box: wrapped lines must not show outside it (the halo
    // passes, shifted by one pixel, may reach one pixel beyond).
    struct Case {
        // The second case is the control: with a zero box the same text is not bounded and must
        // leave ink outside. This shows that the text is long enough for the first case to mean
        // something.
        int width, height;
        bool clipped;
    } cases[] = {{60, 16, true}, {0, 0, false}};
    for (const Case& c : cases) {
        skintest::PixelCanvas canvas(200, 80, kGround);
        {
            const OwnedGraphics graphics = GraphicsFromDC(canvas.dc());
            DrawHaloText(graphics.get(), "Lumora首页 Lumora首页", engine->resources.ItemFont.get(), 20, 30,
                         c.width, c.height, engine->resources.CenterFormat.get());
        }
        int outside = 0, inside = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 200; ++x) {
                if (canvas.At(x, y) == kGround) continue;
                // The box covers columns 20 to 79 and rows 30 to 45. One pixel is added on each
                // side for the halo, giving 19 to 80 and 29 to 46.
                const bool inBox = x >= 19 && x <= 20 + 60 && y >= 29 && y <= 30 + 16;
                ++(inBox ? inside : outside);
            }
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside == 0, c.clipped) << outside;
    }
}

TEST_F(PaintFrameTest, RedrawItemRepaintsOneCellFromTheBackSurface) {
    HWND window = Frame(skintest::FrameSetup().Shown());
    // Settles all pending painting, so that an update region found after RedrawItem could only be
    // its own doing.
    UpdateWindow(window);
    const HDC cache = Cache(window);
    const RECT close = Item(window, 1).rect;
    SetPixel(cache, 400, 300, RGB(1, 2, 3));  // elsewhere: must stay
    Item(window, 1).hover = 1;
    RedrawItem(*LookupWindowRecord(window), 1);
    EXPECT_EQ(skintest::CellMismatches(cache, Back(window), close, 162, 165), 0);
    EXPECT_EQ(GetPixel(cache, 400, 300), RGB(1, 2, 3));
    RECT dirty{};
    EXPECT_FALSE(GetUpdateRect(window, &dirty, FALSE));  // straight onto the window, no invalidation
    const HDC screen = GetDC(window);
    for (int x = close.left; x < close.right; x += 3)
        EXPECT_EQ(GetPixel(screen, x, 10), GetPixel(cache, x, 10)) << x;
    ReleaseDC(window, screen);

    Item(window, 1).hover = 0;  // back to normal: the hover look leaves no trace
    RedrawItem(*LookupWindowRecord(window), 1);
    // The cell is translucent, so drawing it over the previous look would let the hover shine
    // through. The match shows that the background was first taken afresh from the back surface.
    EXPECT_EQ(skintest::CellMismatches(cache, Back(window), close, 162, 145), 0);
}

TEST_F(PaintFrameTest, RedrawingItemsWhoseLabelsRunOverTheirNeighboursLeavesTheComposedPicture) {
    // Three items whose labels run into each other: whichever item changes its look, its band
    // must come out as a composition of the frame in that state draws it, beside the item too.
    HWND window = Frame(skintest::FrameSetup().Shown());
    const platform::UniqueIcon icon = SolidIcon(32, RGB(0, 160, 0));
    const int first = skintest::AddTestToolbarItem(window, "Lumora影视首页目录", icon.get());
    skintest::AddTestToolbarItem(window, "Lumora影视首页目录", icon.get());
    skintest::AddTestToolbarItem(window, "Lumora影视首页目录", icon.get());
    UpdateWindow(window);
    constexpr RECT kBand{0, 20, 260, 90};
    const int width = kBand.right - kBand.left, height = kBand.bottom - kBand.top;
    // Copies the band into a canvas of its own. The copy has to survive the forced composition
    // that follows in each step and overwrites the cache it was taken from.
    auto bandOf = [&](HDC dc) {
        auto band = std::make_unique<skintest::PixelCanvas>(width, height, kBlack);
        BitBlt(band->dc(), 0, 0, width, height, dc, kBand.left, kBand.top, SRCCOPY);
        return band;
    };
    auto wrongPixels = [&](const skintest::PixelCanvas& a, const skintest::PixelCanvas& b) {
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (a.At(x, y) != b.At(x, y)) ++wrong;
        return wrong;
    };
    struct Step {
        int item;
        // A pointer to the member lets one table switch either hover or pressed. The steps build
        // on each other: the last one sets item 2 to hover while item 3 still has it, so two
        // neighbours with a changed look overlap.
        int32_t SkinItem::*flag;
        int32_t value;
    } steps[] = {{1, &SkinItem::hover, 1}, {1, &SkinItem::hover, 0}, {2, &SkinItem::pressed, 1},
                 {2, &SkinItem::pressed, 0}, {3, &SkinItem::hover, 1}, {2, &SkinItem::hover, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "item " << step.item << " to " << step.value);
        const int position = first + step.item - 1;
        Item(window, position).*step.flag = step.value;
        RedrawItem(*LookupWindowRecord(window), position);
        const auto drawn = bandOf(Cache(window));
        const HDC screen = GetDC(window);
        EXPECT_EQ(wrongPixels(*bandOf(screen), *drawn), 0);  // and put on the window as drawn
        ReleaseDC(window, screen);
        // Composes the whole frame with the item states just set, which gives the reference for
        // the partial redraw. It also means that the next step starts from a complete picture
        // rather than from earlier partial ones.
        PaintFrame(window, 1);
        EXPECT_EQ(wrongPixels(*bandOf(Cache(window)), *drawn), 0);
    }
}

TEST_F(PaintFrameTest, RedrawItemIgnoresHiddenAndUnknownItems) {
    HWND window = Frame();
    const HDC cache = Cache(window);
    // Restore and maximize have the same rectangle, so drawing the hidden one by mistake would
    // land on the visible button and be noticed there.
    const RECT slot = Item(window, 3).rect;  // restore: hidden while not maximized
    const COLORREF before = GetPixel(cache, slot.left + 13, 10);
    Item(window, 3).hover = 1;
    RedrawItem(*LookupWindowRecord(window), 3);
    // Positions on either side of the valid range: below the first item, and far above the last.
    RedrawItem(*LookupWindowRecord(window), 0);
    RedrawItem(*LookupWindowRecord(window), 99);
    EXPECT_EQ(GetPixel(cache, slot.left + 13, 10), before);
    EXPECT_EQ(skintest::CellMismatches(cache, Back(window), slot, 108, 145), 0);  // still maximize
}

TEST_F(PaintFrameTest, PaintAndEraseCopyFromTheCache) {
    HWND window = Frame(skintest::FrameSetup().Shown());
    UpdateWindow(window);
    skintest::PixelCanvas erased(800, 600, RGB(0, 0, 0));
    EraseFromCache(window, erased.dc());
    const HDC cache = Cache(window);
    // One point for each part: outer corners, gloss, close button, panel and size grip, so that a
    // copy that is shifted or too small cannot agree by chance.
    for (POINT p : {POINT{0, 0}, POINT{400, 30}, POINT{775, 10}, POINT{400, 300}, POINT{799, 599}, POINT{791, 593}})
        EXPECT_EQ(erased.At(p.x, p.y), GetPixel(cache, p.x, p.y)) << p.x << "," << p.y;

    // A part of the window repainted by WM_PAINT shows the cache again.
    const HDC screen = GetDC(window);
    const RECT spoiled{300, 250, 500, 350};
    // Painted straight onto the window, leaving the cache as it was. What returns to this
    // rectangle must therefore have been copied from the cache.
    FillRect(screen, &spoiled, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixel(cache, 10, 300, RGB(9, 9, 9));  // outside the update rectangle: not copied
    // FALSE asks for no background erase, so it is WM_PAINT alone that has to bring the picture
    // back.
    InvalidateRect(window, &spoiled, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(GetPixel(screen, 400, 300), face);
    EXPECT_EQ(GetPixel(screen, 300, 250), face);
    EXPECT_NE(GetPixel(screen, 10, 300), RGB(9, 9, 9));
    ReleaseDC(window, screen);
}

TEST_F(PaintFrameTest, SideBordersAreRepaintedBesideThePanelOnly) {
    HWND window = Frame(skintest::FrameSetup().Shown());
    UpdateWindow(window);
    // The window DC counts from the window's own top-left corner, the same origin as the cache, so
    // one pair of coordinates serves for both.
    const HDC screen = GetWindowDC(window);
    const RECT whole{0, 0, 800, 600};
    FillRect(screen, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RepaintSideBorders(window);
    const HDC cache = Cache(window);
    // The points sit on the limits of what is repainted: columns 0 to 2 and 797 to 799, rows 80 to
    // 573. The next list takes their neighbours just beyond, such as column 3 and row 574, which
    // must stay black.
    for (POINT p : {POINT{0, 80}, POINT{2, 300}, POINT{1, 573}, POINT{797, 80}, POINT{799, 573}})
        EXPECT_EQ(GetPixel(screen, p.x, p.y), GetPixel(cache, p.x, p.y)) << p.x << "," << p.y;
    for (POINT p : {POINT{3, 300}, POINT{796, 300}, POINT{1, 79}, POINT{1, 574}, POINT{400, 300}})
        EXPECT_EQ(GetPixel(screen, p.x, p.y), kBlack) << p.x << "," << p.y;
    ReleaseDC(window, screen);
}

TEST_F(PaintFrameTest, RepaintAllRecomposesEveryFrameAndInvalidatesIt) {
    const HWND frames[] = {Frame(skintest::FrameSetup().Shown()),
                           Frame(skintest::FrameSetup().Shown().At(100, 100).Sized(400, 300))};
    for (HWND window : frames) {
        UpdateWindow(window);
        // The point (200, 200) lies within the panel of both sizes, so one marker position serves
        // for the 800 x 600 and the 400 x 300 frame.
        SetPixel(Cache(window), 200, 200, RGB(1, 2, 3));
    }
    SkinObject()->RepaintAll();
    for (HWND window : frames) {
        EXPECT_EQ(GetPixel(Cache(window), 200, 200), face);
        RECT dirty{};
        EXPECT_TRUE(GetUpdateRect(window, &dirty, FALSE));
    }
}

TEST_F(PaintFrameTest, EnableResizeSetsTheMinimumAndBringsTheGrip) {
    HWND plain = skintest::CreateTestWindow(skintest::FrameSetup());
    windows.push_back(plain);
    // A window that was not attached is refused as a whole: the call returns false, stores no
    // property and leaves the window style alone.
    for (HWND notAttached : {plain, GetDesktopWindow(), HWND{}}) {
        EXPECT_FALSE(SkinObject()->EnableResize(notAttached, 300, 200));
        EXPECT_EQ(GetWindowValue(notAttached, Velkin_bSizeBox), 0);
        EXPECT_EQ(GetWindowValue(notAttached, Velkin_MinWidth), 0);
    }
    EXPECT_FALSE(GetWindowLongA(plain, GWL_STYLE) & WS_THICKFRAME);

    // Each dimension left out falls back on its own default, 150 for the width and 100 for the
    // height, independently of the other.
    const struct {
        std::optional<int> minWidth, minHeight;
        int expectedWidth, expectedHeight;
    } cases[] = {{300, {}, 300, 100}, {{}, 250, 150, 250}, {{}, {}, 150, 100}, {640, 480, 640, 480}};
    for (const auto& c : cases) {
        HWND window = Frame(skintest::FrameSetup().NotResizable());
        ASSERT_EQ(GetWindowValue(window, Velkin_bSizeBox), 0);
        // EnableResize leaves the window's size as it is, so an unforced paint would keep this
        // marker. That it disappears shows a forced composition.
        SetPixel(Cache(window), 400, 300, RGB(1, 2, 3));
        ASSERT_TRUE(SkinObject()->EnableResize(window, c.minWidth, c.minHeight));
        EXPECT_EQ(GetWindowValue(window, Velkin_bSizeBox), 1);
        EXPECT_EQ(GetWindowValue(window, Velkin_MinWidth), c.expectedWidth);
        EXPECT_EQ(GetWindowValue(window, Velkin_MinHeight), c.expectedHeight);
        EXPECT_TRUE(GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME);
        // Composed again at once: the grip appears and the status text makes room for it.
        EXPECT_EQ(GetPixel(Cache(window), 400, 300), face);
        EXPECT_EQ(Item(window, 7).width, 780);
        EXPECT_COLOUR_NEAR(GetPixel(Cache(window), 791, 593),
                           Over(Over(kTheme, SheetPixel(190, 22)), SheetPixel(185, 33)), kTolerance);
        DestroyWindow(window);
    }
}

TEST_F(PaintFrameTest, DestroyingAFrameReleasesItsSurfaces) {
    HWND window = Frame();
    // The handles are copied beforehand because they are stored on the window and cannot be asked
    // for once it is gone. GetObjectType then gives 0 for a DC that no longer exists.
    const FrameSurfaces surfaces = GetFrameSurfaces(window);
    ASSERT_EQ(GetObjectType(surfaces.cache), static_cast<DWORD>(OBJ_MEMDC));
    DestroyWindow(window);
    EXPECT_EQ(GetObjectType(surfaces.cache), 0u);
    EXPECT_EQ(GetObjectType(surfaces.back), 0u);

    HWND kept = Frame();
    const HDC cache = Cache(kept);
    ReleaseFrameSurfaces(kept);
    EXPECT_EQ(GetObjectType(cache), 0u);
    // The stored handles must be cleared along with the objects. A value left behind would make
    // the second release and the next paint work with deleted objects.
    for (const char* name : {VelkinCacheDC, VelkinBackDC, VelkinCacheBitmap, VelkinBackBitmap,
                             VelkinCacheOldBitmap, VelkinBackOldBitmap})
        EXPECT_EQ(GetWindowValue(kept, name), 0) << name;
    ReleaseFrameSurfaces(kept);  // twice: nothing left to release
    PaintFrame(kept, 1);         // and they can be made again
    EXPECT_NE(Cache(kept), nullptr);
}

TEST_F(PaintFrameTest, OpeningAndClosingFramesLeavesNoGdiObjects) {
    const platform::UniqueIcon icon = SolidIcon(32, RGB(0, 255, 0));
    // One life of a frame with each step that makes or replaces GDI objects: attach, forced
    // composition, surfaces of a new size, a single item's redraw and the side borders, ended by
    // the destruction.
    auto cycle = [&] {
        HWND window = Frame(skintest::FrameSetup().Shown().WithCaption("Lumora影视"));
        skintest::AddTestToolbarItem(window, "PPS", icon.get());
        PaintFrame(window, 1);
        SetWindowPos(window, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
        PaintFrame(window, 0);
        UpdateWindow(window);
        // The seven built-in items take positions 1 to 7, so the toolbar item just added is number
        // 8.
        Item(window, 8).hover = 1;
        RedrawItem(*LookupWindowRecord(window), 8);
        RepaintSideBorders(window);
        DestroyWindow(window);
    };
    cycle();  // first use of fonts and window classes
    cycle();
    // Counted only after the warm-up, since objects created once and kept for the process would
    // otherwise look like a leak. After that, one object lost per cycle would show as a difference
    // of three.
    const size_t before = skintest::GdiObjectCount();
    for (int i = 0; i < 3; ++i) cycle();
    EXPECT_EQ(skintest::GdiObjectCount(), before);
}
