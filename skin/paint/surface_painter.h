// Sprite pieces and halo labels put on one surface. With a memo, a piece that meets the same
// pixels as in the frame's last composition is copied from there instead of drawn again: the
// pixels come out the same, and GDI+ is spared its slowest work.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "skin/paint/sprite_sheet.h"
#include "skin/toolkit/gdiplus_api.h"

namespace skin {

class DrawingMemo;

class SurfacePainter {
public:
    // Everything drawn as it comes.
    SurfacePainter(HDC dc, GpGraphics* graphics);
    // Through `memo`; `covered` is the size of the picture on the surface (the frame's size),
    // outside which nothing is kept.
    SurfacePainter(HDC dc, GpGraphics* graphics, DrawingMemo* memo, SIZE covered);

    HDC dc() const { return dc_; }
    GpGraphics* graphics() const { return graphics_; }

    // `DrawImagePart` of `source` into (x, y, width, height).
    void ImagePart(GpImage* image, int x, int y, int width, int height, const SheetRect& source);
    // `DrawHaloText`.
    void HaloText(const std::string& text, GpFont* font, int x, int y, int width, int height,
                  GpStringFormat* format);

private:
    // A part stretched only in width whose columns are all alike, over rows that are each one
    // colour, drawn one column wide at its own scale and copied across: what the stretch gives,
    // without GDI+ sampling every pixel of it (and without the first column that Wine's GDI+
    // leaves undrawn at some widths). False, having drawn nothing, otherwise.
    bool StretchedAsOneColumn(GpImage* image, int x, int y, int width, int height,
                              const SheetRect& source);
    // `reach`: every pixel the step can change; `key`: what it draws, from (x, y).
    void Draw(RECT reach, int x, int y, std::string key, const std::function<void()>& draw);

    HDC dc_;
    GpGraphics* graphics_;
    DrawingMemo* memo_ = nullptr;
    SIZE covered_{};
};

}  // namespace skin
