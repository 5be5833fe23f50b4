// A window's display scale: the programs lay out and draw in pixels of a 96-DPI screen (design
// pixels), and everything on the screen asks this one value for its device pixels.
#pragma once
#include <windows.h>

namespace platform {

inline constexpr int kDesignDpi = 96;

class DpiScale {
public:
    constexpr DpiScale() = default;
    // Anything below 1 is taken as the design DPI.
    explicit constexpr DpiScale(int dpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}

    constexpr int dpi() const { return dpi_; }
    constexpr bool IsDesign() const { return dpi_ == kDesignDpi; }
    // Design pixels in device pixels, rounded as MulDiv rounds (half away from zero).
    int operator()(int designPixels) const { return MulDiv(designPixels, dpi_, kDesignDpi); }
    RECT operator()(const RECT& design) const {
        return RECT{(*this)(design.left), (*this)(design.top), (*this)(design.right), (*this)(design.bottom)};
    }
    bool operator==(const DpiScale& other) const { return dpi_ == other.dpi_; }
    bool operator!=(const DpiScale& other) const { return dpi_ != other.dpi_; }

private:
    int dpi_ = kDesignDpi;
};

// The DPI the window is shown at: GetDpiForWindow where user32 has it (Windows 10 1607 on), else
// the screen's LOGPIXELSX, which is what an aware program of an older system draws at.
int WindowDpi(HWND window);
inline DpiScale WindowScale(HWND window) { return DpiScale(WindowDpi(window)); }

}  // namespace platform
