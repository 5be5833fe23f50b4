// Where the frame painter puts the items whose place follows the window's size: the caption
// buttons, right to left from the top right corner, and the status text in the status strip.
#pragma once
#include "skin/paint/frame_metrics.h"
#include "skin/state/records.h"

namespace skin {

// A maximize button shares its slot with the restore button that follows it; only one of the
// two is visible at a time. Buttons keep their own y, width and height.
void PlaceCaptionButtons(WindowRecord& record, int frameWidth);

// Nothing without a status strip or without a status item.
void PlaceStatusItem(WindowRecord& record, const FrameMetrics& frame);

}  // namespace skin
