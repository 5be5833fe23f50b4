// Colours as GDI+ sees them, and the solid brushes and fonts the engine makes from them.
#pragma once
#include <cstdint>
#include <string>

#include "skin/toolkit/gdiplus_api.h"

namespace skin {

// COLORREF 0x00BBGGRR plus alpha -> ARGB 0xAARRGGBB; the COLORREF's top byte is dropped.
ARGB ColorToArgb(COLORREF colour, int alpha);

// Empty when GDI+ made no brush.
SolidFill CreateSolidFill(ARGB argb);

// Empty when GDI+ knows no family of that name.
OwnedFontFamily CreateFontFamily(const std::wstring& face);

// `style` is a GDI+ FontStyle (0 regular, 1 bold), `unit` a GDI+ Unit (2 pixels).
// Empty when the face is unknown or GDI+ made no font.
OwnedFont CreateSkinFont(const std::wstring& face, float size, int style, int unit);

}  // namespace skin
