// A part of an image drawn into a rectangle, the one way the frame puts sprites on a surface.
#pragma once
#include "skin/toolkit/gdiplus_api.h"

namespace skin {

// GdipDrawImageRectRect with pixel units, no attributes: scales when the sizes differ.
void DrawImagePart(GpGraphics* graphics, GpImage* image, float dstX, float dstY, float dstWidth,
                   float dstHeight, float srcX, float srcY, float srcWidth, float srcHeight);

}  // namespace skin
