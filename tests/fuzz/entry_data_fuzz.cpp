// Entry data, stored and deflated, streamed out of an archive held in memory. The streamer reads
// only the entry's own bytes, hands on no more than the stated size, and succeeds exactly when a
// plain decode of the whole data gives the stated size and CRC-32, with the same bytes.
#include <zlib.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/zip/central_directory.h"
#include "platform/zip/entry_data.h"
#include "platform/zip/entry_layout.h"
#include "platform/memory_source.h"
#include "tests/fuzz/fuzz_check.h"

using namespace platform::zip;
using platform::ByteSource;

namespace {

using Bytes = std::vector<unsigned char>;

// By table, apart from the zlib routine the streamer uses.
uint32_t Crc32(const Bytes& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit) c = c >> 1 ^ (0xEDB88320u & (0u - (c & 1)));
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) crc = crc >> 8 ^ table[(crc ^ byte) & 0xFF];
    return ~crc;
}

// The archive, with every read required to lie inside one entry's data.
class EntryBytes : public ByteSource {
public:
    EntryBytes(const ByteSource& archive, uint64_t start, uint64_t size)
        : archive_(archive), start_(start), end_(start + size) {}
    uint64_t Size() const override { return archive_.Size(); }
    bool ReadAt(uint64_t offset, void* buffer, size_t count) const override {
        FUZZ_CHECK(offset >= start_ && offset <= end_ && count <= end_ - offset);
        return archive_.ReadAt(offset, buffer, count);
    }

private:
    const ByteSource& archive_;
    uint64_t start_, end_;
};

// The content a correct streamer gives, decoded the plain way; false when the entry is damaged.
bool ReferenceContent(const Bytes& data, const ZipEntry& entry, Bytes& content) {
    if (entry.method == 0) {
        content = data;
        return data.size() == entry.size && Crc32(content) == entry.crc;
    }
    // All the data at once; the output in pieces, up to one piece beyond the stated size.
    content.clear();
    Bytes piece(1 << 16);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = const_cast<unsigned char*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    int status = Z_OK;
    while (status == Z_OK && content.size() <= entry.size) {
        z.next_out = piece.data();
        z.avail_out = static_cast<uInt>(piece.size());
        status = inflate(&z, Z_NO_FLUSH);  // Z_BUF_ERROR once the data ends before the stream
        content.insert(content.end(), piece.data(), piece.data() + (piece.size() - z.avail_out));
    }
    inflateEnd(&z);
    return status == Z_STREAM_END && content.size() == entry.size && Crc32(content) == entry.crc;
}

void CheckEntry(EntryStreamer& streamer, const ByteSource& archive, uint64_t dataOffset, const ZipEntry& entry) {
    const EntryBytes own(archive, dataOffset, entry.compressedSize);
    Bytes produced;
    bool streamed = streamer.Stream(own, dataOffset, entry, [&](const unsigned char* data, size_t size) {
        FUZZ_CHECK(size <= entry.size - produced.size());  // none at an inflate step without output
        produced.insert(produced.end(), data, data + size);
        return true;
    });
    if (streamed) {
        FUZZ_CHECK(produced.size() == entry.size);
        FUZZ_CHECK(Crc32(produced) == entry.crc);
    }
    Bytes data(static_cast<size_t>(entry.compressedSize)), expected;
    FUZZ_CHECK(archive.ReadAt(dataOffset, data.data(), data.size()));
    FUZZ_CHECK(streamed == ReferenceContent(data, entry, expected));
    if (streamed) FUZZ_CHECK(produced == expected);
    // A sink that says no ends the entry there.
    if (produced.empty()) return;
    int calls = 0;
    FUZZ_CHECK(!streamer.Stream(own, dataOffset, entry, [&](const unsigned char*, size_t) { return ++calls > 1; }));
    FUZZ_CHECK(calls == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Reused from input to input as from entry to entry: what one leaves must not reach the next.
    static EntryStreamer streamer;
    const platform::MemorySource archive(data, size);
    CentralDirectory directory;
    std::vector<uint64_t> dataOffsets;
    if (!ReadCentralDirectory(archive, directory) || !LayOutEntries(archive, directory, dataOffsets)) return 0;
    for (size_t i = 0; i < directory.entries.size(); ++i)
        if (EntryStreamer::IsSupported(directory.entries[i]))
            CheckEntry(streamer, archive, dataOffsets[i], directory.entries[i]);
    return 0;
}
