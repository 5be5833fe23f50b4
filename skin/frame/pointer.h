// The frame's items under the pointer: hover and pressed looks, clicks, and dragging or
// maximising the frame by its banner and status bands.
#pragma once
#include <windows.h>

#include "skin/state/records.h"

namespace skin {

// WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK and WM_MOUSELEAVE of a frame,
// with its record (null while it has none). Pointer messages over items never reach the
// previous procedure; WM_MOUSELEAVE always does.
LRESULT HandlePointerMessage(HWND frame, WindowRecord* record, UINT message, WPARAM wParam, LPARAM lParam);

// Moves the hover and press to the item under (x, y) and performs a completed click; true when
// the point is on a visible caption button or toolbar item. The click calls out to the
// program: the record may be gone when this returns.
bool UpdateItemStates(WindowRecord& record, UINT message, int x, int y);

// The pointer left the frame: no item looks hovered or pressed any more, but a press stays
// recorded, so releasing over the same item after coming back still clicks it.
void ClearItemHighlights(WindowRecord& record);

}  // namespace skin
