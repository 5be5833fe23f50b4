/*
 * Finds each entry's data through its local header, then sorts the records' spans to compare
 * neighbours. The central directory must be read first, as its offset bounds every record. On
 * false, `dataOffsets` may be partly filled.
 */
#include "entry_layout.h"

#include <algorithm>
#include <utility>

#include "little_endian.h"

namespace platform::zip {
namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr size_t kLocalHeaderSize = 30;

bool LocateData(const ByteSource& archive, const CentralDirectory& directory, const ZipEntry& entry,
                uint64_t& dataOffset) {
    unsigned char header[kLocalHeaderSize];
    // The first test keeps the subtraction from wrapping; adding to a huge offset could overflow.
    if (entry.localHeaderOffset > directory.offset ||
        directory.offset - entry.localHeaderOffset < kLocalHeaderSize)
        return false;
    if (!archive.ReadAt(entry.localHeaderOffset, header, sizeof header)) return false;
    if (Le32(header) != kLocalHeaderSignature) return false;
    // Name and extra field lengths may differ from the directory's: a header at 100 with lengths 8
    // and 4 gives 142.
    dataOffset = entry.localHeaderOffset + kLocalHeaderSize + Le16(header + 26) + Le16(header + 28);
    return dataOffset <= directory.offset && entry.compressedSize <= directory.offset - dataOffset;
}

}  // namespace

bool LayOutEntries(const ByteSource& archive, const CentralDirectory& directory,
                   std::vector<uint64_t>& dataOffsets) {
    dataOffsets.clear();
    std::vector<std::pair<uint64_t, uint64_t>> spans;  // [local header, end of data)
    for (const ZipEntry& entry : directory.entries) {
        uint64_t dataOffset = 0;
        if (!LocateData(archive, directory, entry, dataOffset)) return false;
        dataOffsets.push_back(dataOffset);
        spans.emplace_back(entry.localHeaderOffset, dataOffset + entry.compressedSize);
    }
    std::sort(spans.begin(), spans.end());
    // Once sorted, disjoint neighbours mean no overlap anywhere; [0,50) and [50,90) may touch.
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second) return false;
    return true;
}

}  // namespace platform::zip
