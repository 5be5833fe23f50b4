/*
 * Reads the part's pixels as 32-bit ARGB and compares each row with its own first pixel, so rows
 * may differ from one another but columns may not.
 */
#include "skin/paint/uniform_columns.h"

#include <cstdint>

namespace skin {

bool HasUniformColumns(GpImage* image, const SheetRect& part) {
    Gdiplus::ImageType type = Gdiplus::ImageTypeUnknown;
    if (!image || gdip::GdipGetImageType(image, &type) != Gdiplus::Ok || type != Gdiplus::ImageTypeBitmap)
        return false;
    // The casts drop fractions, which the comparison below then catches: an x of 0.5 becomes 0 and
    // the part is refused.
    const Gdiplus::GpRect rect(static_cast<INT>(part.x), static_cast<INT>(part.y),
                               static_cast<INT>(part.width), static_cast<INT>(part.height));
    // Whole pixels only: a part that starts or ends inside a pixel is sampled across it.
    if (rect.Width <= 0 || rect.Height <= 0 || rect.X != part.x || rect.Y != part.y ||
        rect.Width != part.width || rect.Height != part.height)
        return false;
    auto* bitmap = static_cast<Gdiplus::GpBitmap*>(image);
    Gdiplus::BitmapData data{};
    if (gdip::GdipBitmapLockBits(bitmap, &rect, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok)
        return false;
    // Rows AAA and BBB pass; a row AAB clears the flag, which ends both loops.
    bool uniform = true;
    for (UINT row = 0; row < data.Height && uniform; ++row) {
        // The signed offset matters because Stride is negative for a bottom-up bitmap.
        const auto* pixels = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(data.Scan0) +
                                                               static_cast<ptrdiff_t>(row) * data.Stride);
        for (UINT column = 1; column < data.Width && uniform; ++column) uniform = pixels[column] == pixels[0];
    }
    // The loops end through the flag rather than a return, so the bitmap is always unlocked.
    gdip::GdipBitmapUnlockBits(bitmap, &data);
    return uniform;
}

}  // namespace skin
