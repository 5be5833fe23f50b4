// The three ways the composed frame reaches the screen; each is a copy from the cache surface,
// nothing is drawn. Before the first composition they copy nothing.
#pragma once
#include <windows.h>

namespace skin {

// WM_ERASEBKGND: the whole frame onto `dc`.
void EraseFromCache(HWND window, HDC dc);

// WM_PAINT: the update rectangle, between BeginPaint and EndPaint.
void PaintFromCache(HWND window);

// The two 3-pixel strips beside the panel, from the banner down to the status band, which the
// system's activation and non-client drawing can overwrite.
void RepaintSideBorders(HWND window);

}  // namespace skin
