/*
 * Opens an archive for reading and serves it by absolute offset through FileSource.
 */
#include "archive_file.h"

#include <windows.h>

#include "platform/file_source.h"

namespace platform::zip {

bool ArchiveFile::Open(const std::wstring& path) {
    // Sharing reads only keeps others from writing or deleting the file while it is open, so the
    // size taken below stays true.
    file_.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size;
    if (!file_ || !GetFileSizeEx(file_.get(), &size)) return false;
    size_ = static_cast<uint64_t>(size.QuadPart);
    return true;
}

bool ArchiveFile::ReadAt(uint64_t offset, void* buffer, size_t count) const {
    return FileSource(file_.get()).ReadAt(offset, buffer, count);
}

}  // namespace platform::zip
