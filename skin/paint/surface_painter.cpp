#include "skin/paint/surface_painter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "skin/paint/drawing_memo.h"
#include "skin/paint/halo_text.h"
#include "skin/paint/uniform_columns.h"
#include "skin/toolkit/image_part.h"

namespace skin {
namespace {

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Printed(const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

}  // namespace

SurfacePainter::SurfacePainter(HDC dc, GpGraphics* graphics) : dc_(dc), graphics_(graphics) {}

SurfacePainter::SurfacePainter(HDC dc, GpGraphics* graphics, DrawingMemo* memo, SIZE covered)
    : dc_(dc), graphics_(graphics), memo_(memo), covered_(covered) {}

void SurfacePainter::ImagePart(GpImage* image, int x, int y, int width, int height,
                               const SheetRect& source) {
    if (memo_ && StretchedAsOneColumn(image, x, y, width, height, source)) return;
    auto draw = [&] {
        DrawImagePart(graphics_, image, static_cast<float>(x), static_cast<float>(y),
                      static_cast<float>(width), static_cast<float>(height), source.x, source.y,
                      source.width, source.height);
    };
    if (!memo_) return draw();
    // A whole-pixel shift along an axis drawn at its own scale changes nothing but the place;
    // along a scaled axis the place stays in the key, as the sampling may round differently.
    const bool scaledX = static_cast<float>(width) != source.width;
    const bool scaledY = static_cast<float>(height) != source.height;
    std::string key = Printed("image %p %g %g %g %g to %dx%d at %d %d", static_cast<void*>(image),
                              source.x, source.y, source.width, source.height, width, height,
                              scaledX ? x : 0, scaledY ? y : 0);
    // At its own scale a piece covers exactly its rectangle; a scaler is given a pixel of room.
    const int room = scaledX || scaledY ? 1 : 0;
    Draw(RECT{x - room, y - room, x + width + room, y + height + room}, x, y, std::move(key),
         draw);
}

bool SurfacePainter::StretchedAsOneColumn(GpImage* image, int x, int y, int width, int height,
                                          const SheetRect& source) {
    if (static_cast<float>(height) != source.height || static_cast<float>(width) <= source.width)
        return false;
    const RECT band{std::max(x, 0), std::max(y, 0), std::min<LONG>(x + width, covered_.cx),
                    std::min<LONG>(y + height, covered_.cy)};
    if (band.left >= band.right || band.top >= band.bottom) return false;
    // Equal columns over rows that are each one colour give equal columns, whatever the scale.
    if (!HasUniformColumns(image, source) || !memo_->RowsAreUniform(dc_, band)) return false;
    ImagePart(image, band.left, y, 1, height, SheetRect{source.x, source.y, 1, source.height});
    gdip::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
    const int bandHeight = band.bottom - band.top;
    for (int done = 1; done < band.right - band.left; done *= 2)
        BitBlt(dc_, band.left + done, band.top, std::min<int>(done, band.right - band.left - done),
               bandHeight, dc_, band.left, band.top, SRCCOPY);
    return true;
}

void SurfacePainter::HaloText(const std::string& text, GpFont* font, int x, int y, int width,
                              int height, GpStringFormat* format) {
    auto draw = [&] { DrawHaloText(graphics_, text, font, x, y, width, height, format); };
    if (!memo_ || text.empty()) return draw();
    std::string key = Printed("halo %p %p %dx%d ", static_cast<void*>(font),
                              static_cast<void*>(format), width, height) + text;
    Draw(HaloTextReach(graphics_, text, font, x, y, width, height, format), x, y, std::move(key),
         draw);
}

void SurfacePainter::Draw(RECT reach, int x, int y, std::string key,
                          const std::function<void()>& draw) {
    reach.left = std::max<LONG>(reach.left, 0);
    reach.top = std::max<LONG>(reach.top, 0);
    reach.right = std::min<LONG>(reach.right, covered_.cx);
    reach.bottom = std::min<LONG>(reach.bottom, covered_.cy);
    // Where the kept part lies against the drawing, which the picture's edges can cut.
    key += Printed(" kept from %ld %ld", reach.left - x, reach.top - y);
    memo_->Draw(dc_, graphics_, reach, key, draw);
}

}  // namespace skin
