// A view of bytes handed to the engine, and bounds-checked little-endian reads from it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace skin {

struct ByteSpan {
    const unsigned char* data = nullptr;
    size_t size = 0;

    ByteSpan() = default;
    ByteSpan(const void* bytes, size_t length)
        : data(static_cast<const unsigned char*>(bytes)), size(length) {}
    ByteSpan(const std::string& bytes) : ByteSpan(bytes.data(), bytes.size()) {}

    bool empty() const { return size == 0; }
    // True when [offset, offset + length) lies inside the bytes (no overflow on huge values).
    bool Holds(uint64_t offset, uint64_t length) const {
        return offset <= size && length <= size - offset;
    }
    ByteSpan Slice(size_t offset, size_t length) const { return {data + offset, length}; }
};

// Reads fail (false) instead of reading outside the bytes.
bool ReadU16(ByteSpan bytes, size_t offset, uint16_t& value);
bool ReadU32(ByteSpan bytes, size_t offset, uint32_t& value);
bool ReadI32(ByteSpan bytes, size_t offset, int32_t& value);

}  // namespace skin
