// The sprite sheet a frame draws from at its scale: the one drawn for the nearest display scale
// at or above it (a larger one is scaled down rather than a smaller one up; above 200 % the 200 %
// sheet), with its pieces where that scale puts them.
#pragma once
#include "platform/dpi_scale.h"
#include "skin/paint/sprite_sheet.h"
#include "skin/toolkit/gdiplus_api.h"

namespace skin {

struct SheetArt {
    GpImage* image = nullptr;  // null while the engine has no sheet
    platform::DpiScale scale;  // the scale the sheet is drawn for

    // A piece's place on this sheet, from its place on the 100 % sheet.
    SheetRect operator()(const SheetRect& design) const;
};

// The DPI of the sheet a frame at `frame` draws from.
int ArtDpiFor(platform::DpiScale frame);

// That sheet, loaded on first use.
SheetArt SheetArtFor(platform::DpiScale frame);

}  // namespace skin
