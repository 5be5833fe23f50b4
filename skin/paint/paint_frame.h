// Composition of a skinned frame's picture into its cache surface.
#pragma once
#include <windows.h>

namespace skin {

// Composes the frame when `force` is nonzero or the window's size differs from the size it was
// last composed at; otherwise does nothing at all. Puts nothing on the screen: callers
// invalidate the window or rely on a coming paint. Also sets the rounded window region. While a
// CompositionHold lasts on the frame, a composition is left to the hold's end.
void PaintFrame(HWND window, int force);

}  // namespace skin
