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

// A live resize composes at every step of a drag. A surface that has to grow therefore grows by
// this much more on the side that outgrew it, so that it is replaced once every 64 one-pixel
// steps rather than at each one; and it is kept while the picture is smaller by up to twice that
// each way, so that dragging back in does not replace it either. Beyond that it would hold
// memory the window no longer needs, and is replaced by one of the picture's size.
constexpr int kDragRoom = 64;

bool Serves(HBITMAP bitmap, SIZE size) {
    const SIZE have = BitmapSize(bitmap);
    return have.cx >= size.cx && have.cy >= size.cy && have.cx - size.cx <= 2 * kDragRoom &&
           have.cy - size.cy <= 2 * kDragRoom;
}

// A first bitmap is the picture's size, and so is one that replaces a bitmap grown much too big.
// One that replaces a bitmap the picture outgrew has room along the axis that was outgrown and
// keeps the old length along the other where that still serves, so that a drag by the corner
// does not replace it again at the next step.
int NewLength(int length, int had, bool outgrown) {
    if (had <= 0) return length;
    if (length > had) return length + kDragRoom;
    return outgrown && had - length <= 2 * kDragRoom ? had : length;
}

// Each surface owns one bitmap, kept in its property and selected into its DC, which keeps the
// bitmap it was made with in the old-bitmap property until the surface is released.
void Renew(HWND window, const SurfaceProperties& surface, HDC windowDC, SIZE size) {
    const auto current = ValueOf<HBITMAP>(window, surface.bitmap);
    if (current && Serves(current, size)) return;
    const SIZE had = current ? BitmapSize(current) : SIZE{0, 0};
    const bool outgrown = current && (size.cx > had.cx || size.cy > had.cy);
    platform::UniqueBitmap next(CreateCompatibleBitmap(windowDC, NewLength(size.cx, had.cx, outgrown),
                                                       NewLength(size.cy, had.cy, outgrown)));
    if (!next) return;
    const HGDIOBJ displaced = SelectObject(ValueOf<HDC>(window, surface.dc), next.get());
    if (!displaced) return;
    Store(window, surface.bitmap, next.release());
    if (!current) {
        Store(window, surface.oldBitmap, displaced);  // the DC's own first bitmap
        return;
    }
    const platform::UniqueBitmap replaced(current);  // selected nowhere now: deleted here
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

FrameSurfaces RenewFrameSurfaces(HWND window, HDC windowDC, SIZE size) {
    if (!GetWindowValue(window, VelkinCacheDC) && !CreateDCs(window, windowDC))
        return FrameSurfaces{};
    Renew(window, kCache, windowDC, size);
    Renew(window, kBack, windowDC, size);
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
