// The sizes a frame is painted with: the window's outer size and the band heights kept in its
// properties. A frameless frame's window and client coordinates are the same.
#pragma once
#include <windows.h>

namespace skin {

struct FrameMetrics {
    int width = 0;         // W, from GetWindowRect
    int height = 0;        // H
    int bannerHeight = 0;  // B, `Velkin_BannerHeight`
    int statusHeight = 0;  // S, `Velkin_StatusHeight`; 0 or less: no status strip
    bool sizeBox = false;    // `Velkin_bSizeBox` is 1
    bool maximized = false;  // `Velkin_Maximize` is not 0
};

SIZE WindowSize(HWND window);

FrameMetrics ReadFrameMetrics(HWND window);

}  // namespace skin
