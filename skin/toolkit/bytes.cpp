/*
 * Assembles integers from single bytes, so neither the offset's alignment nor the machine's byte
 * order matters. A failed read leaves `value` untouched.
 */
#include "skin/toolkit/bytes.h"

namespace skin {

bool ReadU16(ByteSpan bytes, size_t offset, uint16_t& value) {
    if (!bytes.Holds(offset, 2)) return false;
    const unsigned char* p = bytes.data + offset;
    // Lowest byte first: 0x34 0x12 gives 0x1234.
    value = static_cast<uint16_t>(p[0] | (p[1] << 8));
    return true;
}

bool ReadU32(ByteSpan bytes, size_t offset, uint32_t& value) {
    if (!bytes.Holds(offset, 4)) return false;
    const unsigned char* p = bytes.data + offset;
    value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
            (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return true;
}

bool ReadI32(ByteSpan bytes, size_t offset, int32_t& value) {
    uint32_t raw = 0;
    if (!ReadU32(bytes, offset, raw)) return false;
    // Keeps the bit pattern: 0xFFFFFFFF becomes -1.
    value = static_cast<int32_t>(raw);
    return true;
}

}  // namespace skin
