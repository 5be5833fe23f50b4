// A frame moved to a monitor of another scale, or whose monitor's scale was changed.
#pragma once
#include <windows.h>

#include "skin/state/records.h"

namespace skin {

// WM_DPICHANGED (wParam: the new DPI in both words; lParam: the system's suggested window
// rectangle): the frame takes the rectangle and is laid out and composed again at the new scale
// (metrics, fonts, art), then the previous procedure sees the message. `record` may be null.
LRESULT OnDpiChanged(HWND frame, WindowRecord* record, WPARAM wParam, LPARAM lParam);

}  // namespace skin
