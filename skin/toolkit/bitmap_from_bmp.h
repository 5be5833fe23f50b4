// Device-dependent bitmaps made from whole .bmp files held in memory. The reader stays inside
// the bytes it is given and refuses files that would lead outside.
#pragma once
#include "platform/handles.h"
#include "skin/toolkit/bytes.h"

namespace skin {

// A bitmap in the screen's format from a whole .bmp file (file header, BITMAPINFOHEADER or a
// larger header, colour table, pixels); empty when any part lies outside the bytes.
platform::UniqueBitmap BitmapFromBmpBytes(ByteSpan bytes);

}  // namespace skin
