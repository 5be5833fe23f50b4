// What the frame painter keeps from one composition to the next (a memo of what each piece drew
// and a spare bitmap per surface): a frame composed with it must show exactly the pixels of a
// frame composed from nothing, whatever changed in between, and nothing it keeps may outlive the
// window or the engine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/assets/embedded_images.h"
#include "skin/engine.h"
#include "skin/paint/drawing_memo.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/paint/paint_frame.h"
#include "skin/paint/sprite_sheet.h"
#include "skin/paint/surface_painter.h"
#include "skin/paint/equal_lines.h"
#include "skin/state/lifecycle.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "skin/toolkit/icon_from_ico.h"
#include "skin/toolkit/image_part.h"
#include "skin/toolkit/wide_text.h"
#include "tests/support/test_frame.h"
#include "tests/unit/skin_pixels.h"
#include "tests/unit/skin_resource_counts.h"

using namespace skin;

namespace {

// Both surfaces of a composed frame, as far as its picture goes.
struct Picture {
    std::vector<COLORREF> cache, back;
};

std::vector<COLORREF> Read(HDC surface, int width, int height) {
    skintest::PixelCanvas canvas(width, height, RGB(0, 0, 0));
    BitBlt(canvas.dc(), 0, 0, width, height, surface, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
}

Picture PictureOf(HWND frame) {
    const int width = static_cast<int>(GetWindowValue(frame, Velkin_nWidth));
    const int height = static_cast<int>(GetWindowValue(frame, Velkin_nHeight));
    const FrameSurfaces surfaces = GetFrameSurfaces(frame);
    return Picture{Read(surfaces.cache, width, height), Read(surfaces.back, width, height)};
}

int Differences(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

void ExpectSamePicture(const Picture& actual, const Picture& expected) {
    EXPECT_EQ(Differences(actual.cache, expected.cache), 0) << "cache surface";
    EXPECT_EQ(Differences(actual.back, expected.back), 0) << "back surface";
}

class PaintCacheTest : public testing::Test {
protected:
    void SetUp() override {
        StartSkinEngine(StartPhase::Objects);
        StartSkinEngine(StartPhase::Resources);
        ASSERT_NE(Engine(), nullptr);
        icon_ = IconFromIcoBytes(DefaultItemIco(), 0);
    }
    void TearDown() override {
        for (HWND window : windows_)
            if (IsWindow(window)) DestroyWindow(window);
        StopSkinEngine();
    }

    // The main window's look: caption, twelve channel items (the first selected), status text.
    HWND MainLikeFrame(int width, int height) {
        HWND frame = skintest::CreateTestFrame(
            skintest::FrameSetup().Sized(width, height).Shown().WithCaption("Lumora影视"));
        EXPECT_NE(frame, nullptr);
        windows_.push_back(frame);
        for (int i = 0; i < 12; ++i)
            skintest::AddTestToolbarItem(frame, i % 3 ? "在线电视" : "PPS", icon_.get());
        SkinObject()->SetStatusText(frame, "Lumora影视：为你提供方便");
        return frame;
    }

    // The same frame at `frame`'s size after `change`, composed with nothing kept.
    Picture FreshPicture(HWND frame, const std::function<void(HWND)>& change) {
        const SIZE size{static_cast<LONG>(GetWindowValue(frame, Velkin_nWidth)),
                        static_cast<LONG>(GetWindowValue(frame, Velkin_nHeight))};
        HWND fresh = MainLikeFrame(size.cx, size.cy);
        change(fresh);
        ReleaseFrameSurfaces(fresh);
        PaintFrame(fresh, 1);
        Picture picture = PictureOf(fresh);
        DestroyWindow(fresh);
        return picture;
    }

    static void Resize(HWND frame, int width, int height) {
        SetWindowPos(frame, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // A status text of repeated words, at least `pixels` wide in the item font.
    static std::string LongerThan(int pixels) {
        std::string text;
        while (LineWidth(text) < pixels) text += "拖动中的状态 ";
        return text;
    }

    // How wide `text` is on one line in the item font, in whole pixels.
    static int LineWidth(const std::string& text) {
        if (text.empty()) return 0;
        const EngineResources& resources = Engine()->resources;
        skintest::PixelCanvas canvas(1, 1, RGB(0, 0, 0));
        const OwnedGraphics graphics = GraphicsFromDC(canvas.dc());
        const std::wstring wide = AnsiToWide(text);
        const Gdiplus::RectF unbounded(0, 0, 0, 0);
        Gdiplus::RectF extent;
        gdip::GdipMeasureString(graphics.get(), wide.c_str(), -1, resources.ItemFont.get(),
                                &unbounded, resources.LeftFormat.get(), &extent, nullptr, nullptr);
        return static_cast<int>(std::ceil(extent.X + extent.Width));
    }

    platform::UniqueIcon icon_;
    std::vector<HWND> windows_;
};

}  // namespace

TEST_F(PaintCacheTest, AFrameResizedBackAndForthShowsWhatAFreshOneShowsAtEachSize) {
    HWND frame = MainLikeFrame(800, 600);
    const struct {
        const char* what;
        int width, height;
    } steps[] = {
        {"one pixel wider and taller", 801, 601},
        {"wider only", 803, 601},
        {"taller only", 803, 604},
        {"back below the start", 799, 600},
        {"beyond the room a grown surface has", 900, 680},
        {"far smaller", 700, 500},
        {"a pixel more", 701, 501},
        {"the start again", 800, 600},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Resize(frame, step.width, step.height);  // its WM_SIZE composes
        ASSERT_EQ(GetWindowValue(frame, Velkin_nWidth), step.width);
        ASSERT_EQ(GetWindowValue(frame, Velkin_nHeight), step.height);
        ExpectSamePicture(PictureOf(frame), FreshPicture(frame, [](HWND) {}));
    }
}

TEST_F(PaintCacheTest, WhatChangedIsDrawnAgainAndTheRestStaysAsItWas) {
    HWND frame = MainLikeFrame(820, 610);
    const struct {
        const char* what;
        std::function<void(HWND)> change;
    } changes[] = {
        {"status text", [](HWND w) { SkinObject()->SetStatusText(w, "另一条状态"); }},
        {"caption", [](HWND w) { SetWindowTextA(w, "新的标题"); }},
        {"hovered toolbar item", [](HWND w) { LookupWindowRecord(w)->item(9)->hover = 1; }},
        {"pressed caption button", [](HWND w) { LookupWindowRecord(w)->item(1)->pressed = 1; }},
        {"another item selected", [](HWND w) { SkinObject()->SelectToolbarItem(w, "在线电视"); }},
        {"face colour", [](HWND) { SkinObject()->SetFaceColor(RGB(200, 220, 240)); }},
        {"theme colour", [](HWND) { SkinObject()->SetThemeColor(RGB(90, 30, 120)); }},
        {"background image", [](HWND) { SkinObject()->LoadBackgroundFromBytes(SpriteSheetPng()); }},
    };
    // The changes add up: the fresh frame gets every one so far.
    std::vector<std::function<void(HWND)>> made;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        PaintFrame(frame, 1);
        const Picture before = PictureOf(frame);
        c.change(frame);
        made.push_back(c.change);
        PaintFrame(frame, 1);
        const Picture after = PictureOf(frame);
        EXPECT_GT(Differences(after.cache, before.cache), 0);  // the change shows
        ExpectSamePicture(after, FreshPicture(frame, [&](HWND fresh) {
                              for (const auto& change : made) change(fresh);
                          }));
    }
}

// Between the steps of a drag the frame's looks change too; every step must show them, never a
// piece kept from the step before.
TEST_F(PaintCacheTest, ChangesMadeDuringADragShowAtItsNextStep) {
    HWND frame = MainLikeFrame(1200, 700);
    const struct {
        const char* what;
        std::function<void(HWND)> change;
    } changes[] = {
        {"theme colour", [](HWND) { SkinObject()->SetThemeColor(RGB(20, 110, 60)); }},
        {"status text", [](HWND w) { SkinObject()->SetStatusText(w, "拖动中的状态"); }},
        {"face colour", [](HWND) { SkinObject()->SetFaceColor(RGB(240, 230, 200)); }},
        {"caption", [](HWND w) { SetWindowTextA(w, "拖动中"); }},
        {"background image", [](HWND) { SkinObject()->LoadBackgroundFromBytes(SpriteSheetPng()); }},
        {"another theme colour under the image", [](HWND) { SkinObject()->SetThemeColor(RGB(130, 40, 40)); }},
        {"a status text wider than its box", [](HWND w) { SkinObject()->SetStatusText(w, LongerThan(1300)); }},
        {"a status text that fits again", [](HWND w) { SkinObject()->SetStatusText(w, "短的状态"); }},
        {"no size grip", [](HWND w) { SetWindowValue(w, Velkin_bSizeBox, 0); }},
        {"the size grip back", [](HWND w) { SetWindowValue(w, Velkin_bSizeBox, 1); }},
    };
    const struct {
        const char* edge;
        int dx, dy;
    } edges[] = {{"right", 1, 0}, {"bottom", 0, 1}, {"corner", 1, 1}};
    std::vector<std::function<void(HWND)>> made;
    int width = 1200, height = 700;
    for (const auto& c : changes) {
        c.change(frame);
        made.push_back(c.change);
        for (const auto& e : edges) {
            SCOPED_TRACE(std::string(c.what) + ", then one step by the " + e.edge + " edge");
            width += e.dx;
            height += e.dy;
            Resize(frame, width, height);  // unforced: only the new size composes
            ExpectSamePicture(PictureOf(frame), FreshPicture(frame, [&](HWND fresh) {
                                  for (const auto& change : made) change(fresh);
                              }));
        }
    }
}

// The status text is kept apart from its box's width while its line fits the box well; a
// drag that narrows the box past the line's end, and widens it again, must show at every step
// what a fresh frame shows: the line cut at the box, then whole.
TEST_F(PaintCacheTest, AStatusLineThatStopsFittingItsBoxDuringADragShowsAsAFreshFrameShowsIt) {
    const std::string status = "Lumora影视：为你提供方便，拖动窗口的角";
    // The status box runs from x 5 to 15 short of the right edge (the size grip's room); the
    // line fits it well while its end, with 3 pixels of halo and margin, stays inside.
    const int boundary = LineWidth(status) + 3 + 20;
    const int from = boundary + 10, height = 400;
    HWND frame = MainLikeFrame(from, height);
    SkinObject()->SetStatusText(frame, status);
    const auto withStatus = [&](HWND fresh) { SkinObject()->SetStatusText(fresh, status); };
    bool cut = false, whole = false;
    auto step = [&](int d) {
        SCOPED_TRACE("corner step to " + std::to_string(from - d) + " wide");
        Resize(frame, from - d, height - d);
        ASSERT_EQ(GetWindowValue(frame, Velkin_nWidth), from - d);
        ExpectSamePicture(PictureOf(frame), FreshPicture(frame, withStatus));
        (from - d < boundary ? cut : whole) = true;
    };
    for (int d = 3; d <= 21; d += 3) step(d);
    for (int d = 18; d >= 0; d -= 3) step(d);
    EXPECT_TRUE(cut && whole) << "the drag must cross where the line stops fitting";
}

// A drag composes at every step; the surfaces must not get new window-sized bitmaps at each one,
// whichever edge moves. One step out may replace them (with room to grow), the next steps out
// and back in keep them. The drags follow one another on one frame, each meeting the bitmaps
// the one before left.
TEST_F(PaintCacheTest, ADragByAnyEdgeKeepsTheSurfacesBitmaps) {
    auto bitmapSizes = [](HWND frame) {
        std::vector<SIZE> sizes;
        for (const char* name : {VelkinCacheBitmap, VelkinBackBitmap}) {
            BITMAP bitmap{};
            GetObject(reinterpret_cast<HBITMAP>(GetWindowValue(frame, name)), sizeof bitmap, &bitmap);
            sizes.push_back(SIZE{bitmap.bmWidth, bitmap.bmHeight});
        }
        return sizes;
    };
    auto same = [](const std::vector<SIZE>& a, const std::vector<SIZE>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](SIZE x, SIZE y) {
            return x.cx == y.cx && x.cy == y.cy;
        });
    };
    const struct {
        const char* edge;
        int dx, dy;
    } edges[] = {{"right", 1, 0}, {"bottom", 0, 1}, {"corner", 1, 1}};
    HWND frame = MainLikeFrame(800, 600);
    for (const auto& e : edges) {
        SCOPED_TRACE(std::string("by the ") + e.edge + " edge");
        Resize(frame, 800 + e.dx, 600 + e.dy);
        const std::vector<SIZE> kept = bitmapSizes(frame);
        for (int step = 2; step <= 30; ++step) {
            Resize(frame, 800 + step * e.dx, 600 + step * e.dy);
            EXPECT_TRUE(same(bitmapSizes(frame), kept)) << "out, step " << step;
        }
        for (int step = 29; step >= 0; --step) {
            Resize(frame, 800 + step * e.dx, 600 + step * e.dy);
            EXPECT_TRUE(same(bitmapSizes(frame), kept)) << "back in, step " << step;
        }
    }
}

// The painter draws a stretched part whose lines are all alike as one line copied along the
// runs of alike background lines, and stretches the lines between them clipped. Over any
// background that must give what GDI+'s own stretch gives.
TEST_F(PaintCacheTest, APartWithEqualLinesComesOutAsGdiplusStretchesIt) {
    GpImage* sheet = Engine()->resources.SpriteSheet.image.get();
    const float middleX = kBorderLeft + kBorderTile, middleY = kBorderTop + kBorderTile;
    const struct {
        const char* what;
        SheetRect part;
        LineAxis axis;
    } parts[] = {
        {"gloss band", kGlossBand, LineAxis::Columns},
        {"status band", kStatusBand, LineAxis::Columns},
        {"top edge", {middleX, kBorderTop, kBorderTile, kBorderTile}, LineAxis::Columns},
        {"bottom edge", {middleX, kBorderBottom, kBorderTile, kBorderTile}, LineAxis::Columns},
        {"left edge", {kBorderLeft, middleY, kBorderTile, kBorderTile}, LineAxis::Rows},
        {"right edge", {kBorderRight, middleY, kBorderTile, kBorderTile}, LineAxis::Rows},
    };
    // Plain: one line copied all along. Striped, a dark line every 7 (never the part's first):
    // all stretched. Marked: plain, with a diagonal of dark pixels across the last 12 lines, as
    // the size grip lies under the bottom edge: copied, then stretched.
    enum Background { Plain, Striped, Marked };
    const struct {
        const char* what;
        Background kind;
    } backgrounds[] = {{"plain", Plain}, {"striped", Striped}, {"marked", Marked}};
    const COLORREF banner = RGB(40, 90, 160);
    DrawingMemo memo;
    for (const auto& part : parts) {
        ASSERT_TRUE(HasEqualLines(sheet, part.part, part.axis)) << part.what;
        const bool columns = part.axis == LineAxis::Columns;
        const int depth = static_cast<int>(columns ? part.part.height : part.part.width);
        const int partLength = static_cast<int>(columns ? part.part.width : part.part.height);
        for (const auto& background : backgrounds)
            for (int length : {partLength + 1, 797, 1921}) {
                SCOPED_TRACE(std::string(part.what) + " over a " + background.what +
                             " background, " + std::to_string(length) + " long");
                const int canvasLength = length + 4;
                // (along, across) on the canvas, along the stretch and across it.
                auto place = [&](int along, int across) {
                    return columns ? POINT{along, across} : POINT{across, along};
                };
                const POINT size = place(canvasLength, depth);
                auto canvas = [&] {
                    auto made = std::make_unique<skintest::PixelCanvas>(size.x, size.y, banner);
                    for (int along = 0; background.kind == Striped && along < canvasLength;
                         along += 7) {
                        const POINT at = place(along, 0), line = place(1, depth);
                        PatBlt(made->dc(), at.x, at.y, line.x, line.y, BLACKNESS);
                    }
                    const int marked = std::min(12, length);
                    for (int k = 0; background.kind == Marked && k < marked; ++k) {
                        const POINT at = place(2 + length - marked + k, k % depth);
                        SetPixel(made->dc(), at.x, at.y, RGB(0, 0, 0));
                    }
                    return made;
                };
                const auto painted = canvas(), stretched = canvas();
                const POINT origin = place(2, 0), extent = place(length, depth);
                {
                    const OwnedGraphics graphics = GraphicsFromDC(painted->dc());
                    SurfacePainter painter(painted->dc(), graphics.get(), &memo,
                                           SIZE{size.x, size.y});
                    painter.ImagePart(sheet, origin.x, origin.y, extent.x, extent.y, part.part);
                }
                {
                    const OwnedGraphics graphics = GraphicsFromDC(stretched->dc());
                    DrawImagePart(graphics.get(), sheet, static_cast<float>(origin.x),
                                  static_cast<float>(origin.y), static_cast<float>(extent.x),
                                  static_cast<float>(extent.y), part.part.x, part.part.y,
                                  part.part.width, part.part.height);
                }
                GdiFlush();
                // Wine's GDI+ leaves the first line of some stretches undrawn (its first sample
                // falls a hair before the part); the painter draws it like the rest.
                const int first = 2;
                int differences = 0, firstLineUnlikeTheNext = 0, firstLineOtherwise = 0;
                for (int across = 0; across < depth; ++across)
                    for (int along = 0; along < canvasLength; ++along) {
                        const POINT at = place(along, across), next = place(first + 1, across);
                        const COLORREF ours = painted->At(at.x, at.y);
                        const COLORREF gdiplus = stretched->At(at.x, at.y);
                        if (along != first) {
                            differences += ours != gdiplus;
                            continue;
                        }
                        firstLineUnlikeTheNext += ours != painted->At(next.x, next.y);
                        firstLineOtherwise += gdiplus != ours && gdiplus != banner;  // undrawn
                    }
                EXPECT_EQ(differences, 0);
                if (background.kind == Plain) {
                    EXPECT_EQ(firstLineUnlikeTheNext, 0);
                }
                EXPECT_EQ(firstLineOtherwise, 0);
            }
        memo.ForgetUnused();
    }
    // A caption button's cell has columns of its own, and the gloss rows of their own: never
    // drawn as one line.
    EXPECT_FALSE(HasEqualLines(sheet,
                               SheetRect{CaptionColumnOf(CloseButton).x, kCaptionNormalRow, 40,
                                         kCaptionCellHeight},
                               LineAxis::Columns));
    EXPECT_FALSE(HasEqualLines(sheet, kGlossBand, LineAxis::Rows));
}

TEST_F(PaintCacheTest, NothingKeptOutlivesTheWindowOrTheEngine) {
    auto drag = [&](HWND frame) {
        for (int step = 1; step <= 8; ++step) Resize(frame, 800 + 12 * step, 600 + 7 * step);
        for (int step = 8; step >= 0; --step) Resize(frame, 800 + 12 * step, 600 + 7 * step);
        Resize(frame, 640, 480);
    };
    auto withTheWindow = [&] {
        HWND frame = MainLikeFrame(800, 600);
        drag(frame);
        DestroyWindow(frame);
    };
    // A frame still open when the engine stops keeps only its two surfaces, which its
    // destruction releases.
    auto withTheEngine = [&] {
        HWND frame = MainLikeFrame(800, 600);
        drag(frame);
        StopSkinEngine();
        DestroyWindow(frame);
        StartSkinEngine(StartPhase::Objects);
        StartSkinEngine(StartPhase::Resources);
    };
    withTheWindow();  // first use of fonts and window classes
    withTheEngine();
    const size_t before = skintest::GdiObjectCount();
    for (int i = 0; i < 3; ++i) {
        withTheWindow();
        withTheEngine();
    }
    EXPECT_EQ(skintest::GdiObjectCount(), before);
    EXPECT_TRUE(Engine()->paintCaches.empty());
}
