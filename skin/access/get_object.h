// WM_GETOBJECT of a skinned frame: readers asking for its client area get the frame's accessible
// object (frame_accessible.h); every other request goes on to the previous procedure, whose
// answer the system completes with its standard objects.
#pragma once
#include <windows.h>

namespace skin {

LRESULT OnGetObject(HWND frame, WPARAM wParam, LPARAM lParam);

}  // namespace skin
