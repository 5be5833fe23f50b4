#include "skin/paint/frame_background.h"

#include <algorithm>

#include "skin/toolkit/colors_fonts.h"
#include "skin/paint/sheet_art.h"
#include "skin/paint/sprite_sheet.h"
#include "skin/paint/surface_painter.h"
#include "skin/state/state.h"

namespace skin {
namespace {

using LineGradient = platform::Owned<
    Gdiplus::GpLineGradient*,
    GdipTraits<Gdiplus::GpLineGradient, GpBrush, gdip::GdipDeleteBrush>>;

constexpr int kGlossHeight = 90;
constexpr int kImageFadeLength = 150;  // the image's left edge grows out of the banner colour
constexpr int kBannerFadeDepth = 10;   // the image dissolves below the banner over these rows

void FillGradient(GpGraphics* graphics, Gdiplus::PointF from, Gdiplus::PointF to, ARGB start,
                  ARGB end, int x, int y, int width, int height) {
    Gdiplus::GpLineGradient* raw = nullptr;
    if (gdip::GdipCreateLineBrush(&from, &to, start, end, Gdiplus::WrapModeTile, &raw) !=
        Gdiplus::Ok)
        return;
    LineGradient brush(raw);
    gdip::GdipFillRectangleI(graphics, brush.get(), x, y, width, height);
}

// Against the right edge at the image's own scale: a wider window shows all of it, a narrower
// one its right part.
void DrawBackgroundImage(GpGraphics* graphics, const EngineState& engine,
                         const FrameMetrics& frame) {
    GpImage* image = engine.BackgroundImage->GetImage();
    if (!image) return;
    const EngineResources& resources = engine.resources;
    const int imageWidth = static_cast<int>(resources.BackgroundWidth);
    const int imageHeight = static_cast<int>(resources.BackgroundHeight);
    const int B = frame.bannerHeight;
    const int fadeDepth = frame.scale(kBannerFadeDepth), fadeLength = frame.scale(kImageFadeLength);
    const int destinationX = std::max(frame.width - imageWidth, 0);
    const int sourceX = std::max(imageWidth - frame.width, 0);
    const int width = imageWidth - sourceX;
    const int height = std::min(imageHeight, B + fadeDepth);
    DrawImagePart(graphics, image, static_cast<float>(destinationX), 0, static_cast<float>(width),
                  static_cast<float>(height), static_cast<float>(sourceX), 0,
                  static_cast<float>(width), static_cast<float>(height));
    const ARGB opaque = ColorToArgb(resources.BackgroundColor, 255);
    const ARGB clear = ColorToArgb(resources.BackgroundColor, 0);
    if (destinationX > 0) {
        const float left = static_cast<float>(destinationX);
        FillGradient(graphics, {left, 0}, {left + fadeLength, 0}, opaque, clear, destinationX, 0,
                     fadeLength, B + fadeDepth);
    }
    const float top = static_cast<float>(B);
    FillGradient(graphics, {0, top}, {0, top + fadeDepth}, clear, opaque, 0, B, frame.width,
                 fadeDepth);
}

// A solid fill of whole pixels. An opaque colour goes through GDI: the same pixels, at a
// fraction of what Wine's GDI+ takes for a window-sized rectangle at every step of a drag.
void FillSolid(SurfacePainter& painter, GpSolidFill* brush, int x, int y, int width, int height) {
    ARGB colour = 0;
    if (gdip::GdipGetSolidFillColor(brush, &colour) == Gdiplus::Ok && colour >> 24 == 255) {
        const platform::UniqueBrush opaque(
            CreateSolidBrush(RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF)));
        const RECT area{x, y, x + width, y + height};
        if (opaque && FillRect(painter.dc(), &area, opaque.get())) return;
    }
    gdip::GdipFillRectangleI(painter.graphics(), brush, x, y, width, height);
}

void DrawStatusStrip(SurfacePainter& painter, const SheetArt& art, const FrameMetrics& frame) {
    const int W = frame.width, H = frame.height, S = frame.statusHeight;
    if (S <= 0) return;
    const platform::DpiScale& scale = frame.scale;
    painter.ImagePart(art.image, scale(2), H - S - scale(3), W - scale(4), S, art(kStatusBand));
    if (frame.sizeBox && !frame.maximized)
        painter.ImagePart(art.image, W - scale(14), H - scale(14), scale(12), scale(12), art(kSizeGrip));
}

// The frame pen's one-pixel rectangle (x, y, width, height), laid as four strips in the pen's
// colour: the same pixels, but Wine's GDI+ blends a pen's whole bounding box, some 50 ms for
// a 1920 x 1080 panel against under 1 ms for the strips.
void DrawOutline(GpGraphics* graphics, GpPen* pen, int x, int y, int width, int height) {
    ARGB colour = 0;
    if (gdip::GdipGetPenColor(pen, &colour) != Gdiplus::Ok) return;
    const SolidFill fill = CreateSolidFill(colour);
    const struct {
        int x, y, width, height;
    } strips[] = {
        {x, y, width + 1, 1},           // top, with both corners
        {x, y + height, width + 1, 1},  // bottom, with both corners
        {x, y + 1, 1, height - 1},      // left
        {x + width, y + 1, 1, height - 1},  // right
    };
    for (const auto& strip : strips)
        gdip::GdipFillRectangleI(graphics, fill.get(), strip.x, strip.y, strip.width, strip.height);
}

// The outline's right side lands on x = W - 3, its bottom where the status band begins (design
// pixels); the outline stays one pixel wide at every scale.
void DrawPanel(SurfacePainter& painter, const EngineResources& resources,
               const FrameMetrics& frame) {
    const platform::DpiScale& scale = frame.scale;
    const int B = frame.bannerHeight, left = scale(2);
    const int panelWidth = frame.width - left - scale(3);
    const int panelHeight = frame.height - B - frame.statusHeight - scale(3);
    FillSolid(painter, resources.FaceFill.get(), left + 1, B + 1, panelWidth - 1, panelHeight - 1);
    DrawOutline(painter.graphics(), resources.FramePen.get(), left, B, panelWidth, panelHeight);
}

// Four corner tiles and four edge tiles, each edge one tile stretched along it.
void DrawBorder(SurfacePainter& painter, const SheetArt& art, const FrameMetrics& frame) {
    const int W = frame.width, H = frame.height;
    const int t = frame.scale(static_cast<int>(kBorderTile));
    const float middleX = kBorderLeft + kBorderTile, middleY = kBorderTop + kBorderTile;
    const struct {
        int x, y, width, height;
        float sourceX, sourceY;
    } pieces[] = {
        {0, 0, t, t, kBorderLeft, kBorderTop},                  // top-left corner
        {t, 0, W - 2 * t, t, middleX, kBorderTop},              // top edge
        {W - t, 0, t, t, kBorderRight, kBorderTop},             // top-right corner
        {0, t, t, H - 2 * t, kBorderLeft, middleY},             // left edge
        {W - t, t, t, H - 2 * t, kBorderRight, middleY},        // right edge
        {0, H - t, t, t, kBorderLeft, kBorderBottom},           // bottom-left corner
        {t, H - t, W - 2 * t, t, middleX, kBorderBottom},       // bottom edge
        {W - t, H - t, t, t, kBorderRight, kBorderBottom},      // bottom-right corner
    };
    for (const auto& piece : pieces)
        painter.ImagePart(art.image, piece.x, piece.y, piece.width, piece.height,
                          art(SheetRect{piece.sourceX, piece.sourceY, kBorderTile, kBorderTile}));
}

}  // namespace

void DrawFrameBackground(SurfacePainter& painter, const EngineState& engine,
                         const FrameMetrics& frame) {
    const EngineResources& resources = engine.resources;
    GpGraphics* graphics = painter.graphics();
    const SheetArt art = SheetArtFor(frame.scale);
    FillSolid(painter, resources.ThemeBrush.get(), 0, 0, frame.width, frame.height);
    DrawBackgroundImage(graphics, engine, frame);
    painter.ImagePart(art.image, 0, 0, frame.width, frame.scale(kGlossHeight), art(kGlossBand));
    DrawStatusStrip(painter, art, frame);
    DrawPanel(painter, resources, frame);
    DrawBorder(painter, art, frame);
}

}  // namespace skin
