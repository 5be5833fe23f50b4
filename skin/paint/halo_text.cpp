#include "skin/paint/halo_text.h"

#include <cmath>

#include "skin/state/state.h"
#include "skin/toolkit/wide_text.h"

namespace skin {
namespace {

struct Offset {
    int dx, dy;
};
// No pass straight above or below: the halo is drawn from the sides only.
constexpr Offset kHaloOffsets[] = {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}};
constexpr int kHaloReach = 1;
// Glyphs may stand a little outside the extent GDI+ measures for them.
constexpr int kInkMargin = 2;

bool Boxed(int width, int height) { return width > 0 && height > 0; }

void DrawPass(GpGraphics* graphics, const std::wstring& text, GpFont* font, int x, int y,
              int width, int height, GpStringFormat* format, GpSolidFill* brush) {
    const Gdiplus::RectF layout(static_cast<float>(x), static_cast<float>(y),
                                static_cast<float>(width), static_cast<float>(height));
    const bool boxed = Boxed(width, height);
    // Text laid out in a box stays inside it; not every GDI+ clips there by itself, and a label
    // spilling out of its item would outlive the item's repaints.
    Gdiplus::GraphicsState saved = 0;
    if (boxed) {
        gdip::GdipSaveGraphics(graphics, &saved);
        gdip::GdipSetClipRect(graphics, layout.X, layout.Y, layout.Width, layout.Height,
                              Gdiplus::CombineModeIntersect);
    }
    gdip::GdipDrawString(graphics, text.c_str(), -1, font, &layout, format, brush);
    if (boxed) gdip::GdipRestoreGraphics(graphics, saved);
}

// The extent GDI+ measures for the text laid out from (x, y) with no box.
bool MeasureUnboxed(GpGraphics* graphics, const std::string& text, GpFont* font, int x, int y,
                    GpStringFormat* format, Gdiplus::RectF& extent) {
    const Gdiplus::RectF layout(static_cast<float>(x), static_cast<float>(y), 0, 0);
    return gdip::GdipMeasureString(graphics, AnsiToWide(text).c_str(), -1, font, &layout, format,
                                   &extent, nullptr, nullptr) == Gdiplus::Ok;
}

bool LaidOutFromTheLeft(GpStringFormat* format) {
    Gdiplus::StringAlignment alignment = Gdiplus::StringAlignmentCenter;
    INT flags = 0;
    return format && gdip::GdipGetStringFormatAlign(format, &alignment) == Gdiplus::Ok &&
           alignment == Gdiplus::StringAlignmentNear &&
           gdip::GdipGetStringFormatFlags(format, &flags) == Gdiplus::Ok &&
           !(flags & Gdiplus::StringFormatFlagsDirectionRightToLeft);
}

}  // namespace

void DrawHaloText(GpGraphics* graphics, const std::string& text, GpFont* font, int x, int y,
                  int width, int height, GpStringFormat* format) {
    const EngineState* engine = Engine();
    if (!engine) return;
    const std::wstring wide = AnsiToWide(text);
    for (const Offset& offset : kHaloOffsets)
        DrawPass(graphics, wide, font, x + offset.dx, y + offset.dy, width, height, format,
                 engine->resources.HaloBrush.get());
    DrawPass(graphics, wide, font, x, y, width, height, format, engine->resources.TextBrush.get());
}

RECT HaloTextReach(GpGraphics* graphics, const std::string& text, GpFont* font, int x, int y,
                   int width, int height, GpStringFormat* format) {
    if (Boxed(width, height))
        return RECT{x - kHaloReach, y - kHaloReach, x + width + kHaloReach,
                    y + height + kHaloReach};
    Gdiplus::RectF extent;
    if (!MeasureUnboxed(graphics, text, font, x, y, format, extent))
        return RECT{};  // unknown: nothing can be said to lie outside
    const int margin = kHaloReach + kInkMargin;
    return RECT{static_cast<LONG>(std::floor(extent.X)) - margin,
                static_cast<LONG>(std::floor(extent.Y)) - margin,
                static_cast<LONG>(std::ceil(extent.X + extent.Width)) + margin,
                static_cast<LONG>(std::ceil(extent.Y + extent.Height)) + margin};
}

RECT OneLineReachInBox(GpGraphics* graphics, const std::string& text, GpFont* font, int x, int y,
                       int width, int height, GpStringFormat* format) {
    Gdiplus::RectF extent;
    if (!Boxed(width, height) || !LaidOutFromTheLeft(format) ||
        !MeasureUnboxed(graphics, text, font, x, y, format, extent))
        return RECT{};
    const LONG lineEnd = static_cast<LONG>(std::ceil(extent.X + extent.Width)) + kHaloReach + kInkMargin;
    if (lineEnd > x + width || extent.Height > height) return RECT{};
    return RECT{x - kHaloReach, y - kHaloReach, lineEnd, y + height + kHaloReach};
}

}  // namespace skin
