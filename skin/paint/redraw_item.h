// One item repainted in place, without recomposing the frame: hover and press changes, a new
// status text, a new toolbar item.
#pragma once
#include <windows.h>

#include <cstdint>

#include "skin/state/records.h"

namespace skin {

// Every pixel the item can draw on (its cell, and its label where that runs beyond) gets the
// frame background back from the back surface, the items there are drawn into the cache as a
// composition draws them, and the area is copied onto the window at once; nothing is
// invalidated. Nothing happens for a position outside 1..itemCount, for a hidden item or before
// the frame's first composition; while a CompositionHold lasts, the hold composes the frame at
// its end instead.
void RedrawItem(const WindowRecord& record, int32_t position);

}  // namespace skin
