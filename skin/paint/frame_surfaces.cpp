#include "skin/paint/frame_surfaces.h"

#include "platform/handles.h"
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

void SelectNewBitmap(HWND window, const SurfaceProperties& surface, HDC windowDC, int width,
                     int height) {
    platform::UniqueBitmap bitmap(CreateCompatibleBitmap(windowDC, width, height));
    if (!bitmap) return;
    HGDIOBJ displaced = SelectObject(ValueOf<HDC>(window, surface.dc), bitmap.get());
    Store(window, surface.oldBitmap, displaced);
    Store(window, surface.bitmap, bitmap.release());  // the property owns it from here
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

FrameSurfaces RenewFrameSurfaces(HWND window, HDC windowDC, int width, int height) {
    if (!GetWindowValue(window, VelkinCacheDC) && !CreateDCs(window, windowDC))
        return FrameSurfaces{};
    for (const SurfaceProperties* surface : {&kCache, &kBack}) DropBitmap(window, *surface);
    for (const SurfaceProperties* surface : {&kCache, &kBack})
        SelectNewBitmap(window, *surface, windowDC, width, height);
    return GetFrameSurfaces(window);
}

void ReleaseFrameSurfaces(HWND window) {
    for (const SurfaceProperties* surface : {&kCache, &kBack}) {
        DropBitmap(window, *surface);
        platform::UniqueDC dc(ValueOf<HDC>(window, surface->dc));
        Store(window, surface->dc, nullptr);
    }
}

}  // namespace skin
