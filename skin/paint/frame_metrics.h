// The sizes a frame is painted with: the window's outer size and the band heights kept in its
// properties, in device pixels at the frame's scale. A frameless frame's window and client
// coordinates are the same.
#pragma once
#include <windows.h>

#include "platform/dpi_scale.h"

namespace skin {

struct FrameMetrics {
    int width = 0;         // W, from GetWindowRect
    int height = 0;        // H
    int bannerHeight = 0;  // B, `Velkin_BannerHeight` at the scale
    int statusHeight = 0;  // S, `Velkin_StatusHeight` at the scale; 0 or less: no status strip
    bool sizeBox = false;    // `Velkin_bSizeBox` is 1
    bool maximized = false;  // `Velkin_Maximize` is not 0
    platform::DpiScale scale;  // `Velkin_Dpi`: every other length of the frame goes through it
};

SIZE WindowSize(HWND window);

FrameMetrics ReadFrameMetrics(HWND window);

}  // namespace skin
