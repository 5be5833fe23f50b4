#include "skin/toolkit/bmp_layout.h"

namespace skin {
namespace {

constexpr uint64_t kFileHeaderBytes = 14;  // BITMAPFILEHEADER
constexpr uint64_t kHeadersEnd = kFileHeaderBytes + kInfoHeaderBytes;  // 54

// Deep pictures with nothing between the headers and the pixels have their pixels at 54;
// any other picture where its file header says, which must be past its colour table.
bool FindPixels(ByteSpan bytes, const DibLayout& layout, uint64_t& pixelsAt) {
    const uint64_t tableEnd = kFileHeaderBytes + layout.headerSize + layout.colorTableBytes;
    uint32_t fileOffset = 0;
    ReadU32(bytes, 10, fileOffset);
    pixelsAt = layout.bitsPerPixel >= 24 && tableEnd == kHeadersEnd ? kHeadersEnd : fileOffset;
    if (pixelsAt < tableEnd || pixelsAt > bytes.size) return false;
    return layout.rowBytes <= (bytes.size - pixelsAt) / layout.rows;
}

}  // namespace

bool FindBmpParts(ByteSpan bytes, BmpParts& parts) {
    if (!bytes.Holds(0, kHeadersEnd) || bytes.data[0] != 'B' || bytes.data[1] != 'M') return false;
    parts.info = bytes.Slice(kFileHeaderBytes, bytes.size - kFileHeaderBytes);
    return ReadDibLayout(parts.info, parts.layout) && FindPixels(bytes, parts.layout, parts.pixelsAt);
}

}  // namespace skin
