// The frame picture up to its outline: banner colour, background image with its fades, gloss,
// status strip with size grip, client panel and the 5-pixel border. This is what the back
// surface keeps.
#pragma once
#include "skin/paint/frame_metrics.h"
#include "skin/toolkit/gdiplus_api.h"

namespace skin {

struct EngineState;

void DrawFrameBackground(GpGraphics* graphics, const EngineState& engine,
                         const FrameMetrics& frame);

}  // namespace skin
