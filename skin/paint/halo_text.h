// White text with a soft dark halo, as the frame writes its caption, item labels and status.
#pragma once
#include <windows.h>

#include <string>

#include "skin/toolkit/gdiplus_api.h"

namespace skin {

// Seven draws of `text` (ANSI): six with `HaloBrush` shifted one pixel left or right and at the
// same time up, not or down, then one with `TextBrush` in place. A width and height of 0 give
// no layout box (the text starts at x, y and is neither wrapped nor clipped); `format` may be
// null.
void DrawHaloText(GpGraphics* graphics, const std::string& text, GpFont* font, int x, int y,
                  int width, int height, GpStringFormat* format);

// Every pixel that the same DrawHaloText call can change: the box widened by the halo's pixel
// on each side, or without a box the text's measured extent, widened by the halo and a margin;
// empty when the text cannot be measured.
RECT HaloTextReach(GpGraphics* graphics, const std::string& text, GpFont* font, int x, int y,
                   int width, int height, GpStringFormat* format);

// For text in a box, laid out from the box's left edge (`format` aligns near, left to right),
// whose one line ends, halo and margin included, inside the box: the box's reach cut off where
// the line ends. Such a line is drawn the same in any box it fits so. Empty otherwise.
RECT OneLineReachInBox(GpGraphics* graphics, const std::string& text, GpFont* font, int x, int y,
                       int width, int height, GpStringFormat* format);

}  // namespace skin
