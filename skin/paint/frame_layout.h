// Where the frame painter puts the items whose place follows the window's size or scale: the
// caption buttons, right to left from the top right corner, the status text in the status strip
// and the toolbar items in one row in the banner.
#pragma once
#include "platform/dpi_scale.h"
#include "skin/paint/frame_metrics.h"
#include "skin/state/records.h"

namespace skin {

// Caption buttons in design pixels: all at y 1, 19 high, the close button wider.
inline constexpr int kCaptionButtonY = 1, kCaptionButtonHeight = 19;
inline constexpr int kCloseButtonWidth = 40, kCaptionButtonWidth = 27;

// A maximize button shares its slot with the restore button that follows it; only one of the
// two is visible at a time. Each button takes its kind's size at the frame's scale.
void PlaceCaptionButtons(WindowRecord& record, const FrameMetrics& frame);

// Nothing without a status strip or without a status item.
void PlaceStatusItem(WindowRecord& record, const FrameMetrics& frame);

// The visible toolbar items in their order from the left, `nextToolbarX` (design pixels) after
// the last of them.
void PlaceToolbarItems(WindowRecord& record, platform::DpiScale scale);

// A toolbar item's place for its design x.
RECT ToolbarItemPlace(int designX, platform::DpiScale scale);

}  // namespace skin
