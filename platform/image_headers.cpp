/*
 * Follows the headers from the first 64 bytes to the signature they point at; a read that fails on
 * the way, as in a file cut short, makes the answer false.
 */
#include "platform/image_headers.h"

#include <cstdint>

namespace platform {
namespace {

constexpr size_t kDosHeaderSize = 64;
constexpr size_t kNewHeaderOffsetAt = 0x3C;

}  // namespace

bool HasProgramImageHeaders(const ByteSource& bytes) {
    unsigned char dos[kDosHeaderSize];
    if (!bytes.ReadAt(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return false;
    const unsigned char* at = dos + kNewHeaderOffsetAt;
    // The offset is stored low byte first: 80 00 00 00 reads as 0x80. Each byte is widened before
    // its shift, so the top one cannot run into an int's sign bit.
    const uint32_t newHeader = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                               static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    unsigned char signature[4];
    return bytes.ReadAt(newHeader, signature, sizeof signature) && signature[0] == 'P' && signature[1] == 'E' &&
           signature[2] == 0 && signature[3] == 0;
}

}  // namespace platform
