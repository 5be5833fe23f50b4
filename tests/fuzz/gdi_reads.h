// What the most generous system reader takes from a DIB's info header before it looks at pixels,
// worked out here from the header's fields independently of the parsers' own layout: the header
// (at least the 40-byte info header and, for BI_BITFIELDS, the three masks after it), then the
// colour table (the stated count up to 256, else the depth's full palette). The ico and bmp
// targets check that these bytes, and the rows, lie inside what the parser accepted.
#pragma once
#include <algorithm>
#include <cstdint>

#include "skin/toolkit/bytes.h"

struct GdiReads {
    uint64_t headerAndColors = 0;
    uint64_t rowBytes = 0;      // one row at the header's depth, padded to 4 bytes
    uint64_t maskRowBytes = 0;  // one row of a 1-bit mask
    uint64_t rows = 0;          // the height's size
};

inline GdiReads GdiReadsOf(skin::ByteSpan header) {
    uint32_t size = 0, compression = 0, colorsUsed = 0;
    int32_t width = 0, height = 0;
    uint16_t bits = 0;
    skin::ReadU32(header, 0, size);
    skin::ReadI32(header, 4, width);
    skin::ReadI32(header, 8, height);
    skin::ReadU16(header, 14, bits);
    skin::ReadU32(header, 16, compression);
    skin::ReadU32(header, 32, colorsUsed);
    const uint64_t masks = compression == 3 ? 12 : 0;
    const uint64_t colors = colorsUsed ? std::min<uint64_t>(colorsUsed, 256)
                            : bits <= 8 ? 1ull << bits
                                        : 0;
    GdiReads reads;
    reads.headerAndColors = std::max<uint64_t>(size, 40 + masks) + 4 * colors;
    const uint64_t w = width < 0 ? 0 : static_cast<uint64_t>(width);
    reads.rowBytes = (w * bits + 31) / 32 * 4;
    reads.maskRowBytes = (w + 31) / 32 * 4;
    reads.rows = static_cast<uint64_t>(height < 0 ? -static_cast<int64_t>(height) : height);
    return reads;
}

// rows × rowBytes fits in `room` bytes, without overflow.
inline bool RowsFit(uint64_t rows, uint64_t rowBytes, uint64_t room) {
    return rows == 0 || rowBytes <= room / rows;
}
