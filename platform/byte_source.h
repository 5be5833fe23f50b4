// Read-only bytes by absolute offset: a file for the programs, a buffer in memory for the
// parsers' fuzz targets and tests. The readers (archive directories, entry data, program images,
// version blocks) see nothing else, so no length they read can take them past the bytes there are.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly `count` bytes at `offset`; false when the bytes end first or a read fails.
    virtual bool ReadAt(uint64_t offset, void* buffer, size_t count) const = 0;
};

}  // namespace platform
