#include "skin/toolkit/dib_layout.h"

namespace skin {
namespace {

// Compression values of the info header (BI_RGB, BI_BITFIELDS).
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;

bool IsKnownDepth(uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

uint64_t DibRowBytes(uint64_t width, uint64_t bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

bool ReadDibLayout(ByteSpan header, DibLayout& layout) {
    int32_t width = 0, height = 0;
    uint16_t planes = 0;
    uint32_t compression = 0, colorsUsed = 0;
    if (!ReadU32(header, 0, layout.headerSize) || layout.headerSize < kInfoHeaderBytes ||
        !header.Holds(0, layout.headerSize))
        return false;
    ReadI32(header, 4, width);
    ReadI32(header, 8, height);
    ReadU16(header, 12, planes);
    ReadU16(header, 14, layout.bitsPerPixel);
    ReadU32(header, 16, compression);
    ReadU32(header, 32, colorsUsed);
    if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1 ||
        !IsKnownDepth(layout.bitsPerPixel))
        return false;
    const bool bitfields = compression == kBitFields &&
                           (layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32);
    if (compression != kUncompressed && !bitfields) return false;

    // As many entries as the most generous reader takes: the stated count up to 256, else
    // the full palette of the depth.
    const uint32_t colors = colorsUsed != 0 ? (colorsUsed < 256 ? colorsUsed : 256)
                            : layout.bitsPerPixel <= 8 ? 1u << layout.bitsPerPixel
                                                       : 0;
    // The three masks of BI_BITFIELDS are read right after the 40-byte header whatever size the
    // header states: a larger one holds them, a header of 41 to 51 bytes only part of them.
    const uint64_t masksEnd = bitfields ? kInfoHeaderBytes + 12 : 0;
    const uint64_t masksPastHeader = masksEnd > layout.headerSize ? masksEnd - layout.headerSize : 0;
    layout.colorTableBytes = 4ull * colors + masksPastHeader;
    layout.width = static_cast<uint64_t>(width);
    layout.rowBytes = DibRowBytes(layout.width, layout.bitsPerPixel);
    layout.rows = static_cast<uint64_t>(height < 0 ? -static_cast<int64_t>(height) : height);
    return true;
}

}  // namespace skin
