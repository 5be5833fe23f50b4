/*
 * Predicts the colour a sprite should leave on a background and compares it with what a device
 * context really holds. CellMismatches reads the background, has SheetPixel fetch the matching
 * sprite pixel, blends the two with Over and judges the result by ColourDistance; ColourNear
 * applies the same measure to a single pair of colours. PixelCanvas is a separate helper, a filled
 * bitmap to draw in and read back.
 */
#include "tests/unit/skin_pixels.h"

#include <algorithm>
#include <cstdlib>

#include "skin/state/state.h"

namespace skintest {

Rgba SheetPixel(int x, int y) {
    auto* sheet = reinterpret_cast<Gdiplus::GpBitmap*>(skin::Engine()->resources.SpriteSheet.image.get());
    Gdiplus::ARGB argb = 0;
    skin::gdip::GdipBitmapGetPixel(sheet, x, y, &argb);
    return Rgba{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF),
                int(argb >> 24)};
}

COLORREF Over(COLORREF below, Rgba above) {
    // Adding 127 rounds the division to nearest: 200 over 0 at alpha 127 is 25400 / 255, which
    // would truncate to 99 but gives 100 this way.
    auto mix = [&](int under, int over) { return (over * above.a + under * (255 - above.a) + 127) / 255; };
    return RGB(mix(GetRValue(below), above.r), mix(GetGValue(below), above.g),
               mix(GetBValue(below), above.b));
}

COLORREF Over(COLORREF below, COLORREF colour, int alpha) {
    return Over(below, Rgba{GetRValue(colour), GetGValue(colour), GetBValue(colour), alpha});
}

int ColourDistance(COLORREF a, COLORREF b) {
    return std::max({std::abs(int(GetRValue(a)) - int(GetRValue(b))),
                     std::abs(int(GetGValue(a)) - int(GetGValue(b))),
                     std::abs(int(GetBValue(a)) - int(GetBValue(b)))});
}

int CellMismatches(HDC cache, HDC back, RECT rect, int sx, int sy, int tolerance) {
    int wrong = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF expected = Over(GetPixel(back, x, y), SheetPixel(sx + x - rect.left, sy + y - rect.top));
            if (ColourDistance(GetPixel(cache, x, y), expected) > tolerance) ++wrong;
        }
    return wrong;
}

testing::AssertionResult ColourNear(const char* actualText, const char* expectedText,
                                    const char*, COLORREF actual, COLORREF expected,
                                    int tolerance) {
    if (ColourDistance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    char message[256];
    snprintf(message, sizeof message, "%s is RGB(%d, %d, %d), %s is RGB(%d, %d, %d) (tolerance %d)",
             actualText, GetRValue(actual), GetGValue(actual), GetBValue(actual), expectedText,
             GetRValue(expected), GetGValue(expected), GetBValue(expected), tolerance);
    return testing::AssertionFailure() << message;
}

PixelCanvas::PixelCanvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // At 32 bits a pixel the rows have no padding, so At can use the width as the row length.
    bits_ = static_cast<const uint32_t*>(bits);
    previous_ = SelectObject(dc_, bitmap_);
    HBRUSH brush = CreateSolidBrush(fill);
    const RECT whole{0, 0, width, height};
    FillRect(dc_, &whole, brush);
    DeleteObject(brush);
}

PixelCanvas::~PixelCanvas() {
    // A bitmap can't be deleted while it is selected into a DC, so the previous one goes back
    // first.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

COLORREF PixelCanvas::At(int x, int y) const {
    // GDI may still hold batched drawing; it has to reach the bitmap before its memory is read
    // directly.
    GdiFlush();
    const uint32_t pixel = bits_[size_t(y) * size_t(width_) + size_t(x)];
    // The bitmap keeps red in the high byte and blue in the low one, the reverse of a COLORREF.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

}  // namespace skintest
