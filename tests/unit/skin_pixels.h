// Reading and predicting frame pixels: the sprite sheet's pixels, source-over blending as GDI+
// does it, and colour comparisons with a tolerance for 8-bit rounding.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

namespace skintest {

struct Rgba {
    int r, g, b, a;
};

// Pixel (x, y) of the engine's sprite sheet.
Rgba SheetPixel(int x, int y);

COLORREF Over(COLORREF below, Rgba above);
COLORREF Over(COLORREF below, COLORREF colour, int alpha);

// The largest difference of the three channels.
int ColourDistance(COLORREF a, COLORREF b);

// The number of pixels of `rect` in `cache` that are not the sprite sheet's (from sx, sy) over
// `back`, each channel allowed `tolerance`.
int CellMismatches(HDC cache, HDC back, RECT rect, int sx, int sy, int tolerance = 3);

testing::AssertionResult ColourNear(const char* actualText, const char* expectedText,
                                    const char* toleranceText, COLORREF actual, COLORREF expected,
                                    int tolerance);
#define EXPECT_COLOUR_NEAR(actual, expected, tolerance) \
    EXPECT_PRED_FORMAT3(::skintest::ColourNear, actual, expected, tolerance)

// A 32-bit top-down DIB section in its own memory DC, for drawing and reading back.
class PixelCanvas {
public:
    PixelCanvas(int width, int height, COLORREF fill);
    ~PixelCanvas();
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;
    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    const uint32_t* bits_ = nullptr;
};

}  // namespace skintest
