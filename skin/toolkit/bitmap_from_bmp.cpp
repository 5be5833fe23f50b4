#include <windows.h>

#include "skin/toolkit/dib_layout.h"
#include "skin/toolkit/bitmap_from_bmp.h"
#include "skin/toolkit/window_dc.h"

namespace skin {
namespace {

constexpr size_t kFileHeaderBytes = sizeof(BITMAPFILEHEADER);  // 14
constexpr uint32_t kHeadersEnd = kFileHeaderBytes + sizeof(BITMAPINFOHEADER);  // 54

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

platform::UniqueBitmap BitmapFromBmpBytes(ByteSpan bytes) {
    if (!bytes.Holds(0, kHeadersEnd) || bytes.data[0] != 'B' || bytes.data[1] != 'M')
        return platform::UniqueBitmap();
    ByteSpan info = bytes.Slice(kFileHeaderBytes, bytes.size - kFileHeaderBytes);
    DibLayout layout;
    uint64_t pixelsAt = 0;
    if (!ReadDibLayout(info, layout) || !FindPixels(bytes, layout, pixelsAt))
        return platform::UniqueBitmap();
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(info.data);
    ScreenDC screen;
    return platform::UniqueBitmap(CreateDIBitmap(screen.get(), header, CBM_INIT,
                                                 bytes.data + pixelsAt,
                                                 reinterpret_cast<const BITMAPINFO*>(header),
                                                 DIB_RGB_COLORS));
}

}  // namespace skin
