#include "skin/assets/embedded_images.h"

#include "platform/embedded.h"

LUMORA_EMBEDDED(skin_sprite_sheet_png);
LUMORA_EMBEDDED(skin_control_bmp);
LUMORA_EMBEDDED(skin_default_item_ico);

namespace skin {

ByteSpan SpriteSheetPng() { return {skin_sprite_sheet_png, skin_sprite_sheet_png_size}; }
ByteSpan ControlBitmapBmp() { return {skin_control_bmp, skin_control_bmp_size}; }
ByteSpan DefaultItemIco() { return {skin_default_item_ico, skin_default_item_ico_size}; }

}  // namespace skin
