// The byte parsers that the fuzz targets run natively, here as the programs build them: the
// inputs the fuzzers found (each also kept in tests/fuzz/corpus/) and what the pure parsers must
// keep from the system calls they replaced.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/zip/central_directory.h"
#include "platform/zip/entry_layout.h"
#include "platform/zip/entry_name.h"
#include "platform/zip/memory_source.h"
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

}  // namespace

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
        const MemorySource archive(bytes.data(), bytes.size());
        CentralDirectory directory;
        std::vector<uint64_t> dataOffsets;
        ASSERT_TRUE(ReadCentralDirectory(archive, directory)) << zip64;
        ASSERT_TRUE(LayOutEntries(archive, directory, dataOffsets)) << zip64;
        ASSERT_EQ(directory.entries.size(), 2u);
        EXPECT_EQ(directory.entries[1].rawName, "dir/b.txt");
        EXPECT_EQ(directory.entries[1].size, 3000u);
        EXPECT_EQ(bytes.substr(dataOffsets[0], directory.entries[0].compressedSize), "stored bytes");

        const MemorySource cut(bytes.data(), bytes.size() - 1);
        EXPECT_FALSE(ReadCentralDirectory(cut, directory)) << zip64;
    }
}
