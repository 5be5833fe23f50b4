/*
 * Blits the finished picture from a window's cache surface to the screen, with the same offsets on
 * both sides because the cache is laid out in window coordinates. Each function looks the cache DC
 * up anew, so none holds on to a handle that a release has made stale.
 */
#include "skin/paint/frame_copies.h"

#include "skin/paint/frame_metrics.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/toolkit/window_dc.h"

namespace skin {
namespace {

constexpr int kSideBorder = 3;

}  // namespace

void EraseFromCache(HWND window, HDC dc) {
    const HDC cache = GetFrameSurfaces(window).cache;
    if (!cache) return;
    const SIZE size = WindowSize(window);
    BitBlt(dc, 0, 0, size.cx, size.cy, cache, 0, 0, SRCCOPY);
}

void PaintFromCache(HWND window) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    const HDC cache = GetFrameSurfaces(window).cache;
    if (dc && cache) {
        const RECT& area = paint.rcPaint;
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, cache,
               area.left, area.top, SRCCOPY);
    }
    // BeginPaint needs its EndPaint even when there was no cache to copy, so the check above skips
    // only the copy.
    EndPaint(window, &paint);
}

void RepaintSideBorders(HWND window) {
    const HDC cache = GetFrameSurfaces(window).cache;
    if (!cache) return;
    const FrameMetrics frame = ReadFrameMetrics(window);
    const int top = frame.bannerHeight;
    // A frame 400 high with a banner of 60 and a status band of 20 gets strips of 320 rows,
    // starting at row 60.
    const int height = frame.height - frame.bannerHeight - frame.statusHeight;
    const int side = frame.scale(kSideBorder);
    const WindowDC dc(window, WindowDC::Whole);
    BitBlt(dc.get(), 0, top, side, height, cache, 0, top, SRCCOPY);
    const int right = frame.width - side;
    BitBlt(dc.get(), right, top, side, height, cache, right, top, SRCCOPY);
}

}  // namespace skin
