// One item repainted in place, without recomposing the frame: hover and press changes, a new
// status text, a new toolbar item.
#pragma once
#include <windows.h>

#include <cstdint>

#include "skin/state/records.h"

namespace skin {

// The item's cell gets the frame background back from the back surface, the item is drawn into
// the cache and the cell copied onto the window at once; nothing is invalidated. Nothing
// happens for a position outside 1..itemCount, for a hidden item or before the frame's first
// composition.
void RedrawItem(const WindowRecord& record, int32_t position);

}  // namespace skin
