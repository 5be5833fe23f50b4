// The image files compiled into the engine: three at 100 %, and the sprite sheet drawn for the
// other display scales.
#pragma once
#include "skin/toolkit/bytes.h"

namespace skin {

ByteSpan SpriteSheetPng();    // frame, caption-button and toolbar-item art
// The display scales (as DPI) the sprite sheet is drawn for, smallest first.
inline constexpr int kSheetDpis[] = {96, 120, 144, 168, 192};
// The sheet drawn for one of `kSheetDpis`: its pieces at their 100 % places times that scale.
// Empty for any other DPI.
ByteSpan SpriteSheetPngAt(int dpi);
ByteSpan ControlBitmapBmp();  // child-button states, magenta as the transparent key
ByteSpan DefaultItemIco();    // toolbar items given no usable icon

}  // namespace skin
