#include "skin/paint/surface_painter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "skin/paint/drawing_memo.h"
#include "skin/paint/halo_text.h"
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

// Background lines alike for at least this many in a row take one line of the part copied
// along them; fewer join the lines stretched by GDI+.
constexpr int kShortestCopiedRun = 8;

}  // namespace

SurfacePainter::SurfacePainter(HDC dc, GpGraphics* graphics) : dc_(dc), graphics_(graphics) {}

SurfacePainter::SurfacePainter(HDC dc, GpGraphics* graphics, DrawingMemo* memo, SIZE covered)
    : dc_(dc), graphics_(graphics), memo_(memo), covered_(covered) {}

void SurfacePainter::ImagePart(GpImage* image, int x, int y, int width, int height,
                               const SheetRect& source) {
    if (memo_ && StretchedAlongEqualLines(image, x, y, width, height, source)) return;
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

bool SurfacePainter::StretchedAlongEqualLines(GpImage* image, int x, int y, int width,
                                              int height, const SheetRect& source) {
    const bool alongWidth = static_cast<float>(height) == source.height &&
                            static_cast<float>(width) > source.width;
    const bool alongHeight = static_cast<float>(width) == source.width &&
                             static_cast<float>(height) > source.height;
    const RECT part{x, y, x + width, y + height};
    if ((!alongWidth && !alongHeight) || part.left < 0 || part.top < 0 ||
        part.right > covered_.cx || part.bottom > covered_.cy)
        return false;
    const LineAxis axis = alongWidth ? LineAxis::Columns : LineAxis::Rows;
    if (!HasEqualLines(image, source, axis)) return false;
    gdip::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);  // the background is read directly
    const std::vector<uint32_t>* background = memo_->ReadPixels(dc_, part);
    if (!background) return false;
    auto lines = [&](int begin, int end) {
        return axis == LineAxis::Columns ? RECT{x + begin, y, x + end, part.bottom}
                                         : RECT{x, y + begin, part.right, y + end};
    };
    int stretchFrom = -1;  // the first of the lines waiting to be stretched, if any
    const std::vector<LineRun> runs = RunsOfEqualLines(*background, width, height, axis);
    for (const LineRun& run : runs) {
        if (run.end - run.begin < kShortestCopiedRun) {
            if (stretchFrom < 0) stretchFrom = run.begin;
            continue;
        }
        if (stretchFrom >= 0) ClippedStretch(image, source, lines(stretchFrom, run.begin), axis);
        stretchFrom = -1;
        CopiedLine(image, source, lines(run.begin, run.end), axis);
    }
    if (stretchFrom >= 0) ClippedStretch(image, source, lines(stretchFrom, runs.back().end), axis);
    return true;
}

void SurfacePainter::CopiedLine(GpImage* image, const SheetRect& source, const RECT& lines,
                                LineAxis axis) {
    const int width = lines.right - lines.left, height = lines.bottom - lines.top;
    const bool columns = axis == LineAxis::Columns;
    if (columns)
        ImagePart(image, lines.left, lines.top, 1, height,
                  SheetRect{source.x, source.y, 1, source.height});
    else
        ImagePart(image, lines.left, lines.top, width, 1,
                  SheetRect{source.x, source.y, source.width, 1});
    gdip::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
    const int length = columns ? width : height;
    for (int done = 1; done < length; done *= 2) {
        const int count = std::min(done, length - done);
        if (columns)
            BitBlt(dc_, lines.left + done, lines.top, count, height, dc_, lines.left, lines.top,
                   SRCCOPY);
        else
            BitBlt(dc_, lines.left, lines.top + done, width, count, dc_, lines.left, lines.top,
                   SRCCOPY);
    }
}

void SurfacePainter::ClippedStretch(GpImage* image, const SheetRect& source, const RECT& lines,
                                    LineAxis axis) {
    const bool columns = axis == LineAxis::Columns;
    const int length = columns ? lines.right - lines.left : lines.bottom - lines.top;
    const int sourceLength = static_cast<int>(columns ? source.width : source.height);
    // The stretch starts a line or more before the lines, as Wine's GDI+ may leave a stretch's
    // first line undrawn, and is longer than the part, an upscale as the whole one is.
    const int lead = std::max(1, sourceLength + 1 - length);
    const RECT destination = columns ? RECT{lines.left - lead, lines.top, lines.right, lines.bottom}
                                     : RECT{lines.left, lines.top - lead, lines.right, lines.bottom};
    // Where the lines lie against the stretch is all that matters along it: its length and theirs.
    std::string key = Printed("stretch %p %g %g %g %g to %d %s, the last %d",
                              static_cast<void*>(image), source.x, source.y, source.width,
                              source.height, length + lead, columns ? "columns" : "rows", length);
    Draw(lines, lines.left, lines.top, std::move(key), [&] {
        Gdiplus::GraphicsState saved = 0;
        gdip::GdipSaveGraphics(graphics_, &saved);
        gdip::GdipSetClipRectI(graphics_, lines.left, lines.top, lines.right - lines.left,
                               lines.bottom - lines.top, Gdiplus::CombineModeIntersect);
        DrawImagePart(graphics_, image, static_cast<float>(destination.left),
                      static_cast<float>(destination.top),
                      static_cast<float>(destination.right - destination.left),
                      static_cast<float>(destination.bottom - destination.top), source.x, source.y,
                      source.width, source.height);
        gdip::GdipRestoreGraphics(graphics_, saved);
    });
}

void SurfacePainter::HaloText(const std::string& text, GpFont* font, int x, int y, int width,
                              int height, GpStringFormat* format) {
    auto draw = [&] { DrawHaloText(graphics_, text, font, x, y, width, height, format); };
    if (!memo_ || text.empty()) return draw();
    // A line that fits its box well comes out the same in any box it fits (the status text as
    // the frame widens): its width stays out of the key.
    const RECT line = OneLineReachInBox(graphics_, text, font, x, y, width, height, format);
    if (!IsRectEmpty(&line)) {
        std::string key = Printed("halo %p %p one line in a box %d high ", static_cast<void*>(font),
                                  static_cast<void*>(format), height) + text;
        return Draw(line, x, y, std::move(key), draw);
    }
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
