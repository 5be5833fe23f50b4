/*
 * Assembles ZIP archives byte by byte in a string. BuildZip encodes each entry, appends its local
 * record and data to the output, and gathers the central records in a second string that follows
 * them, before the end records. Values an entry claims for itself replace the computed ones
 * unchecked, which is how archives that contradict themselves are made. QuietEntry and
 * ZeroFilledEntry prepare entries whose deflate data is put together from repeated pieces, so that
 * large or slow streams cost little to build.
 */
#include "zip_writer.h"

#include <zlib.h>

#include <stdexcept>
#include <utility>

namespace testsupport {
namespace {

constexpr uint32_t kAllOnes = 0xFFFFFFFF;

// Low byte first, as ZIP and stored deflate blocks want it; higher bits are dropped. Through
// Put32, 0x06054b50 becomes the bytes 50 4b 05 06.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void Put64(std::string& out, uint64_t v) {
    Put32(out, static_cast<uint32_t>(v));
    Put32(out, static_cast<uint32_t>(v >> 32));
}

// What the headers will state: the packed size is always data.size(), while crc and size may be
// claims that do not fit the data.
struct Encoded {
    std::string data;
    uint32_t crc;
    uint64_t size;
};

Encoded Encode(const ZipTestEntry& entry) {
    Encoded e;
    // Given data wins over the method. Otherwise only method 8 is compressed; content under
    // another method number goes in unchanged.
    e.data = entry.data ? *entry.data : entry.method == 8 ? RawDeflate(entry.content) : entry.content;
    e.crc = entry.crc ? *entry.crc
                      : static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.content.data()),
                                                    static_cast<uInt>(entry.content.size())));
    e.size = entry.size ? *entry.size : entry.content.size();
    return e;
}

// The header fields shared by local and central records, from "version needed" to "extra length".
void PutCommonFields(std::string& out, const ZipTestEntry& entry, const Encoded& e, bool zip64,
                     size_t extraSize) {
    // Version 4.5 of the format is needed for ZIP64, 2.0 for deflate.
    Put16(out, zip64 ? 45 : 20);
    Put16(out, entry.flags);
    Put16(out, entry.method);
    Put32(out, 0);  // DOS time and date
    Put32(out, e.crc);
    // All ones send the reader to the ZIP64 extra block for the real value. Without zip64 only the
    // low 32 bits are kept.
    Put32(out, zip64 ? kAllOnes : static_cast<uint32_t>(e.data.size()));
    Put32(out, zip64 ? kAllOnes : static_cast<uint32_t>(e.size));
    Put16(out, static_cast<uint32_t>(entry.name.size()));
    Put16(out, static_cast<uint32_t>(extraSize));
}

void PutEndRecords(std::string& out, size_t count, uint64_t directoryOffset, bool zip64) {
    // Taken before anything is appended: at this point the directory is the last thing in `out`.
    uint64_t directorySize = out.size() - directoryOffset;
    if (zip64) {
        uint64_t recordOffset = out.size();
        Put32(out, 0x06064b50);
        // Two 16-bit, two 32-bit and four 64-bit fields follow: 4 + 8 + 32 = 44.
        Put64(out, 44);  // size of the rest of the record
        Put16(out, 45);
        Put16(out, 45);
        Put32(out, 0);
        Put32(out, 0);
        Put64(out, count);
        Put64(out, count);
        Put64(out, directorySize);
        Put64(out, directoryOffset);
        // The locator, which a reader finds just before the classic end record, leads back to the
        // ZIP64 record through recordOffset.
        Put32(out, 0x07064b50);
        Put32(out, 0);
        Put64(out, recordOffset);
        Put32(out, 1);
    }
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, zip64 ? 0xFFFF : static_cast<uint32_t>(count));
    Put16(out, zip64 ? 0xFFFF : static_cast<uint32_t>(count));
    Put32(out, zip64 ? kAllOnes : static_cast<uint32_t>(directorySize));
    Put32(out, zip64 ? kAllOnes : static_cast<uint32_t>(directoryOffset));
    Put16(out, 0);
}

// Raw deflate of `content` as a stream of its own. Ended by Z_FULL_FLUSH instead of Z_FINISH, it
// stops at a byte boundary without a last block, and refers to nothing before its start, so that
// other such streams may follow it.
std::string Deflate(const std::string& content, int level, int flush) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&z, static_cast<uLong>(content.size())) + 16, '\0');  // and the flush's mark
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    z.avail_in = static_cast<uInt>(content.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int status = deflate(&z, flush);
    // A finished stream reports Z_STREAM_END. A flush reports Z_OK even when output is still
    // pending, so only space left over shows that it all came out.
    bool whole = flush == Z_FINISH ? status == Z_STREAM_END : status == Z_OK && z.avail_out > 0;
    out.resize(z.total_out);
    deflateEnd(&z);
    if (!whole) throw std::runtime_error("deflate");
    return out;
}

