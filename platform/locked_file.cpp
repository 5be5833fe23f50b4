#include "platform/locked_file.h"

namespace platform {

bool LockedFile::Open(const std::wstring& path) {
    path_ = path;
    // Read sharing only: a program may still be started from it, but no one may change it.
    file_.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file_);
}

}  // namespace platform
