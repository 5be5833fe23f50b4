/*
 * Wraps GDI+ creation calls so that a failed status becomes an empty owner and a success hands the
 * new object to its owner.
 */
#include "skin/toolkit/colors_fonts.h"

namespace skin {

ARGB ColorToArgb(COLORREF colour, int alpha) {
    const uint32_t red = colour & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = (colour >> 16) & 0xFF;
    // Red and blue trade places: 0x00112233 with alpha 255 becomes 0xFF332211. `alpha` is expected
    // in 0..255.
    return (static_cast<uint32_t>(alpha) << 24) | (red << 16) | (green << 8) | blue;
}

SolidFill CreateSolidFill(ARGB argb) {
    GpSolidFill* brush = nullptr;
    if (gdip::GdipCreateSolidFill(argb, &brush) != Gdiplus::Ok) return SolidFill();
    return SolidFill(brush);
}

OwnedFontFamily CreateFontFamily(const std::wstring& face) {
    GpFontFamily* family = nullptr;
    if (gdip::GdipCreateFontFamilyFromName(face.c_str(), nullptr, &family) != Gdiplus::Ok)
        return OwnedFontFamily();
    return OwnedFontFamily(family);
}

OwnedFont CreateSkinFont(const std::wstring& face, float size, int style, int unit) {
    // The family is needed only while the font is created and is released on return.
    const OwnedFontFamily family = CreateFontFamily(face);
    if (!family) return OwnedFont();
    GpFont* font = nullptr;
    if (gdip::GdipCreateFont(family.get(), size, style, static_cast<Gdiplus::Unit>(unit), &font) !=
        Gdiplus::Ok)
        return OwnedFont();
    return OwnedFont(font);
}

}  // namespace skin
