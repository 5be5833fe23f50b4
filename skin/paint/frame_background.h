// The frame picture up to its outline: banner colour, background image with its fades, gloss,
// status strip with size grip, client panel and the 5-pixel border. This is what the back
// surface keeps.
#pragma once
#include "skin/paint/frame_metrics.h"

namespace skin {

struct EngineState;
class SurfacePainter;

void DrawFrameBackground(SurfacePainter& painter, const EngineState& engine,
                         const FrameMetrics& frame);

}  // namespace skin
