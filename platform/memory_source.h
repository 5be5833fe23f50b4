// Bytes held in memory as a ByteSource: the fuzz targets and the parser tests hand the readers
// exactly the bytes they mean, and the version reader its block.
#pragma once
#include <cstring>

#include "platform/byte_source.h"

namespace platform {

class MemorySource : public ByteSource {
public:
    MemorySource(const void* bytes, size_t size) : bytes_(static_cast<const unsigned char*>(bytes)), size_(size) {}

    uint64_t Size() const override { return size_; }
    bool ReadAt(uint64_t offset, void* buffer, size_t count) const override {
        if (offset > size_ || count > size_ - offset) return false;
        if (count > 0) std::memcpy(buffer, bytes_ + offset, count);
        return true;
    }

private:
    const unsigned char* bytes_;
    size_t size_;
};

}  // namespace platform
