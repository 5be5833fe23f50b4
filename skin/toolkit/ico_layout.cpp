#include "skin/toolkit/ico_layout.h"

#include "skin/toolkit/dib_layout.h"

namespace skin {
namespace {

constexpr uint64_t kIcoHeaderBytes = 6;
constexpr uint64_t kIcoEntryBytes = 16;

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

bool ReadIcoEntry(ByteSpan bytes, int number, IcoEntry& entry) {
    if (number < 0) return false;
    const uint64_t entryAt = kIcoHeaderBytes + kIcoEntryBytes * static_cast<uint64_t>(number);
    // Like the directory walk it stands for: the entry must be followed by at least one byte.
    if (bytes.size <= entryAt + kIcoEntryBytes) return false;
    const size_t at = static_cast<size_t>(entryAt);
    entry.width = bytes.data[at];
    entry.height = bytes.data[at + 1];
    ReadU32(bytes, at + 8, entry.dataSize);
    ReadU32(bytes, at + 12, entry.dataOffset);
    return true;
}

bool IcoImageBytes(ByteSpan bytes, const IcoEntry& entry, ByteSpan& image) {
    if (entry.dataSize == 0 || !bytes.Holds(entry.dataOffset, entry.dataSize)) return false;
    image = bytes.Slice(entry.dataOffset, entry.dataSize);
    return ImageDataIsWhole(image);
}

}  // namespace skin
