// Whether every column of a part of an image is the same, top to bottom. Such a part (a gloss,
// a status band, an edge tile) looks the same stretched to any width: one column of it, repeated.
#pragma once
#include "skin/paint/sprite_sheet.h"
#include "skin/toolkit/gdiplus_api.h"

namespace skin {

// False also when the pixels cannot be read (not a bitmap, a part outside it).
bool HasUniformColumns(GpImage* image, const SheetRect& part);

}  // namespace skin
