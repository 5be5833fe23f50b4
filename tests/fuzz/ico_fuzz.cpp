// .ico files: which bytes are an image, and that they hold what the system reads from them.
#include <cstddef>
#include <cstdint>

#include "skin/toolkit/ico_layout.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/gdi_reads.h"

namespace {

bool IsPng(skin::ByteSpan image) {
    return image.size >= 8 && image.data[0] == 0x89 && image.data[1] == 'P' && image.data[2] == 'N' &&
           image.data[3] == 'G';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const skin::ByteSpan bytes(data, size);
    // The first images, as a toolbar item or the tray would ask for them.
    for (int number = 0; number < 3; ++number) {
        skin::IcoEntry entry;
        if (!skin::ReadIcoEntry(bytes, number, entry)) break;
        FUZZ_CHECK(entry.width >= 0 && entry.width <= 255 && entry.height >= 0 && entry.height <= 255);
        skin::ByteSpan image;
        if (!skin::IcoImageBytes(bytes, entry, image)) continue;
        FUZZ_CHECK(image.data >= data && image.size <= size &&
                   static_cast<size_t>(image.data - data) <= size - image.size);
        if (IsPng(image)) continue;
        // Header and colour table, then colour rows and mask rows for half the height each.
        const GdiReads reads = GdiReadsOf(image);
        FUZZ_CHECK(reads.headerAndColors <= image.size);
        FUZZ_CHECK(reads.rows / 2 > 0);
        FUZZ_CHECK(RowsFit(reads.rows / 2, reads.rowBytes + reads.maskRowBytes,
                           image.size - reads.headerAndColors));
    }
    return 0;
}
