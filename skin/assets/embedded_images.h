// The three image files compiled into the engine.
#pragma once
#include "skin/toolkit/bytes.h"

namespace skin {

ByteSpan SpriteSheetPng();    // frame, caption-button and toolbar-item art
ByteSpan ControlBitmapBmp();  // child-button states, magenta as the transparent key
ByteSpan DefaultItemIco();    // toolbar items given no usable icon

}  // namespace skin
