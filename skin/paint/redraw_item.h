// One item repainted in place, without recomposing the frame: hover and press changes, a new
// status text, a new toolbar item.
#pragma once
#include <windows.h>

#include <cstdint>

namespace skin {

// The item's cell gets the frame background back from the back surface, the item is drawn into
// the cache and the cell copied onto the window at once; nothing is invalidated. Nothing
// happens without a record, for a position outside 1..itemCount, for a hidden item or before
// the frame's first composition.
void RedrawItem(HWND window, int32_t position);

}  // namespace skin
