// The byte parsers that the fuzz targets run natively, here as the programs build them: inputs
// that broke a target's property (each also kept in tests/fuzz/corpus/) and what the pure
// parsers must keep from the system calls they replaced.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/zip/central_directory.h"
#include "platform/zip/entry_layout.h"
#include "platform/zip/entry_name.h"
#include "platform/memory_source.h"
#include "skin/toolkit/bitmap_from_bmp.h"
#include "skin/toolkit/bmp_layout.h"
#include "skin/toolkit/ico_layout.h"
#include "skin/toolkit/icon_from_ico.h"
#include "tests/support/zip_writer.h"

using namespace platform::zip;

namespace {

bool SystemUtf8(const std::string& raw, std::wstring& name) {
    const int size = static_cast<int>(raw.size());
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, raw.data(), size, nullptr, 0);
    if (n <= 0) return false;
    name.resize(static_cast<size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, raw.data(), size, name.data(), n) == n;
}

void Put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A 16-bit BI_BITFIELDS info header of `size` bytes (zeros past the first 40) for an image one
// pixel wide, followed by `gap` zero bytes.
std::string BitfieldsHeader(uint32_t size, int32_t height, uint32_t gap) {
    std::string header;
    Put32(header, size);
    Put32(header, 1);
    Put32(header, static_cast<uint32_t>(height));
    Put16(header, 1);   // planes
    Put16(header, 16);  // bits per pixel
    Put32(header, BI_BITFIELDS);
    header.resize(size + gap, '\0');
    return header;
}

// A .bmp of one row whose pixels follow the header and gap.
std::string BitfieldsBmp(uint32_t headerSize, uint32_t gap) {
    const std::string info = BitfieldsHeader(headerSize, 1, gap);
    std::string file = "BM";
    Put32(file, static_cast<uint32_t>(14 + info.size() + 4));
    Put32(file, 0);
    Put32(file, static_cast<uint32_t>(14 + info.size()));
    return file + info + std::string(4, '\x1f');
}

// A one-image .ico whose image is that header and gap, one colour row and one mask row.
std::string BitfieldsIco(uint32_t headerSize, uint32_t gap) {
    const std::string image = BitfieldsHeader(headerSize, 2, gap) + std::string(8, '\0');
    std::string file;
    Put16(file, 0);
    Put16(file, 1);  // icon
    Put16(file, 1);  // one image
    file += std::string{1, 1, 0, 0};
    Put16(file, 1);
    Put16(file, 16);
    Put32(file, static_cast<uint32_t>(image.size()));
    Put32(file, 22);
    return file + image;
}

}  // namespace

// GDI reads the three masks of a BI_BITFIELDS picture at bytes 40 to 52 of its info header even
// when the header says it is shorter: a 41- to 51-byte header must still leave room for them.
// The bmp and ico targets' property refuses what the layouts let through here; the 44-byte bmp
// and the 41-byte ico are in their corpora.
TEST(BitfieldMasks, LieInsideTheBytesWhateverTheHeaderSize) {
    struct Case { uint32_t headerSize; uint32_t gap; bool whole; } cases[] = {
        {44, 0, false}, {41, 0, false}, {51, 0, false}, {40, 8, false},
        {44, 8, true},  {40, 12, true}, {52, 0, true},  {108, 0, true},
    };
    for (const Case& c : cases) {
        const std::string bmp = BitfieldsBmp(c.headerSize, c.gap);
        const std::string ico = BitfieldsIco(c.headerSize, c.gap);
        skin::BmpParts parts;
        skin::IcoEntry entry;
        skin::ByteSpan image;
        EXPECT_EQ(skin::FindBmpParts(bmp, parts), c.whole) << c.headerSize << " + " << c.gap;
        ASSERT_TRUE(skin::ReadIcoEntry(ico, 0, entry));
        EXPECT_EQ(skin::IcoImageBytes(ico, entry, image), c.whole) << c.headerSize << " + " << c.gap;
        if (!c.whole) {
            EXPECT_FALSE(skin::BitmapFromBmpBytes(bmp)) << c.headerSize << " + " << c.gap;
            EXPECT_FALSE(skin::IconFromIcoBytes(ico, 0)) << c.headerSize << " + " << c.gap;
        }
    }
}

TEST(DecodeUtf8Name, AcceptsAndRefusesWhatTheSystemDecoderDoes) {
    struct Case { std::string raw; bool ok; } cases[] = {
        {"a.txt", true},
        {std::string("a\0b", 3), true},
        {"\xe5\xbd\xb1\xe8\xa7\x86.txt", true},     // 影视.txt
        {"\xc2\x80", true},                         // U+0080, the first two-byte character
        {"\xef\xbf\xbf", true},                     // U+FFFF, the last of the BMP
        {"\xf0\x9f\x8e\xac", true},                 // U+1F3AC, a surrogate pair
        {"\xf4\x8f\xbf\xbf", true},                 // U+10FFFF
        {"\xc0\xaf", false},                        // "/" spelt in two bytes
        {"\xe0\x80\xaf", false},                    // ... in three
        {"\xf0\x80\x80\xaf", false},                // ... in four
        {"\xed\xa0\x80", false},                    // a high surrogate on its own
        {"\xed\xbf\xbf", false},                    // a low one
        {"\xf4\x90\x80\x80", false},                // past U+10FFFF
        {"\xf8\x88\x80\x80\x80", false},            // a five-byte form
        {"\x80", false},                            // a continuation byte first
        {"a\xbf", false},
        {"\xe5\xbd", false},                        // cut short
        {"\xe5\x41\x41", false},                    // a lead byte without its continuation
        {"\xff\xfe", false},
    };
    for (const Case& c : cases) {
        std::wstring pure, system;
        EXPECT_EQ(DecodeUtf8Name(c.raw, pure), c.ok) << testing::PrintToString(c.raw);
        EXPECT_EQ(SystemUtf8(c.raw, system), c.ok) << testing::PrintToString(c.raw);
        if (c.ok) {
            EXPECT_EQ(pure, system) << testing::PrintToString(c.raw);
        }
    }
}

TEST(ZipDirectory, ReadsAnArchiveHeldInMemory) {
    testsupport::ZipTestEntry stored, deflated;
    stored.name = "a.txt";
    stored.content = "stored bytes";
    stored.method = 0;
    deflated.name = "dir/b.txt";
    deflated.content = std::string(3000, 'b');
    for (bool zip64 : {false, true}) {
        const std::string bytes = testsupport::BuildZip({stored, deflated}, zip64);
        const platform::MemorySource archive(bytes.data(), bytes.size());
        CentralDirectory directory;
        std::vector<uint64_t> dataOffsets;
        ASSERT_TRUE(ReadCentralDirectory(archive, directory)) << zip64;
        ASSERT_TRUE(LayOutEntries(archive, directory, dataOffsets)) << zip64;
        ASSERT_EQ(directory.entries.size(), 2u);
        EXPECT_EQ(directory.entries[1].rawName, "dir/b.txt");
        EXPECT_EQ(directory.entries[1].size, 3000u);
        EXPECT_EQ(bytes.substr(dataOffsets[0], directory.entries[0].compressedSize), "stored bytes");

        const platform::MemorySource cut(bytes.data(), bytes.size() - 1);
        EXPECT_FALSE(ReadCentralDirectory(cut, directory)) << zip64;
    }
}
