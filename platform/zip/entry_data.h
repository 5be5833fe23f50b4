// Streams one entry's bytes out of the archive, checking its declared size and CRC-32.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/byte_source.h"
#include "central_directory.h"

namespace platform::zip {

// Takes the next piece of an entry's content; false stops the entry. Called after every read or
// inflate step, with no bytes when an inflate step produced none.
using ChunkSink = std::function<bool(const unsigned char* data, size_t size)>;

// Reused from entry to entry so that many small entries cost no allocations.
class EntryStreamer {
public:
    EntryStreamer();
    ~EntryStreamer();
    EntryStreamer(const EntryStreamer&) = delete;
    EntryStreamer& operator=(const EntryStreamer&) = delete;

    static bool IsSupported(const ZipEntry& entry);
    // Feeds the whole content to `sink`. False on damaged data, a content longer or shorter than
    // declared, or a CRC-32 that does not match; the sink may already have seen part of it.
    bool Stream(const ByteSource& archive, uint64_t dataOffset, const ZipEntry& entry,
                const ChunkSink& sink);

private:
    bool CopyStored(const ByteSource& archive, uint64_t dataOffset, const ZipEntry& entry,
                    const ChunkSink& sink, uint32_t& crc);
    bool Inflate(const ByteSource& archive, uint64_t dataOffset, const ZipEntry& entry,
                 const ChunkSink& sink, uint32_t& crc);

    struct Inflater;
    std::unique_ptr<Inflater> inflater_;
    std::vector<unsigned char> input_;
    std::vector<unsigned char> output_;
};

}  // namespace platform::zip
