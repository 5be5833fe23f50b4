// Builds ZIP archives in memory for tests, including damaged and hostile ones.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ZipTestEntry {
    std::string name;                 // bytes as stored in the archive
    std::string content;              // what the entry holds
    uint16_t method = 8;              // 0 stored, 8 deflated
    uint16_t flags = 0;               // general-purpose flags; bit 11 marks a UTF-8 name
    std::optional<uint32_t> crc;      // claimed CRC-32 instead of the content's
    std::optional<uint64_t> size;     // claimed size instead of the content's
    std::optional<std::string> data;  // stored bytes instead of the encoded content
    // No local record of its own: the central record points at this archive offset instead.
    std::optional<uint64_t> centralOnlyAt;
};

// With `zip64`, every size and offset goes through the ZIP64 extra block and end records.
std::string BuildZip(const std::vector<ZipTestEntry>& entries, bool zip64 = false);

// A deflated entry of `size` zero bytes, built without holding them all in memory.
ZipTestEntry ZeroFilledEntry(const std::string& name, uint64_t size);

// A deflated entry whose stream gives `first` at once, then runs through about `quietBytes` of
// empty blocks that give nothing, then gives `last` and ends: it inflates for long without output.
ZipTestEntry QuietEntry(const std::string& name, const std::string& first, uint64_t quietBytes,
                        const std::string& last);

std::string RawDeflate(const std::string& content);

}  // namespace testsupport
