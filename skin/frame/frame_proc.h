// The window procedure of a skinned frame. It answers the non-client messages so that the
// system draws no caption or border and the client area is the whole window, serves paint
// messages from the frame cache, and hands pointer, sizing and system-command messages to
// their handlers; everything else goes on to the window's previous procedure.
#pragma once
#include <windows.h>

namespace skin {

// The one-shot timer that repaints the side borders 100 ms after an activation change.
inline constexpr UINT_PTR BorderTimerId = 5566;

LRESULT CALLBACK FrameWindowProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace skin
