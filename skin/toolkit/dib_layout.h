// Where the parts of a device-independent bitmap lie, worked out from its info header alone.
#pragma once
#include <cstdint>

#include "skin/toolkit/bytes.h"

namespace skin {

constexpr uint32_t kInfoHeaderBytes = 40;  // BITMAPINFOHEADER, the smallest header read

struct DibLayout {
    uint32_t headerSize = 0;
    uint64_t width = 0;  // pixels
    uint64_t rows = 0;   // the height's size, whichever way up
    uint16_t bitsPerPixel = 0;
    uint64_t colorTableBytes = 0;  // colour table, and BI_BITFIELDS masks past the header
    uint64_t rowBytes = 0;         // one row of pixels, padded to 4 bytes
};

// Reads the info header at the start of `header`; false for headers GDI could not use without
// reading more than they announce (unknown depth, compressed pixels, empty size).
bool ReadDibLayout(ByteSpan header, DibLayout& layout);

// Bytes of one row of `width` pixels at `bitsPerPixel`, padded to 4 bytes.
uint64_t DibRowBytes(uint64_t width, uint64_t bitsPerPixel);

}  // namespace skin
