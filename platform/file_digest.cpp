/*
 * Hashes the file in 64 KB blocks, counting the bytes as it goes, so memory use does not grow with
 * the file.
 */
#include "platform/file_digest.h"

#include <vector>

namespace platform {

bool DigestOfFile(HANDLE file, FileDigest& digest) {
    Sha256 hash;
    if (!hash.ok()) return false;
    std::vector<unsigned char> buffer(1 << 16);
    uint64_t offset = 0;
    for (;;) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, &at)) {
            // A read at or past the end can fail with this error instead of succeeding with 0
            // bytes; both end the loop normally.
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            return false;
        }
        if (got == 0) break;
        if (!hash.Add(buffer.data(), got)) return false;
        offset += got;
    }
    digest.size = offset;
    return hash.Finish(digest.sha256);
}

}  // namespace platform
