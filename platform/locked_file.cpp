#include "platform/locked_file.h"

namespace platform {

bool LockedFile::Open(const std::wstring& path) {
    path_ = path;
    // No write sharing: a program may still be started from it and it may move, but no one
    // may change its bytes.
    file_.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file_);
}

}  // namespace platform
