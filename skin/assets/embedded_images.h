// The image files compiled into the engine: three at 100 %, and the sprite sheet and the control
// bitmap drawn for the other display scales.
#pragma once
#include "skin/toolkit/bytes.h"

namespace skin {

ByteSpan SpriteSheetPng();    // frame, caption-button and toolbar-item art
// The display scales (as DPI) the sprite sheet and the control bitmap are drawn for, smallest first.
inline constexpr int kArtDpis[] = {96, 120, 144, 168, 192};
// The sheet drawn for one of `kArtDpis`: its pieces at their 100 % places times that scale.
// Empty for any other DPI.
ByteSpan SpriteSheetPngAt(int dpi);
// The control bitmap drawn for one of `kArtDpis` (the same at every place and size times that
// scale); empty for any other DPI.
ByteSpan ControlBitmapBmpAt(int dpi);
ByteSpan ControlBitmapBmp();  // child-button states, magenta as the transparent key
ByteSpan DefaultItemIco();    // toolbar items given no usable icon

}  // namespace skin
