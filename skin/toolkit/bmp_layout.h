// Where the parts of a whole .bmp file lie, checked to stay inside the file. No GDI here:
// bitmap_from_bmp.cpp makes the bitmap.
#pragma once
#include <cstdint>

#include "skin/toolkit/bytes.h"
#include "skin/toolkit/dib_layout.h"

namespace skin {

struct BmpParts {
    ByteSpan info;          // from the info header (offset 14) to the end of the file
    DibLayout layout;       // read from that header
    uint64_t pixelsAt = 0;  // where the pixel rows start, from the start of the file
};

// False when the bytes are no .bmp file (file header, BITMAPINFOHEADER or a larger header,
// colour table, pixels) or any part of it lies outside them.
bool FindBmpParts(ByteSpan bytes, BmpParts& parts);

}  // namespace skin
