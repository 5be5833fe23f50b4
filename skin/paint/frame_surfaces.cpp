#include "skin/paint/frame_surfaces.h"

#include "platform/handles.h"
#include "skin/paint/frame_paint_cache.h"
#include "skin/state/properties.h"

namespace skin {
namespace {

struct SurfaceProperties {
    const char* dc;
    const char* bitmap;
    const char* oldBitmap;
};
constexpr SurfaceProperties kCache{VelkinCacheDC, VelkinCacheBitmap, VelkinCacheOldBitmap};
constexpr SurfaceProperties kBack{VelkinBackDC, VelkinBackBitmap, VelkinBackOldBitmap};

template <typename Handle>
Handle ValueOf(HWND window, const char* name) {
    return reinterpret_cast<Handle>(GetWindowValue(window, name));
}

void Store(HWND window, const char* name, HGDIOBJ handle) {
    SetWindowValue(window, name, reinterpret_cast<intptr_t>(handle));
}

// Puts the DC's first bitmap back and deletes the one the surface had.
void DropBitmap(HWND window, const SurfaceProperties& surface) {
    platform::UniqueBitmap bitmap(ValueOf<HBITMAP>(window, surface.bitmap));
    if (!bitmap) return;
    SelectObject(ValueOf<HDC>(window, surface.dc), ValueOf<HGDIOBJ>(window, surface.oldBitmap));
    Store(window, surface.bitmap, nullptr);
    Store(window, surface.oldBitmap, nullptr);
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!GetObject(bitmap, sizeof info, &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// A bitmap serves a picture it holds with no more than this much to spare each way.
constexpr int kSpareRoom = 96;
// A new bitmap for a side that has just grown is this much longer, so that the next steps of a
// drag still fit.
constexpr int kGrowthRoom = 64;

bool Serves(HBITMAP bitmap, SIZE size) {
    const SIZE have = BitmapSize(bitmap);
    return have.cx >= size.cx && have.cy >= size.cy && have.cx - size.cx <= kSpareRoom &&
           have.cy - size.cy <= kSpareRoom;
}

int NewLength(int length, int previous) {
    return previous > 0 && length > previous ? length + kGrowthRoom : length;
}

// The surface takes its spare when that serves, else a new bitmap; the one it had becomes the
// spare. A new surface's first bitmap is exactly the picture's size.
void Renew(HWND window, const SurfaceProperties& surface, HDC windowDC, SIZE size, SIZE previous,
           platform::UniqueBitmap& spare) {
    const bool had = GetWindowValue(window, surface.bitmap) != 0;
    const SIZE grownFrom = had ? previous : SIZE{0, 0};
    platform::UniqueBitmap next;
    if (spare && Serves(spare.get(), size))
        next = std::move(spare);
    else
        next.reset(CreateCompatibleBitmap(windowDC, NewLength(size.cx, grownFrom.cx),
                                          NewLength(size.cy, grownFrom.cy)));
    if (!next) return;
    const HGDIOBJ displaced = SelectObject(ValueOf<HDC>(window, surface.dc), next.get());
    if (!displaced) return;
    if (had)
        spare.reset(static_cast<HBITMAP>(displaced));
    else
        Store(window, surface.oldBitmap, displaced);  // the DC's own first bitmap
    Store(window, surface.bitmap, next.release());    // the property owns it from here
}

bool CreateDCs(HWND window, HDC windowDC) {
    platform::UniqueDC cache(CreateCompatibleDC(windowDC));
    platform::UniqueDC back(CreateCompatibleDC(windowDC));
    if (!cache || !back) return false;
    SetBkMode(cache.get(), TRANSPARENT);
    SetStretchBltMode(cache.get(), HALFTONE);
    SetBrushOrgEx(cache.get(), 0, 0, nullptr);
    Store(window, VelkinCacheDC, cache.release());
    Store(window, VelkinBackDC, back.release());
    return true;
}

}  // namespace

FrameSurfaces GetFrameSurfaces(HWND window) {
    return FrameSurfaces{ValueOf<HDC>(window, VelkinCacheDC), ValueOf<HDC>(window, VelkinBackDC)};
}

FrameSurfaces RenewFrameSurfaces(HWND window, HDC windowDC, SIZE size, SIZE previous) {
    if (!GetWindowValue(window, VelkinCacheDC) && !CreateDCs(window, windowDC))
        return FrameSurfaces{};
    FramePaintCache* kept = PaintCacheOf(window);
    platform::UniqueBitmap noSpare;
    Renew(window, kCache, windowDC, size, previous, kept ? kept->spareCache : noSpare);
    Renew(window, kBack, windowDC, size, previous, kept ? kept->spareBack : noSpare);
    return GetFrameSurfaces(window);
}

void ReleaseFrameSurfaces(HWND window) {
    ForgetPaintCache(window);
    for (const SurfaceProperties* surface : {&kCache, &kBack}) {
        DropBitmap(window, *surface);
        platform::UniqueDC dc(ValueOf<HDC>(window, surface->dc));
        Store(window, surface->dc, nullptr);
    }
}

}  // namespace skin
