// Where a maximised frame goes: the work area of the monitor it belongs to, a strip left for an
// auto-hidden taskbar, told to the system in the terms it reads and held there whatever it makes
// of them.
#pragma once
#include <windows.h>

namespace skin {

// The edges of a monitor that hold an auto-hidden taskbar, as bits.
enum AutoHideEdge : unsigned {
    kAutoHideLeft = 1,
    kAutoHideTop = 2,
    kAutoHideRight = 4,
    kAutoHideBottom = 8,
};

// How much of an auto-hidden taskbar's edge a maximised frame leaves free, so that the pointer
// can still bring the taskbar up there.
constexpr int kAutoHideStrip = 2;

// The work area less a strip on each edge in `autoHideEdges`.
RECT PlaceLeavingAutoHideStrips(const RECT& work, unsigned autoHideEdges);

// The maximised size as WM_GETMINMAXINFO must give it: the system reads it for the primary
// monitor and, when it is at least the primary's size, adds the difference between the frame's
// monitor and the primary. A place that no size reaches that way gets the smaller size; the
// frame's position guard then takes it to the place.
SIZE MaxSizeForPrimary(SIZE place, SIZE monitor, SIZE primary);

// WM_GETMINMAXINFO's maximised size and position for the frame's place.
void SetMaximisedPlace(HWND frame, MINMAXINFO& info);

// WM_WINDOWPOSCHANGING: a maximised frame that is moved or sized lands on its place, on the
// monitor of its restored rectangle.
void HoldMaximisedPlace(HWND frame, WINDOWPOS& position);

}  // namespace skin
