// The program-image decision on any bytes a package might carry.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image_headers.h"
#include "platform/memory_source.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// The headers read straight off the buffer.
bool LooksLikeImage(const uint8_t* data, size_t size) {
    if (size < 64 || data[0] != 'M' || data[1] != 'Z') return false;
    const uint64_t at = data[0x3C] | data[0x3D] << 8 | data[0x3E] << 16 | static_cast<uint64_t>(data[0x3F]) << 24;
    return at + 4 <= size && data[at] == 'P' && data[at + 1] == 'E' && data[at + 2] == 0 && data[at + 3] == 0;
}

// Counts the reads the decision makes and what they asked for.
class WatchedSource : public platform::MemorySource {
public:
    using MemorySource::MemorySource;
    bool ReadAt(uint64_t offset, void* buffer, size_t count) const override {
        ++reads;
        FUZZ_CHECK(count <= 64);
        return MemorySource::ReadAt(offset, buffer, count);
    }
    mutable int reads = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const WatchedSource bytes(data, size);
    const bool image = platform::HasProgramImageHeaders(bytes);
    FUZZ_CHECK(image == LooksLikeImage(data, size));
    // Two small reads at most, whatever the offset says: a file is never read whole for this.
    FUZZ_CHECK(bytes.reads <= 2);
    // Bytes after the headers change nothing: a program stays one whatever follows it.
    if (image) {
        std::vector<uint8_t> longer(data, data + size);
        longer.resize(size + 16, 0xA5);
        FUZZ_CHECK(platform::HasProgramImageHeaders(platform::MemorySource(longer.data(), longer.size())));
    }
    return 0;
}
