#include "staged_file.h"

#include <windows.h>

namespace platform::zip {

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() {
    file_.reset();
    if (!tempPath_.empty()) DeleteFileW(tempPath_.c_str());
    tempPath_.clear();
}

bool StagedFile::Create(const std::wstring& folder) {
    Discard();
    wchar_t name[MAX_PATH];
    // GetTempFileNameW creates the file under a name nobody else holds.
    if (GetTempFileNameW(folder.c_str(), L"lzx", 0, name) == 0) return false;
    tempPath_ = name;
    file_.reset(CreateFileW(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    return static_cast<bool>(file_);
}

bool StagedFile::Write(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file_.get(), bytes, want, &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

bool StagedFile::Commit(const std::wstring& target) {
    if (!file_) return false;
    file_.reset();
    DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
        if ((attributes & FILE_ATTRIBUTE_READONLY) &&
            !SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
            return false;
    }
    if (!MoveFileExW(tempPath_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
    tempPath_.clear();
    return true;
}

}  // namespace platform::zip
