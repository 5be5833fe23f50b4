// Resizing by the frame's own edges: hit codes, sizing cursors and the start of the system's
// sizing loop. The frame has no system border, so without these it could not be resized.
#pragma once
#include <windows.h>

namespace skin {

// WM_NCHITTEST: the corner (10 px deep) and edge (3 px deep) codes of a resizable frame that is
// not maximised, tested in a fixed order after the caption buttons, which take the pointer
// wherever they are drawn; any other point goes to the previous procedure. It never answers
// HTCAPTION: drags start from client presses.
LRESULT OnNcHitTest(HWND frame, WPARAM wParam, LPARAM lParam);

// WM_NCLBUTTONDOWN: a press on an edge of a frame that is not maximised is sizing with that edge
// (SC_SIZE) and ends there; any other press goes on to the previous procedure.
LRESULT OnNcLButtonDown(HWND frame, WPARAM wParam, LPARAM lParam);

// WM_SETCURSOR: over the frame itself (not a child) and not maximised, the sizing cursor of the
// edge or the arrow; otherwise the previous procedure chooses.
LRESULT OnSetCursor(HWND frame, WPARAM wParam, LPARAM lParam);

}  // namespace skin
