// Read-only bytes by absolute offset: an archive on disk for the programs, a buffer in memory for
// the parsers' fuzz targets. The directory and layout readers see nothing else.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::zip {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly `count` bytes at `offset`; false when the bytes end first or a read fails.
    virtual bool ReadAt(uint64_t offset, void* buffer, size_t count) const = 0;
};

}  // namespace platform::zip
