// The frame's window region: its outline with 3 x 3 rounded corners (design pixels), set anew
// as the frame's size or scale changes.
#pragma once
#include <windows.h>

#include "platform/dpi_scale.h"

namespace skin {

// Gives `window` the rounded region of `size`. Setting a region makes the system send the frame
// through a frame change and, with a redraw, repaint all of it: costly at every step of a live
// resize. So a region of the shape the window has already is not set again, only the redraw it
// would have brought is asked for; and `redraw` false leaves the painting to the caller, as after
// a size change, whose handler paints the whole window anew.
void ShapeFrameRegion(HWND window, SIZE size, platform::DpiScale scale, bool redraw);

}  // namespace skin
