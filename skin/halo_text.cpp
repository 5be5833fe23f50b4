/*
 * Draws text with a one-pixel halo: the same string goes down six times in the halo brush, shifted
 * to the sides, then once in the text brush at its true place; both brushes come from the engine's
 * resources, so nothing is drawn while there is no engine.
 */
#include "skin/halo_text.h"

#include "skin/state.h"
#include "skin/wide_text.h"

namespace skin {
namespace {

struct Offset {
    int dx, dy;
};
// No pass straight above or below: the halo is drawn from the sides only.
constexpr Offset kHaloOffsets[] = {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}};

void DrawPass(GpGraphics* graphics, const std::wstring& text, GpFont* font, int x, int y,
              int width, int height, GpStringFormat* format, GpSolidFill* brush) {
    const Gdiplus::RectF layout(static_cast<float>(x), static_cast<float>(y),
                                static_cast<float>(width), static_cast<float>(height));
    gdip::GdipDrawString(graphics, text.c_str(), -1, font, &layout, format, brush);
}

}  // namespace

void DrawHaloText(GpGraphics* graphics, const std::string& text, GpFont* font, int x, int y,
                  int width, int height, GpStringFormat* format) {
    const EngineState* engine = Engine();
    if (!engine) return;
    const std::wstring wide = AnsiToWide(text);
    // For text at (10, 5) these passes land at x 9 and 11, y 4 to 6; the text comes last so that
    // it covers them.
    for (const Offset& offset : kHaloOffsets)
        DrawPass(graphics, wide, font, x + offset.dx, y + offset.dy, width, height, format,
                 engine->resources.HaloBrush.get());
    DrawPass(graphics, wide, font, x, y, width, height, format, engine->resources.TextBrush.get());
}

}  // namespace skin
