// Sprite pieces and halo labels put on one surface. With a memo, a piece that meets the same
// pixels as in the frame's last composition is copied from there instead of drawn again: the
// pixels come out the same, and GDI+ is spared its slowest work.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "skin/paint/equal_lines.h"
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
    // A part stretched along one axis only whose lines across it are all alike, over a
    // background read line by line: where neighbouring lines of the background are alike for a
    // while, one line of the part is drawn at its own scale and copied along them; the lines
    // between are stretched by GDI+, clipped to them, through the memo, which keeps them while
    // they stand where they stood against the background (beside the size grip, under the
    // banner). What the whole stretch gives, without GDI+ sampling every pixel of it at every
    // new length (and without the first line that Wine's GDI+ leaves undrawn at some lengths).
    // False, having drawn nothing, otherwise.
    bool StretchedAlongEqualLines(GpImage* image, int x, int y, int width, int height,
                                  const SheetRect& source);
    // One line of `source` at its own scale at the start of `lines` (a rectangle one part
    // deep), copied over the rest of them.
    void CopiedLine(GpImage* image, const SheetRect& source, const RECT& lines, LineAxis axis);
    // The stretch of `source` along `axis` over `lines`, from a destination that starts a line
    // or more before them so that none of them is the stretch's first.
    void ClippedStretch(GpImage* image, const SheetRect& source, const RECT& lines,
                        LineAxis axis);
    // `reach`: every pixel the step can change; `key`: what it draws, from (x, y).
    void Draw(RECT reach, int x, int y, std::string key, const std::function<void()>& draw);

    HDC dc_;
    GpGraphics* graphics_;
    DrawingMemo* memo_ = nullptr;
    SIZE covered_{};
};

}  // namespace skin
