#include <windows.h>

#include "skin/toolkit/dib_layout.h"
#include "skin/toolkit/icon_from_ico.h"

namespace skin {
namespace {

constexpr size_t kIcoHeaderBytes = 6;
constexpr size_t kIcoEntryBytes = 16;
constexpr DWORD kIconFormatVersion = 0x00030000;

bool IsPng(ByteSpan image) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!image.Holds(0, sizeof kSignature)) return false;
    for (size_t i = 0; i < sizeof kSignature; ++i)
        if (image.data[i] != kSignature[i]) return false;
    return true;
}

// The system reads header, colour table, colour rows and mask rows from the image data;
// all of them must be there. PNG images carry their own lengths and are left to the decoder.
bool ImageDataIsWhole(ByteSpan image) {
    if (IsPng(image)) return true;
    DibLayout layout;
    if (!ReadDibLayout(image, layout)) return false;
    const uint64_t rows = layout.rows / 2;  // the height counts colour rows and mask rows
    if (rows == 0) return false;
    const uint64_t rowPair = layout.rowBytes + DibRowBytes(layout.width, 1);
    const uint64_t before = layout.headerSize + layout.colorTableBytes;
    if (before > image.size) return false;
    return rowPair <= (image.size - before) / rows;
}

}  // namespace

platform::UniqueIcon IconFromIcoBytes(ByteSpan bytes, int number, int* width, int* height) {
    if (number < 0) return platform::UniqueIcon();
    const uint64_t entryAt = kIcoHeaderBytes + kIcoEntryBytes * static_cast<uint64_t>(number);
    // Like the directory walk it stands for: the entry must be followed by at least one byte.
    if (bytes.size <= entryAt + kIcoEntryBytes) return platform::UniqueIcon();
    const size_t entry = static_cast<size_t>(entryAt);
    if (width) *width = bytes.data[entry];
    if (height) *height = bytes.data[entry + 1];
    uint32_t dataSize = 0, dataOffset = 0;
    ReadU32(bytes, entry + 8, dataSize);
    ReadU32(bytes, entry + 12, dataOffset);
    if (dataSize == 0 || !bytes.Holds(dataOffset, dataSize)) return platform::UniqueIcon();
    ByteSpan image = bytes.Slice(dataOffset, dataSize);
    if (!ImageDataIsWhole(image)) return platform::UniqueIcon();
    // Not LR_SHARED (as CreateIconFromResource would have it): a shared icon is never freed,
    // and every toolbar item makes one.
    return platform::UniqueIcon(CreateIconFromResourceEx(const_cast<PBYTE>(image.data), dataSize,
                                                         TRUE, kIconFormatVersion, 0, 0,
                                                         LR_DEFAULTSIZE));
}

}  // namespace skin
