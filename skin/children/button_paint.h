// Skinned push buttons, painted from the control bitmap in the child paint kit.
#pragma once
#include <windows.h>

namespace skin {

// `Velkin_WindowType` of a taken-over push-style button; nonzero marks a button the engine paints.
inline constexpr intptr_t kPushStyleButton = 5;

// `Velkin_DrawState`.
enum DrawState : intptr_t { NormalLook = 0, HoverLook = 1, PressedLook = 2 };

// The face for the engine's draw state (a disabled button shows the disabled face whatever the
// pointer does), from the control bitmap drawn for the button's scale (its skinned frame's, else
// its window's; the nearest at or above it), stretched to the button with its 5-pixel border kept, the text centred on one
// line and cut with an ellipsis; composed off-screen and put on `dc` in one copy.
void DrawSkinnedButton(HWND button, HDC dc);

// Copies `outer` of the control bitmap onto `destination` in nine pieces: the corners as they
// are, the edges stretched along, the middle both ways. `inner` marks the middle piece.
void NineSliceBlt(HDC dc, RECT destination, RECT outer, RECT inner);
// The same from the bitmap selected into `source`.
void NineSliceBlt(HDC dc, HDC source, RECT destination, RECT outer, RECT inner);

}  // namespace skin
