// The two off-screen surfaces of a frame window, kept in its window properties: the cache
// (`VelkinCacheDC`, the finished picture) and the back surface (`VelkinBackDC`, the picture
// before caption and items, against which one item is repainted alone).
#pragma once
#include <windows.h>

namespace skin {

struct FrameSurfaces {
    HDC cache = nullptr;
    HDC back = nullptr;
};

// Null DCs before the window's first composition and after its surfaces were released.
FrameSurfaces GetFrameSurfaces(HWND window);

// Makes the two DCs on first use (from `windowDC`) and gives both another bitmap in the window
// DC's format for a picture of `size`: exactly that size at first, then the surface's previous
// bitmap when it is big enough without being much too big, else a new one, longer where the
// picture grew since `previous`. The bitmap the surface had is kept for the next time.
FrameSurfaces RenewFrameSurfaces(HWND window, HDC windowDC, SIZE size, SIZE previous);

// Deletes both DCs and bitmaps, the kept ones too, and zeroes their properties; a destroyed
// window's surfaces go with it. Safe to call on a window that has none.
void ReleaseFrameSurfaces(HWND window);

}  // namespace skin
