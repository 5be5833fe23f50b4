#include "entry_data.h"

#include <zlib.h>

#include <algorithm>

namespace platform::zip {
namespace {

constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
// Each worker holds one of each buffer: a quarter megabyte keeps inflate fast and eight workers
// within a few megabytes.
constexpr size_t kBufferSize = 256 << 10;

size_t NextChunk(uint64_t left) { return static_cast<size_t>(std::min<uint64_t>(left, kBufferSize)); }

}  // namespace

// One raw-deflate stream, reset for each entry instead of being set up again.
struct EntryStreamer::Inflater {
    z_stream stream{};
    bool ready = false;
    Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (ready) inflateEnd(&stream);
    }
};

EntryStreamer::EntryStreamer()
    : inflater_(std::make_unique<Inflater>()), input_(kBufferSize), output_(kBufferSize) {}

EntryStreamer::~EntryStreamer() = default;

bool EntryStreamer::IsSupported(const ZipEntry& entry) {
    return !entry.IsEncrypted() && (entry.method == kStored || entry.method == kDeflated);
}

bool EntryStreamer::Stream(const ByteSource& archive, uint64_t dataOffset, const ZipEntry& entry,
                           const ChunkSink& sink) {
    uint32_t crc = 0;
    bool complete = entry.method == kStored ? CopyStored(archive, dataOffset, entry, sink, crc)
                                            : Inflate(archive, dataOffset, entry, sink, crc);
    return complete && crc == entry.crc;
}

bool EntryStreamer::CopyStored(const ByteSource& archive, uint64_t dataOffset,
                               const ZipEntry& entry, const ChunkSink& sink, uint32_t& crc) {
    if (entry.compressedSize != entry.size) return false;
    for (uint64_t left = entry.size; left > 0;) {
        size_t chunk = NextChunk(left);
        if (!archive.ReadAt(dataOffset, input_.data(), chunk)) return false;
        crc = crc32(crc, input_.data(), static_cast<uInt>(chunk));
        if (!sink(input_.data(), chunk)) return false;
        dataOffset += chunk;
        left -= chunk;
    }
    return true;
}

bool EntryStreamer::Inflate(const ByteSource& archive, uint64_t dataOffset, const ZipEntry& entry,
                            const ChunkSink& sink, uint32_t& crc) {
    z_stream& z = inflater_->stream;
    if (!inflater_->ready || inflateReset(&z) != Z_OK) return false;
    z.avail_in = 0;
    uint64_t inputLeft = entry.compressedSize;
    uint64_t produced = 0;
    for (;;) {
        if (z.avail_in == 0 && inputLeft > 0) {
            size_t chunk = NextChunk(inputLeft);
            if (!archive.ReadAt(dataOffset, input_.data(), chunk)) return false;
            dataOffset += chunk;
            inputLeft -= chunk;
            z.next_in = input_.data();
            z.avail_in = static_cast<uInt>(chunk);
        }
        z.next_out = output_.data();
        z.avail_out = static_cast<uInt>(output_.size());
        // Z_BUF_ERROR here means the input ran out before the stream ended: a cut entry.
        int status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) return false;
        size_t got = output_.size() - z.avail_out;
        // Checked before anything is handed on: the declared size is a hard limit.
        if (got > entry.size - produced) return false;
        produced += got;
        crc = crc32(crc, output_.data(), static_cast<uInt>(got));
        // Also with nothing: a stream of empty blocks may run long without output, and the sink
        // is where a stop ends the entry.
        if (!sink(output_.data(), got)) return false;
        if (status == Z_STREAM_END) return produced == entry.size;
    }
}

}  // namespace platform::zip
