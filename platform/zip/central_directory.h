// The archive's table of contents, read from its central directory (ZIP64 included).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_source.h"

namespace platform::zip {

struct ZipEntry {
    std::string rawName;  // as stored; its encoding depends on flag bit 11
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localHeaderOffset = 0;

    bool NameIsUtf8() const { return (flags & 0x0800) != 0; }
    bool IsEncrypted() const { return (flags & 0x0001) != 0; }
};

// The most entries an archive may list: as many as a plain (not ZIP64) archive can count. No
// package comes near it, and each entry may cost a file on disk.
constexpr uint64_t kMostEntries = 0xFFFF;

struct CentralDirectory {
    std::vector<ZipEntry> entries;  // in directory order
    uint64_t offset = 0;            // entry data lies below this offset
};

// False when the archive has no readable central directory, spans several disks, lists more than
// kMostEntries entries, or an entry record is malformed.
bool ReadCentralDirectory(const ByteSource& archive, CentralDirectory& directory);

}  // namespace platform::zip
