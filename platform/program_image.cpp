#include "platform/program_image.h"

#include <cstdint>

#include "platform/file_offset.h"

namespace platform {
namespace {

constexpr DWORD kDosHeaderSize = 64;
constexpr DWORD kNewHeaderOffsetAt = 0x3C;

bool ReadExactly(HANDLE file, uint64_t offset, void* buffer, DWORD size) {
    OVERLAPPED at = OverlappedAt(offset);
    DWORD got = 0;
    return ReadFile(file, buffer, size, &got, &at) && got == size;
}

}  // namespace

bool IsProgramImage(const LockedFile& file) {
    unsigned char dos[kDosHeaderSize];
    if (!file.handle() || !ReadExactly(file.handle(), 0, dos, sizeof dos)) return false;
    if (dos[0] != 'M' || dos[1] != 'Z') return false;
    const unsigned char* at = dos + kNewHeaderOffsetAt;
    uint32_t newHeader = static_cast<uint32_t>(at[0] | at[1] << 8 | at[2] << 16) | static_cast<uint32_t>(at[3]) << 24;
    unsigned char signature[4];
    return ReadExactly(file.handle(), newHeader, signature, sizeof signature) && signature[0] == 'P' &&
           signature[1] == 'E' && signature[2] == 0 && signature[3] == 0;
}

}  // namespace platform
