/*
 * Keeps a frame's scale as its DPI number in a window value and rebuilds the DpiScale on reading.
 */
#include "skin/state/frame_scale.h"

#include "skin/state/properties.h"

namespace skin {

platform::DpiScale FrameScale(HWND frame) {
    return platform::DpiScale(static_cast<int>(GetWindowValue(frame, Velkin_Dpi)));
}

void SetFrameScale(HWND frame, platform::DpiScale scale) { SetWindowValue(frame, Velkin_Dpi, scale.dpi()); }

}  // namespace skin
