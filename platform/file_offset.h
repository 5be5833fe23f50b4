// Positioned file I/O: the offset travels with each call, so no shared file pointer is kept in step.
#pragma once
#include <windows.h>

#include <cstdint>

namespace platform {

inline OVERLAPPED OverlappedAt(uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

}  // namespace platform
