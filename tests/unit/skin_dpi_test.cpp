// The skin at the display's scale: a test frame made aware as the programs' manifests make them
// comes up laid out, lettered and hit-tested at the screen's DPI (run at 96, and at 144 and 192
// in the prefixes of tests/fixtures/dpi-prefix), and a WM_DPICHANGED recomposes it at the new
// scale in the rectangle the system suggests, its caption buttons drawn from the sheet made for
// that scale, and its push buttons from the control bitmap drawn for it. Screen readers get the
// places as painted.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include "platform/com_ref.h"
#include "skin/assets/embedded_images.h"
#include "skin/children/button_paint.h"
#include "skin/engine.h"
#include "skin/paint/frame_metrics.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/paint/sheet_art.h"
#include "skin/toolkit/bitmap_from_bmp.h"
#include "skin/toolkit/image.h"
#include "skin/state/frame_scale.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "tests/support/accessible_reads.h"
#include "tests/support/dpi_awareness.h"
#include "tests/unit/skin_frame_fixture.h"
#include "tests/unit/skin_pixels.h"

using namespace skin;
using platform::ComRef;
using platform::DpiScale;
using skintest::FrameSetup;

namespace {

// Item positions in a test frame's record: close, maximise, restore, minimise, main menu, help,
// status, then the toolbar items.
constexpr int kClose = 1, kMaximize = 2, kMinimize = 4, kMainMenu = 5, kHelp = 6, kStatus = 7;
constexpr int kFirstToolbar = 8;
constexpr int kFrameX = 40, kFrameY = 30;
// Accessible ids: the two channels, then help, main menu, minimise, maximise, close.
constexpr LONG kHelpId = 3, kCloseId = 7;

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

RECT Place(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

class SkinDpiTest : public skintest::FrameFixture {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(testsupport::BecomePerMonitorAware()); }

    // A frame of `width` x `height` device pixels with two channels and the status text.
    HWND ChannelFrame(int width, int height) {
        const HWND frame = Frame(FrameSetup().At(kFrameX, kFrameY).Sized(width, height).Shown());
        skintest::AddTestToolbarItem(frame, "奇艺高清", nullptr);
        skintest::AddTestToolbarItem(frame, "PPS", nullptr);
        SkinObject()->SetStatusText(frame, "Lumora影视：为你提供方便");
        return frame;
    }

    // Everything a frame lays out follows `s`: the bands, the caption buttons from the right
    // edge, the toolbar cells, the status item, the least size and the label font.
    static void ExpectLaidOutAt(HWND frame, const DpiScale& s) {
        SCOPED_TRACE(testing::Message() << "at " << s.dpi() << " DPI");
        EXPECT_EQ(FrameScale(frame), s);
        const FrameMetrics metrics = ReadFrameMetrics(frame);
        EXPECT_EQ(metrics.bannerHeight, s(80));
        EXPECT_EQ(metrics.statusHeight, s(26));
        const int W = metrics.width, H = metrics.height;
        const int top = s(1), high = s(19);
        const RECT close = Place(W - s(45), top, s(40), high);
        EXPECT_TRUE(SameRect(Item(frame, kClose).rect, close));
        EXPECT_TRUE(SameRect(Item(frame, kMaximize).rect, Place(W - s(45) - s(27), top, s(27), high)));
        EXPECT_TRUE(SameRect(Item(frame, kMinimize).rect, Place(W - s(45) - 2 * s(27), top, s(27), high)));
        EXPECT_TRUE(SameRect(Item(frame, kHelp).rect, Place(W - s(45) - 4 * s(27), top, s(27), high)));
        EXPECT_TRUE(SameRect(Item(frame, kFirstToolbar).rect, Place(s(5), s(27), s(60), s(52))));
        EXPECT_TRUE(SameRect(Item(frame, kFirstToolbar + 1).rect, Place(s(67), s(27), s(60), s(52))));
        EXPECT_TRUE(SameRect(Item(frame, kStatus).rect, Place(s(5), H - s(26) - s(3), W - s(20), s(26))));
        MINMAXINFO limits{};
        SendMessageA(frame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_EQ(limits.ptMinTrackSize.x, s(150));
        EXPECT_EQ(limits.ptMinTrackSize.y, s(100));
        float size = 0;
        Gdiplus::Unit unit = Gdiplus::UnitWorld;
        GpFont* font = ItemFontAt(Engine()->resources, s);
        ASSERT_NE(font, nullptr);
        gdip::GdipGetFontSize(font, &size);
        gdip::GdipGetFontUnit(font, &unit);
        EXPECT_EQ(size, static_cast<float>(s(12)));  // 12 px: 18 at 150 %, 24 at 200 %
        EXPECT_EQ(unit, Gdiplus::UnitPixel);
    }

    // The sizing edge is s(3) deep: its last pixel sizes, the next is the form's.
    static void ExpectEdgeAt(HWND frame, const DpiScale& s) {
        RECT on{};
        GetWindowRect(frame, &on);
        const int middle = (on.top + on.bottom) / 2;
        EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(on.left + s(3), middle)), HTLEFT);
        EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(on.left + s(3) + 1, middle)),
                  skintest::kPreviousHitCode);
    }

    // The close button is the sheet's close cell for the scale, pixel for pixel over the
    // background: drawn for the scale, not a 100 % cell stretched.
    static void ExpectCaptionArtOf(HWND frame, const DpiScale& s) {
        const int sheetDpi = ArtDpiFor(s);
        EXPECT_EQ(sheetDpi, s.dpi()) << "a sheet is drawn for each scale tested";
        const LoadedImage sheet = ImageFromBytes(SpriteSheetPngAt(sheetDpi));
        ASSERT_TRUE(sheet.image);
        auto* bitmap = reinterpret_cast<Gdiplus::GpBitmap*>(sheet.image.get());
        const DpiScale art(sheetDpi);
        const FrameSurfaces surfaces = GetFrameSurfaces(frame);
        const RECT cell = Item(frame, kClose).rect;
        int wrong = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x) {
                Gdiplus::ARGB argb = 0;
                gdip::GdipBitmapGetPixel(bitmap, art(162) + x - cell.left, art(145) + y - cell.top, &argb);
                const skintest::Rgba piece{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF),
                                           int(argb >> 24)};
                const COLORREF expected = skintest::Over(GetPixel(surfaces.back, x, y), piece);
                if (skintest::ColourDistance(GetPixel(surfaces.cache, x, y), expected) > 3) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "of " << (cell.right - cell.left) * (cell.bottom - cell.top) << " pixels";
    }

    // A push button on the frame keeps its face's corners as the control bitmap drawn for the
    // scale has them, pixel for pixel.
    void ExpectButtonFacesOf(HWND frame, const DpiScale& s) {
        const HWND button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, s(20), s(100),
                                            s(75), s(23), frame, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(button);
        SkinObject()->EnableChildSkinning();
        skintest::PixelCanvas canvas(s(75), s(23), RGB(0, 0, 0));
        DrawSkinnedButton(button, canvas.dc());
        const DpiScale art(ArtDpiFor(s));
        const platform::UniqueBitmap faces = BitmapFromBmpBytes(ControlBitmapBmpAt(art.dpi()));
        ASSERT_TRUE(faces);
        const platform::UniqueDC facesDC(CreateCompatibleDC(canvas.dc()));
        const HGDIOBJ before = SelectObject(facesDC.get(), faces.get());
        const int border = art(5), width = art(40), height = art(23);
        int wrong = 0;
        for (int y = 0; y < border; ++y)
            for (int x = 0; x < border; ++x) {
                wrong += canvas.At(x, y) != GetPixel(facesDC.get(), x, y);  // top left
                wrong += canvas.At(s(75) - border + x, s(23) - border + y) !=
                         GetPixel(facesDC.get(), width - border + x, height - border + y);  // bottom right
            }
        SelectObject(facesDC.get(), before);
        EXPECT_EQ(wrong, 0) << "of " << 2 * border * border << " corner pixels";
        DestroyWindow(button);
    }

    // The colour the composed frame has at (x, y).
    static COLORREF Composed(HWND frame, int x, int y) { return GetPixel(GetFrameSurfaces(frame).cache, x, y); }
};

