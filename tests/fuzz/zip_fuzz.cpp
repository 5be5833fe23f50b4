// The ZIP end records, central directory and local headers, on an archive held in memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/zip/central_directory.h"
#include "platform/zip/entry_layout.h"
#include "platform/memory_source.h"
#include "tests/fuzz/fuzz_check.h"

using namespace platform::zip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::MemorySource archive(data, size);
    CentralDirectory directory;
    if (!ReadCentralDirectory(archive, directory)) return 0;
    FUZZ_CHECK(directory.entries.size() <= kMostEntries);
    FUZZ_CHECK(directory.offset <= size);

    std::vector<uint64_t> dataOffsets;
    if (!LayOutEntries(archive, directory, dataOffsets)) return 0;
    FUZZ_CHECK(dataOffsets.size() == directory.entries.size());
    // Every entry's local header and data lie below the central directory, each on bytes of
    // its own.
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    for (size_t i = 0; i < dataOffsets.size(); ++i) {
        const ZipEntry& entry = directory.entries[i];
        FUZZ_CHECK(entry.localHeaderOffset + 30 <= dataOffsets[i]);
        FUZZ_CHECK(dataOffsets[i] <= directory.offset);
        FUZZ_CHECK(entry.compressedSize <= directory.offset - dataOffsets[i]);
        spans.emplace_back(entry.localHeaderOffset, dataOffsets[i] + entry.compressedSize);
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i) FUZZ_CHECK(spans[i - 1].second <= spans[i].first);
    return 0;
}
