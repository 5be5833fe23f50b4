/*
 * Passes both rectangles straight to GDI+; UnitPixel measures the source in pixels, so a source 20
 * wide drawn 40 wide is doubled.
 */
#include "skin/toolkit/image_part.h"

namespace skin {

void DrawImagePart(GpGraphics* graphics, GpImage* image, float dstX, float dstY, float dstWidth,
                   float dstHeight, float srcX, float srcY, float srcWidth, float srcHeight) {
    gdip::GdipDrawImageRectRect(graphics, image, dstX, dstY, dstWidth, dstHeight, srcX, srcY,
                                srcWidth, srcHeight, Gdiplus::UnitPixel, nullptr, nullptr,
                                nullptr);
}

}  // namespace skin
