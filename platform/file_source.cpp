/*
 * Turns a request of any length into a run of positioned reads that together fill the buffer or
 * fail.
 */
#include "platform/file_source.h"

#include "platform/file_offset.h"

namespace platform {

uint64_t FileSource::Size() const {
    LARGE_INTEGER size;
    return GetFileSizeEx(file_, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
}

bool FileSource::ReadAt(uint64_t offset, void* buffer, size_t count) const {
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        OVERLAPPED at = OverlappedAt(offset);
        // ReadFile takes a DWORD count: larger reads go in pieces.
        const DWORD want = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD got = 0;
        // A file that ends before `count` bytes fails the whole call, and the pieces already read
        // stay in the buffer.
        if (!ReadFile(file_, out, want, &got, &at) || got == 0) return false;
        out += got;
        offset += got;
        count -= got;
    }
    return true;
}

}  // namespace platform
