/*
 * Hands out the embedded image files as pointer-and-length spans, without decoding them. The
 * sprite sheet and the control bitmap are picked by DPI, while the icon is a single file. The DPI
 * must already be one of the listed scales, since nothing here rounds to the nearest.
 */
#include "skin/assets/embedded_images.h"

#include "platform/embedded.h"

// Each use makes the bytes known under the given name and their length under that name plus _size.
LUMORA_EMBEDDED(skin_sprite_sheet_png);
LUMORA_EMBEDDED(skin_sprite_sheet_125_png);
LUMORA_EMBEDDED(skin_sprite_sheet_150_png);
LUMORA_EMBEDDED(skin_sprite_sheet_175_png);
LUMORA_EMBEDDED(skin_sprite_sheet_200_png);
LUMORA_EMBEDDED(skin_control_bmp);
LUMORA_EMBEDDED(skin_control_125_bmp);
LUMORA_EMBEDDED(skin_control_150_bmp);
LUMORA_EMBEDDED(skin_control_175_bmp);
LUMORA_EMBEDDED(skin_control_200_bmp);
LUMORA_EMBEDDED(skin_default_item_ico);

namespace skin {

ByteSpan SpriteSheetPng() { return {skin_sprite_sheet_png, skin_sprite_sheet_png_size}; }
// The file suffix is the scale in percent: 120 / 96 = 1.25, hence _125. A scale added to kArtDpis
// needs a case here and in ControlBitmapBmpAt, or it yields an empty span.
ByteSpan SpriteSheetPngAt(int dpi) {
    switch (dpi) {
        case 96: return SpriteSheetPng();
        case 120: return {skin_sprite_sheet_125_png, skin_sprite_sheet_125_png_size};
        case 144: return {skin_sprite_sheet_150_png, skin_sprite_sheet_150_png_size};
        case 168: return {skin_sprite_sheet_175_png, skin_sprite_sheet_175_png_size};
        case 192: return {skin_sprite_sheet_200_png, skin_sprite_sheet_200_png_size};
        default: return {};
    }
}
ByteSpan ControlBitmapBmp() { return {skin_control_bmp, skin_control_bmp_size}; }
ByteSpan ControlBitmapBmpAt(int dpi) {
    switch (dpi) {
        case 96: return ControlBitmapBmp();
        case 120: return {skin_control_125_bmp, skin_control_125_bmp_size};
        case 144: return {skin_control_150_bmp, skin_control_150_bmp_size};
        case 168: return {skin_control_175_bmp, skin_control_175_bmp_size};
        case 192: return {skin_control_200_bmp, skin_control_200_bmp_size};
        default: return {};
    }
}
ByteSpan DefaultItemIco() { return {skin_default_item_ico, skin_default_item_ico_size}; }

}  // namespace skin