TEST_F(SkinDpiTest, TheDisplayRunsAtTheDpiTheTestWasStartedFor) {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(dpi, testsupport::ExpectedDisplayDpi());
}

TEST_F(SkinDpiTest, AFrameComesUpLaidOutAtItsWindowsDpi) {
    const DpiScale s(testsupport::ExpectedDisplayDpi());
    const HWND frame = ChannelFrame(s(800), s(600));
    ExpectLaidOutAt(frame, s);
    ExpectEdgeAt(frame, s);
    ExpectCaptionArtOf(frame, s);
    ExpectButtonFacesOf(frame, s);
}

// From whatever scale the frame came up at to 150 %, and from there to 200 %, each time into a
// rectangle of another size and place.
TEST_F(SkinDpiTest, WmDpiChangedTakesTheSuggestedRectangleAndRecomposesAtTheNewScale) {
    const DpiScale start(testsupport::ExpectedDisplayDpi());
    const HWND frame = ChannelFrame(start(700), start(500));
    const DpiScale steps[] = {DpiScale(144), DpiScale(192)};
    for (const DpiScale& s : steps) {
        RECT suggested = Place(60, 50, s(700), s(500));
        SendMessageA(frame, WM_DPICHANGED, MAKEWPARAM(s.dpi(), s.dpi()), reinterpret_cast<LPARAM>(&suggested));
        RECT now{};
        GetWindowRect(frame, &now);
        EXPECT_TRUE(SameRect(now, suggested)) << testsupport::Show(now);
        ExpectLaidOutAt(frame, s);
        ExpectEdgeAt(frame, s);
        ExpectCaptionArtOf(frame, s);
        ExpectButtonFacesOf(frame, s);
        // Composed again: the panel's face begins one pixel below the banner of this scale, and
        // the status strip's art covers the rows above the bottom edge.
        const int middle = s(350);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        EXPECT_EQ(Composed(frame, middle, s(80) + 2), face);
        EXPECT_NE(Composed(frame, middle, s(80) - 2), face);
        EXPECT_NE(Composed(frame, middle, s(500) - s(26)), face);
        EXPECT_EQ(Composed(frame, middle, s(500) - s(26) - s(3) - 2), face);
    }
}

