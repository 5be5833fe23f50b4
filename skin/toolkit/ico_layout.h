// Which bytes of a whole .ico file are one of its images, checked to lie inside the file and to
// hold everything the system reads from them. No GDI here: icon_from_ico.cpp makes the icon.
#pragma once
#include <cstdint>

#include "skin/toolkit/bytes.h"

namespace skin {

struct IcoEntry {
    int width = 0;  // as stored: 0 stands for 256
    int height = 0;
    uint32_t dataSize = 0;
    uint32_t dataOffset = 0;
};

// Directory entry `number` (from 0); false when the directory does not reach it.
bool ReadIcoEntry(ByteSpan bytes, int number, IcoEntry& entry);

// The entry's image, when it lies inside the bytes and is whole: a PNG, or a DIB with its header,
// colour table, colour rows and mask rows.
bool IcoImageBytes(ByteSpan bytes, const IcoEntry& entry, ByteSpan& image);

}  // namespace skin