uLong Crc32(const std::string& bytes) {
    return crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

// A stored deflate block holding `content` (65535 bytes at most); the stream's last when `last`.
std::string StoredBlock(const std::string& content, bool last) {
    std::string block(1, last ? '\x01' : '\x00');  // the block's three header bits, then the byte's padding
    const uint32_t length = static_cast<uint32_t>(content.size());
    Put16(block, length);
    // The length is followed by its complement, which inflaters check: 5 is written as 0x0005,
    // then 0xFFFA.
    Put16(block, ~length & 0xFFFF);
    return block + content;
}

}  // namespace

ZipTestEntry QuietEntry(const std::string& name, const std::string& first, uint64_t quietBytes,
                        const std::string& last) {
    // An empty stored block takes 5 bytes (one header byte, two lengths of two) and inflates to
    // nothing. 209715 of them make the 1048575-byte piece repeated below.
    const std::string empty = StoredBlock("", false);
    std::string quietMebibyte;
    while (quietMebibyte.size() + empty.size() <= (1u << 20)) quietMebibyte += empty;
    std::string data = StoredBlock(first, false);
    data.reserve(quietBytes + 2 * empty.size() + first.size() + last.size());
    // Only whole pieces are added: 3000000 quiet bytes give two, 2097150 bytes, and fewer than
    // 1048575 give none.
    for (uint64_t quiet = 0; quiet + quietMebibyte.size() <= quietBytes; quiet += quietMebibyte.size())
        data += quietMebibyte;
    data += StoredBlock(last, true);
    ZipTestEntry entry;
    entry.name = name;
    // The content is exactly what the blocks inflate to, so the CRC and size that Encode derives
    // from it are true.
    entry.content = first + last;
    entry.method = 8;
    entry.data = std::move(data);
    return entry;
}

std::string RawDeflate(const std::string& content) { return Deflate(content, 6, Z_FINISH); }

ZipTestEntry ZeroFilledEntry(const std::string& name, uint64_t size) {
    // Every mebibyte is a stream of its own, so one encoding (and one CRC) serves for them all.
    const std::string mebibyte(1 << 20, '\0');
    const std::string encoded = Deflate(mebibyte, 9, Z_FULL_FLUSH);
    const uLong mebibyteCrc = Crc32(mebibyte);
    const std::string rest(static_cast<size_t>(size % mebibyte.size()), '\0');
    std::string data;
    uLong crc = 0;
    for (uint64_t i = 0; i < size / mebibyte.size(); ++i) {
        data += encoded;
        // Extends the CRC by one more mebibyte without reading the zeros again; the length passed
        // is that of the appended part.
        crc = crc32_combine(crc, mebibyteCrc, static_cast<z_off_t>(mebibyte.size()));
    }
    // Needed even when `rest` is empty, since the flushed pieces hold no last block. A size of 2.5
    // MiB gives two pieces and a final half mebibyte.
    data += Deflate(rest, 9, Z_FINISH);
    crc = crc32_combine(crc, Crc32(rest), static_cast<z_off_t>(rest.size()));
    ZipTestEntry entry;
    entry.name = name;
    // Content stays empty here, so without these claims Encode would state the CRC and size of
    // nothing.
    entry.crc = static_cast<uint32_t>(crc);
    entry.size = size;
    entry.data = std::move(data);
    return entry;
}

std::string BuildZip(const std::vector<ZipTestEntry>& entries, bool zip64) {
    std::string out, directory;
    for (const ZipTestEntry& entry : entries) {
        Encoded e = Encode(entry);
        // Where the local record is about to start, hence read before anything is appended for
        // this entry.
        uint64_t offset = entry.centralOnlyAt ? *entry.centralOnlyAt : out.size();
        if (!entry.centralOnlyAt) {
            Put32(out, 0x04034b50);
            // The extra block is 20 bytes: a 2-byte tag, a 2-byte length and two 8-byte sizes. The
            // central one also holds the offset, which makes 28. These numbers must match what is
            // written below.
            PutCommonFields(out, entry, e, zip64, zip64 ? 20 : 0);
            out += entry.name;
            if (zip64) {
                Put16(out, 1);
                Put16(out, 16);
                Put64(out, e.size);
                Put64(out, e.data.size());
            }
            out += e.data;
        }

        Put32(directory, 0x02014b50);
        Put16(directory, zip64 ? 45 : 20);  // version made by
        PutCommonFields(directory, entry, e, zip64, zip64 ? 28 : 0);
        Put16(directory, 0);  // comment length
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, zip64 ? kAllOnes : static_cast<uint32_t>(offset));
        directory += entry.name;
        if (zip64) {
            Put16(directory, 1);
            Put16(directory, 24);
            Put64(directory, e.size);
            Put64(directory, e.data.size());
            Put64(directory, offset);
        }
    }
    uint64_t directoryOffset = out.size();
    out += directory;
    PutEndRecords(out, entries.size(), directoryOffset, zip64);
    return out;
}

}  // namespace testsupport
