// An open file as a ByteSource, read by offset through a handle someone else owns (a LockedFile):
// the file pointer is left alone.
#pragma once
#include <windows.h>

#include "platform/byte_source.h"

namespace platform {

class FileSource : public ByteSource {
public:
    explicit FileSource(HANDLE file) : file_(file) {}

    uint64_t Size() const override;  // 0 when the size cannot be had
    bool ReadAt(uint64_t offset, void* buffer, size_t count) const override;

private:
    HANDLE file_;
};

}  // namespace platform
