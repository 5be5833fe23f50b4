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

// Makes the two DCs on first use (from `windowDC`) and sees that each holds a bitmap in the
// window DC's format for a picture of `size`: exactly that size at first; later the bitmap it has
// while that is big enough without being much too big, else a new one, with room to grow where
// the picture outgrew the old one.
FrameSurfaces RenewFrameSurfaces(HWND window, HDC windowDC, SIZE size);

// Deletes both DCs and bitmaps and what the painter kept for the frame, and zeroes their
// properties; a destroyed window's surfaces go with it. Safe to call on a window that has none.
void ReleaseFrameSurfaces(HWND window);

}  // namespace skin
