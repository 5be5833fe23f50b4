/*
 * Checks a .bmp file's layout first, then lets GDI convert its pixels to the screen's format.
 */
#include <windows.h>

#include "skin/toolkit/bitmap_from_bmp.h"
#include "skin/toolkit/bmp_layout.h"
#include "skin/toolkit/window_dc.h"

namespace skin {

platform::UniqueBitmap BitmapFromBmpBytes(ByteSpan bytes) {
    BmpParts parts;
    if (!FindBmpParts(bytes, parts)) return platform::UniqueBitmap();
    // Points into the caller's bytes without copying; GDI reads the colour table from behind this
    // header, so the bytes must outlive the call.
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(parts.info.data);
    ScreenDC screen;
    return platform::UniqueBitmap(CreateDIBitmap(screen.get(), header, CBM_INIT,
                                                 bytes.data + parts.pixelsAt,
                                                 reinterpret_cast<const BITMAPINFO*>(header),
                                                 DIB_RGB_COLORS));
}

}  // namespace skin
