// The frame's picture against the window's state: after any change of state, the frame must
// have been composed at the window's present size with the caption buttons of that state.
#pragma once
#include <windows.h>

namespace skintest {

// Expects the composed size to be the window's, the maximise and restore buttons to show as the
// window is (zoomed or not), and the close button and the shown one of those two to be drawn
// from their sprite cells at the frame's right end. Works on any attached frame with a maximise
// button (close at position 1, maximise 2, restore 3).
void ExpectPictureOfState(HWND frame);

}  // namespace skintest
