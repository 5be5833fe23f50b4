// An archive on disk, opened for reading by absolute offset.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/byte_source.h"
#include "platform/handles.h"

namespace platform::zip {

class ArchiveFile : public ByteSource {
public:
    bool Open(const std::wstring& path);
    uint64_t Size() const override { return size_; }
    // Reads exactly `count` bytes at `offset`; false when the file ends first or a read fails.
    bool ReadAt(uint64_t offset, void* buffer, size_t count) const override;

private:
    UniqueHandle file_;
    uint64_t size_ = 0;  // taken once: the archive is read many times over
};

}  // namespace platform::zip