// A reader asks where things are and gets the painted places on the screen at the frame's scale.
TEST_F(SkinDpiTest, ReadersGetThePlacesAsPaintedAtTheScale) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    {
        const DpiScale start(testsupport::ExpectedDisplayDpi());
        const HWND frame = ChannelFrame(start(800), start(600));
        const DpiScale s(192);
        RECT suggested = Place(kFrameX, kFrameY, s(800), s(600));
        SendMessageA(frame, WM_DPICHANGED, MAKEWPARAM(s.dpi(), s.dpi()), reinterpret_cast<LPARAM>(&suggested));
        const LRESULT answer = SendMessageW(frame, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        IAccessible* found = nullptr;
        ASSERT_GT(answer, 0);
        ASSERT_TRUE(SUCCEEDED(ObjectFromLresult(answer, __uuidof(IAccessible), 0, reinterpret_cast<void**>(&found))));
        const ComRef<IAccessible> object(found);
        const struct {
            LONG id;
            RECT place;
        } cases[] = {
            {1, Place(s(5), s(27), s(60), s(52))},
            {2, Place(s(67), s(27), s(60), s(52))},
            {kHelpId, Place(s(800) - s(45) - 4 * s(27), s(1), s(27), s(19))},
            {kCloseId, Place(s(800) - s(45), s(1), s(40), s(19))},
        };
        for (const auto& c : cases) {
            RECT expected = c.place;
            OffsetRect(&expected, kFrameX, kFrameY);
            const RECT read = testsupport::Location(*object, c.id);
            EXPECT_TRUE(SameRect(read, expected)) << "child " << c.id << ": " << testsupport::Show(read)
                                                  << " against " << testsupport::Show(expected);
        }
    }
    OleUninitialize();
}

}  // namespace
