#include "archive_file.h"

#include <windows.h>

#include "platform/file_offset.h"

namespace platform::zip {

bool ArchiveFile::Open(const std::wstring& path) {
    file_.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size;
    if (!file_ || !GetFileSizeEx(file_.get(), &size)) return false;
    size_ = static_cast<uint64_t>(size.QuadPart);
    return true;
}

bool ArchiveFile::ReadAt(uint64_t offset, void* buffer, size_t count) const {
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        OVERLAPPED at = OverlappedAt(offset);
        DWORD want = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD got = 0;
        if (!ReadFile(file_.get(), out, want, &got, &at) || got == 0) return false;
        out += got;
        offset += got;
        count -= got;
    }
    return true;
}

}  // namespace platform::zip
