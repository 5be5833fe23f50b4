// The procedures of taken-over children: push-style buttons the engine paints, and every other
// descendant as a container that erases in the face colour and paints the buttons on it.
#pragma once
#include <windows.h>

namespace skin {

// Tracks hover and press into `Velkin_DrawState`, keeps the check state in `Velkin_bCheck`
// (every button-up toggles it) and answers BM_GETCHECK from it.
LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_DRAWITEM: paints a button the engine took over and answers TRUE; anything else goes on to
// the window's previous procedure.
LRESULT OnDrawItem(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Stores a new draw state and has the button repainted (through its parent's WM_DRAWITEM).
void SetDrawState(HWND button, intptr_t state);

// The window's whole rectangle in the face colour.
void EraseWithFace(HWND window, HDC dc);

}  // namespace skin
