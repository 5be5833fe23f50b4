// Icons made from whole .ico files held in memory. The reader stays inside the bytes it is
// given and refuses files that would lead outside.
#pragma once
#include "platform/handles.h"
#include "skin/toolkit/bytes.h"

namespace skin {

// Image `number` (from 0) of an .ico file; the caller owns the icon. The directory entry's
// width and height bytes are written where pointers are given (0 stands for 256, as stored) as
// soon as the entry is read.
platform::UniqueIcon IconFromIcoBytes(ByteSpan bytes, int number, int* width = nullptr,
                                      int* height = nullptr);

}  // namespace skin
