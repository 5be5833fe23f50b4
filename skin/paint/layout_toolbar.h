// The toolbar band laid out again after an item left it, without recomposing the frame.
#pragma once
#include <windows.h>

namespace skin {

// The visible toolbar items move to x = 5, 67, 129, ... in list order; the band is redrawn in
// the cache from the back surface and copied to the screen. Nothing before the frame's first
// composition.
void LayoutToolbar(HWND frame);

}  // namespace skin
