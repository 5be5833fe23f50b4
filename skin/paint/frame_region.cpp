/*
 * Builds the rounded outline and hands it to the window only if it differs from the present one.
 */
#include "skin/paint/frame_region.h"

#include "platform/handles.h"

namespace skin {
namespace {

constexpr int kRegionCorner = 3;

bool HasRegion(HWND window, HRGN shape) {
    // GetWindowRgn copies into a region that must already exist, hence the empty one.
    const platform::UniqueRegion present(CreateRectRgn(0, 0, 0, 0));
    return present && GetWindowRgn(window, present.get()) != ERROR &&
           EqualRgn(present.get(), shape);
}

}  // namespace

void ShapeFrameRegion(HWND window, SIZE size, platform::DpiScale scale, bool redraw) {
    const int corner = scale(kRegionCorner);
    // The region leaves out its right and bottom edges, so a 300 x 200 frame needs 301 and 201.
    platform::UniqueRegion region(CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, corner, corner));
    if (!region) return;
    if (HasRegion(window, region.get())) {
        if (redraw) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        return;
    }
    if (SetWindowRgn(window, region.get(), redraw)) region.release();  // the system's now
}

}  // namespace skin
