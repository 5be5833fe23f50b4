/*
 * Finds a ZIP archive's central directory and turns its records into ZipEntry values.
 * LocateDirectory searches backward from the file's end for the end record, then takes the
 * directory's place from it or, when a ZIP64 locator stands just before it, from the ZIP64 end
 * record. ReadCentralDirectory loads that whole range into memory and ParseEntry walks it, each
 * successful call moving `at` past one record. Lengths read from the records are compared with the
 * bytes left before they are used.
 */
#include "central_directory.h"

#include <algorithm>
#include <cstdint>

#include "little_endian.h"

namespace platform::zip {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr size_t kEndSize = 22;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kEntrySize = 46;
constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr uint16_t kZip64ExtraId = 0x0001;

struct DirectoryPlace {
    uint64_t entryCount = 0;
    uint64_t size = 0;
    uint64_t offset = 0;
    uint64_t end = 0;  // where the records after the directory start
};

// The end record is the last signature whose comment fits in the file; comments may hold
// anything, the signature included.
bool FindEndRecord(const ByteSource& archive, uint64_t& position, unsigned char (&record)[kEndSize]) {
    if (archive.Size() < kEndSize) return false;
    size_t tailSize = static_cast<size_t>(std::min<uint64_t>(archive.Size(), kEndSize + kMaxCommentSize));
    uint64_t tailStart = archive.Size() - tailSize;
    std::vector<unsigned char> tail(tailSize);
    if (!archive.ReadAt(tailStart, tail.data(), tail.size())) return false;
    // Starts at the last offset where a whole end record fits: in a 100-byte archive the first `i`
    // tested is 78.
    for (size_t i = tailSize - kEndSize + 1; i-- > 0;) {
        const unsigned char* p = tail.data() + i;
        if (Le32(p) == kEndSignature && i + kEndSize + Le16(p + 20) <= tailSize) {
            position = tailStart + i;
            std::copy(p, p + kEndSize, record);
            return true;
        }
    }
    return false;
}

bool ReadZip64Place(const ByteSource& archive, uint64_t endPosition, DirectoryPlace& place) {
    unsigned char locator[kZip64LocatorSize];
    unsigned char record[kZip64EndSize];
    if (endPosition < kZip64LocatorSize) return false;
    if (!archive.ReadAt(endPosition - kZip64LocatorSize, locator, sizeof locator)) return false;
    if (Le32(locator) != kZip64LocatorSignature || Le32(locator + 4) != 0 || Le32(locator + 16) > 1)
        return false;
    // The ZIP64 end record can vary in length, so its place is read from the locator, not counted
    // back from it.
    uint64_t recordPosition = Le64(locator + 8);
    if (!archive.ReadAt(recordPosition, record, sizeof record)) return false;
    if (Le32(record) != kZip64EndSignature || Le32(record + 16) != 0 || Le32(record + 20) != 0)
        return false;
    if (Le64(record + 24) != Le64(record + 32)) return false;  // entries on other disks
    place.entryCount = Le64(record + 32);
    place.size = Le64(record + 40);
    place.offset = Le64(record + 48);
    // The directory has to end before this record, not merely before the plain end record.
    place.end = recordPosition;
    return true;
}

bool LocateDirectory(const ByteSource& archive, DirectoryPlace& place) {
    uint64_t endPosition = 0;
    unsigned char end[kEndSize];
    if (!FindEndRecord(archive, endPosition, end)) return false;
    bool zip64 = false;
    // The locator's presence alone selects ZIP64, whatever the end record's own fields hold.
    if (endPosition >= kZip64LocatorSize) {
        unsigned char signature[4];
        zip64 = archive.ReadAt(endPosition - kZip64LocatorSize, signature, 4) &&
                Le32(signature) == kZip64LocatorSignature;
    }
    if (zip64) {
        if (!ReadZip64Place(archive, endPosition, place)) return false;
    } else {
        // This disk's number, the directory's disk and the entry counts, on this disk and in
        // total, must describe a single-disk archive.
        if (Le16(end + 4) != 0 || Le16(end + 6) != 0 || Le16(end + 8) != Le16(end + 10)) return false;
        place.entryCount = Le16(end + 10);
        place.size = Le32(end + 12);
        place.offset = Le32(end + 16);
        place.end = endPosition;
    }
    // The offset is tested first so that the subtraction cannot wrap, and no sum is formed that
    // could overflow: with end 1000 and offset 900, a size of 100 passes and 101 fails.
    return place.offset <= place.end && place.size <= place.end - place.offset;
}

// Sizes and offset that did not fit their 32-bit fields come from the ZIP64 extra block, in
// this order, each present only when its field holds all ones.
bool ApplyZip64Extra(const unsigned char* extra, size_t extraSize, ZipEntry& entry) {
    // The uncompressed size comes first here, though the entry record stores the compressed size
    // first.
    uint64_t* wide[] = {&entry.size, &entry.compressedSize, &entry.localHeaderOffset};
    bool needed = std::any_of(std::begin(wide), std::end(wide),
                              [](uint64_t* v) { return *v == 0xFFFFFFFFu; });
    if (!needed) return true;
    for (size_t at = 0; at + 4 <= extraSize;) {
        uint16_t id = Le16(extra + at);
        size_t blockSize = Le16(extra + at + 2);
        at += 4;
        if (blockSize > extraSize - at) return false;
        if (id == kZip64ExtraId) {
            const unsigned char* p = extra + at;
            size_t left = blockSize;
            for (uint64_t* v : wide) {
                // A field that holds its real value takes no bytes from the block: if just the
                // offset is all ones, the first 8 bytes are the offset.
                if (*v != 0xFFFFFFFFu) continue;
                if (left < 8) return false;
                *v = Le64(p);
                p += 8;
                left -= 8;
            }
            return true;
        }
        at += blockSize;
    }
    return false;
}

bool ParseEntry(const std::vector<unsigned char>& records, size_t& at, ZipEntry& entry) {
    // `at` stays within the records, since it advances only by lengths checked here, so these
    // subtractions cannot wrap.
    if (records.size() - at < kEntrySize) return false;
    const unsigned char* p = records.data() + at;
    if (Le32(p) != kEntrySignature) return false;
    size_t nameSize = Le16(p + 28), extraSize = Le16(p + 30), commentSize = Le16(p + 32);
    if (records.size() - at - kEntrySize < nameSize + extraSize + commentSize) return false;
    if (Le16(p + 34) != 0 && Le16(p + 34) != 0xFFFF) return false;  // starts on another disk
    entry.flags = Le16(p + 8);
    entry.method = Le16(p + 10);
    entry.crc = Le32(p + 16);
    entry.compressedSize = Le32(p + 20);
    entry.size = Le32(p + 24);
    entry.localHeaderOffset = Le32(p + 42);
    const unsigned char* name = p + kEntrySize;
    entry.rawName.assign(reinterpret_cast<const char*>(name), nameSize);
    if (!ApplyZip64Extra(name + nameSize, extraSize, entry)) return false;
    at += kEntrySize + nameSize + extraSize + commentSize;
    return true;
}

}  // namespace

bool ReadCentralDirectory(const ByteSource& archive, CentralDirectory& directory) {
    DirectoryPlace place;
    if (!LocateDirectory(archive, place) || place.size > SIZE_MAX || place.entryCount > kMostEntries)
        return false;
    // LocateDirectory has kept the size within the archive, so this buffer is no larger than the
    // file.
    std::vector<unsigned char> records(static_cast<size_t>(place.size));
    if (!archive.ReadAt(place.offset, records.data(), records.size())) return false;
    directory.entries.clear();
    directory.offset = place.offset;
    size_t at = 0;
    // The stated count ends the walk: bytes left after the last entry are ignored, while too few
    // records fail in ParseEntry.
    for (uint64_t i = 0; i < place.entryCount; ++i) {
        ZipEntry entry;
        // A failure here leaves the earlier entries in `directory`, so its contents count only
        // when the result is true.
        if (!ParseEntry(records, at, entry)) return false;
        directory.entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace platform::zip
