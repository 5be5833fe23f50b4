/*
 * Reads a window's outer size and skin properties into one set of values, so that a caller can lay
 * out and draw from a single reading.
 */
#include "skin/paint/frame_metrics.h"

#include "skin/state/frame_scale.h"
#include "skin/state/properties.h"

namespace skin {

SIZE WindowSize(HWND window) {
    RECT rect{};
    // A failed read gives an empty size, not leftover values.
    if (!GetWindowRect(window, &rect)) return SIZE{0, 0};
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

FrameMetrics ReadFrameMetrics(HWND window) {
    const SIZE size = WindowSize(window);
    FrameMetrics metrics;
    metrics.width = size.cx;
    metrics.height = size.cy;
    // The scale must be set before the band heights below, which are converted through it.
    metrics.scale = FrameScale(window);
    metrics.bannerHeight = metrics.scale(static_cast<int>(GetWindowValue(window, Velkin_BannerHeight)));
    metrics.statusHeight = metrics.scale(static_cast<int>(GetWindowValue(window, Velkin_StatusHeight)));
    metrics.sizeBox = GetWindowValue(window, Velkin_bSizeBox) == 1;
    metrics.maximized = GetWindowValue(window, Velkin_Maximize) != 0;
    return metrics;
}

}  // namespace skin
