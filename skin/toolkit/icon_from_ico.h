// Icons made from whole .ico files held in memory. The reader stays inside the bytes it is
// given and refuses files that would lead outside.
#pragma once
#include "platform/dpi_scale.h"
#include "platform/handles.h"
#include "skin/toolkit/bytes.h"

namespace skin {

// Image `number` (from 0) of an .ico file at the system's icon size; the caller owns the icon. The directory entry's
// width and height bytes are written where pointers are given (0 stands for 256, as stored) as
// soon as the entry is read.
platform::UniqueIcon IconFromIcoBytes(ByteSpan bytes, int number, int* width = nullptr,
                                      int* height = nullptr);

// The image of an .ico file for drawing `designSize` pixels square at `scale`: at the design
// scale the first image (the file's 100 % art); at any other the narrowest image at least
// that size times the scale, else the widest (a larger one is scaled down rather than a smaller
// one up), at its own size there. Empty when the file has no readable image.
platform::UniqueIcon IconForScale(ByteSpan bytes, int designSize, platform::DpiScale scale);

}  // namespace skin
