// Icons and device-dependent bitmaps made from whole .ico and .bmp files held in memory.
// Both readers stay inside the bytes they are given and refuse files that would lead outside.
#pragma once
#include "platform/handles.h"
#include "skin/bytes.h"

namespace skin {

// Image `number` (from 0) of an .ico file. The directory entry's width and height bytes are
// written where pointers are given (0 stands for 256, as stored) as soon as the entry is read.
platform::UniqueIcon IconFromIcoBytes(ByteSpan bytes, int number, int* width = nullptr,
                                      int* height = nullptr);

// A bitmap in the screen's format from a whole .bmp file (file header, BITMAPINFOHEADER or a
// larger header, colour table, pixels); empty when any part lies outside the bytes.
platform::UniqueBitmap BitmapFromBmpBytes(ByteSpan bytes);

}  // namespace skin
