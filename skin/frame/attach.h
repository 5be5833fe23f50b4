// Turning a top-level window into a skinned frame, and handing it back when it is destroyed.
#pragma once
#include <windows.h>

#include <optional>

namespace skin {

inline constexpr int kDefaultMinWidth = 150, kDefaultMinHeight = 100;

// AttachWindow's settings; an empty optional takes the default.
struct AttachSettings {
    std::optional<int> bannerHeight;    // 80; raised to 26 at least
    std::optional<int> statusHeight;    // 26; 0 or less: no status strip
    std::optional<bool> minimizeButton;  // the window's WS_MINIMIZEBOX
    std::optional<bool> maximizeButton;  // WS_MAXIMIZEBOX and an enabled SC_MAXIMIZE
    bool helpButton = false;
    bool mainMenuButton = false;
    bool resizable = false;
    std::optional<int> minWidth;   // 150
    std::optional<int> minHeight;  // 100
};

// The first attach subclasses the window with FrameWindowProc, strips its caption and system
// border, records its settings and builds its record with the caption buttons and the status
// item. A later attach only takes new band heights. Both skin the children when child skinning
// is on and paint the frame. False only when `window` is not a window.
bool AttachWindow(HWND window, const AttachSettings& settings);

// WM_DESTROY: the previous procedure goes back in place, the window's record leaves the list
// (the others are numbered again) and its drawing surfaces are released; then the previous
// procedure sees WM_DESTROY.
LRESULT DetachWindow(HWND frame, WPARAM wParam, LPARAM lParam);

}  // namespace skin
