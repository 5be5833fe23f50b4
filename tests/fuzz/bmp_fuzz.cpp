// .bmp files: where header, colour table and pixels lie, and that they lie inside the file.
#include <cstddef>
#include <cstdint>

#include "skin/toolkit/bmp_layout.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/gdi_reads.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const skin::ByteSpan bytes(data, size);
    skin::BmpParts parts;
    if (!skin::FindBmpParts(bytes, parts)) return 0;
    FUZZ_CHECK(parts.info.data == data + 14 && parts.info.size == size - 14);
    // GDI reads the header and colour table from the info header, the rows from the pixels.
    const GdiReads reads = GdiReadsOf(parts.info);
    FUZZ_CHECK(reads.headerAndColors <= parts.info.size);
    FUZZ_CHECK(parts.pixelsAt <= size && reads.rows > 0);
    FUZZ_CHECK(RowsFit(reads.rows, reads.rowBytes, size - parts.pixelsAt));
    return 0;
}
