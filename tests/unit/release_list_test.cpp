// The release list: its text both ways, the inputs it refuses, the files an update drops, the list
// a program embeds, and the size and SHA-256 of a file read through its handle.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/dropped_files.h"
#include "common/embedded_release_list.h"
#include "common/release_list.h"
#include "platform/file_digest.h"
#include "platform/handles.h"
#include "platform/text.h"

namespace {

using common::ReleaseFile;
using common::ReleaseList;

// A well-formed digest field: 32 bytes written as 64 lower-case hex digits.
const std::string kHex(64, 'a');

// Writes the high half of each byte first, so 0xAB becomes "ab". The loop variable is unsigned
// because a negative char would give an index outside the digits.
std::string HexOf(const platform::Sha256Digest& digest) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) hex += {digits[byte >> 4], digits[byte & 0xF]};
    return hex;
}

// The digest is one byte repeated 32 times, which is enough to tell files apart without hashing
// anything.
ReleaseFile File(const std::wstring& name, uint64_t size = 1, unsigned char fill = 0xAB) {
    ReleaseFile file;
    file.name = name;
    file.size = size;
    file.sha256.fill(fill);
    return file;
}

ReleaseList List(std::vector<ReleaseFile> files, std::string version = "3.20") {
    ReleaseList list;
    list.version = std::move(version);
    list.files = std::move(files);
    return list;
}

// The order of the files counts. The sizes are compared first so that the loop's index is valid in
// both lists.
bool Same(const ReleaseList& a, const ReleaseList& b) {
    if (a.version != b.version || a.files.size() != b.files.size()) return false;
    for (size_t i = 0; i < a.files.size(); ++i)
        if (a.files[i].name != b.files[i].name || a.files[i].size != b.files[i].size ||
            a.files[i].sha256 != b.files[i].sha256)
            return false;
    return true;
}

TEST(ReleaseList, ReadsBackWhatItWrites) {
    // The entries sit at the limits: sizes 0 and the largest 64-bit number, digests of all 0x00
    // and all 0xFF, a name with a space, and a character that takes two UTF-16 units.
    const ReleaseList list = List({File(L"Pirvex.exe", 0), File(L"config.ini", UINT64_MAX, 0x00),
                                   File(L"skin\\\x5F71\x89C6 readme.txt", 32, 0xFF),  // 影视, and a space
                                   File(L"data\\\xD83C\xDFAC.bin", 7, 0x5A)});        // beyond the BMP
    const std::string text = common::FormatReleaseList(list);
    ASSERT_FALSE(text.empty());
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // last 0 is the size of the first file.
    EXPECT_EQ(text.rfind("lumora-release-list 1\nversion 3.20\nfile 0 ", 0), 0u) << text;
    EXPECT_NE(text.find("file 18446744073709551615 " + std::string(64, '0') + " config.ini\n"), std::string::npos);
    // The name stands last on its line, which is why it can hold a space without quoting.
    EXPECT_NE(text.find(" skin\\\xE5\xBD\xB1\xE8\xA7\x86 readme.txt\n"), std::string::npos) << "not UTF-8";
    ReleaseList read;
    ASSERT_TRUE(common::ParseReleaseList(text, read));
    EXPECT_TRUE(Same(read, list));
    // Writing the parsed list again must give the same bytes, so a list has one spelling.
    EXPECT_EQ(common::FormatReleaseList(read), text);
    // A release of the main program alone lists no file.
    ASSERT_TRUE(common::ParseReleaseList("lumora-release-list 1\nversion 3.20\n", read));
    // The four files read before are gone, so a successful parse replaces the list and does not
    // add to it.
    EXPECT_TRUE(read.files.empty());
}

TEST(ReleaseList, RefusesEveryTextThatIsNotExactlyAList) {
    const std::string head = "lumora-release-list 1\nversion 3.20\n";
    // The start of a valid record, up to the name. Cases built on it differ from a good list in
    // their name or line end, so a refusal can be traced to that.
    const std::string file = "file 5 " + kHex + " ";
    struct Case { const char* what; std::string text; } cases[] = {
        {"empty", ""},
        {"another format", "lumora-release-list 2\nversion 3.20\n"},
        {"no version", "lumora-release-list 1\n"},
        {"empty version", "lumora-release-list 1\nversion \n"},
        {"version with a space", "lumora-release-list 1\nversion 3 20\n"},
        {"version too long", "lumora-release-list 1\nversion " + std::string(65, '9') + "\n"},
        {"CR LF", "lumora-release-list 1\r\nversion 3.20\r\n"},
        {"no last line end", head + file + "a.txt"},
        {"empty line", head + "\n"},
        {"unknown record", head + "folder skin\n"},
        {"two spaces", head + "file  5 " + kHex + " a.txt\n"},
        {"leading zero", head + "file 05 " + kHex + " a.txt\n"},
        {"negative size", head + "file -5 " + kHex + " a.txt\n"},
        {"size past 64 bits", head + "file 18446744073709551616 " + kHex + " a.txt\n"},
        {"size in hex", head + "file 0x5 " + kHex + " a.txt\n"},
        {"short digest", head + "file 5 " + std::string(63, 'a') + " a.txt\n"},
        {"upper-case digest", head + "file 5 " + std::string(64, 'A') + " a.txt\n"},
        {"digest not hex", head + "file 5 " + std::string(63, 'a') + "g a.txt\n"},
        {"no name", head + file + "\n"},
        {"forward slash", head + file + "skin/a.txt\n"},
        {"parent", head + file + "..\\a.txt\n"},
        {"current", head + file + ".\\a.txt\n"},
        {"empty component", head + file + "skin\\\\a.txt\n"},
        {"trailing separator", head + file + "skin\\\n"},
        {"absolute", head + file + "\\a.txt\n"},
        {"drive", head + file + "C:a.txt\n"},
        {"stream", head + file + "a.txt:hidden\n"},
        {"control character", head + file + "a\tb.txt\n"},
        {"device", head + file + "NUL.txt\n"},
        {"trailing dot", head + file + "a.\n"},
        {"invalid UTF-8", head + file + "\xC0\xAF.txt\n"},
        {"encoded surrogate", head + file + "\xED\xA0\x80.txt\n"},
        {"twice at another case", head + file + "Skin\\A.txt\n" + file + "skin\\a.TXT\n"},
        {"a file where a folder is", head + file + "skin\n" + file + "SKIN\\a.txt\n"},
        {"NUL byte", head + file + std::string("a\0b", 3) + "\n"},
        {"over 64 KiB", head + std::string(64 * 1024, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list goes in with contents of its own, because a refusal must not leave half of the
        // new text in it.
        ReleaseList list = List({File(L"kept.txt")}, "9.99");
        EXPECT_FALSE(common::ParseReleaseList(c.text, list));
        EXPECT_TRUE(Same(list, List({File(L"kept.txt")}, "9.99"))) << "the list was touched";
    }
}

TEST(ReleaseList, WritesNoListItCouldNotReadBack) {
    std::vector<ReleaseFile> many;
    // A record here takes at least 82 bytes: 7 for "file 1 ", 64 for the digest, a space, 9 or
    // more for the name and the line end. A thousand of them pass 82,000 bytes, above the limit of
    // 65,536.
    for (int i = 0; i < 1000; ++i) many.push_back(File(L"file" + std::to_wstring(i) + L".txt"));
    struct Case { const char* what; ReleaseList list; } cases[] = {
        {"no version", List({File(L"a.txt")}, "")},
        {"a name with a forward slash", List({File(L"skin/a.txt")})},
        {"a name that climbs", List({File(L"..\\a.txt")})},
        {"a lone surrogate", List({File(L"a\xD800.txt")})},
        {"twice at another case", List({File(L"A.txt"), File(L"a.TXT")})},
        {"past 64 KiB", List(many)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Failure is reported as an empty string, which no valid list can be, since even one
        // without files has its two head lines.
        EXPECT_EQ(common::FormatReleaseList(c.list), "");
    }
}

TEST(ReleaseList, DropsWhatTheNewReleaseNoLongerHasAndNeverTheUpdatesOwn) {
    // Besides two files that really go, this holds names that are missing from the next list and
    // must still stay: the update's journal, its two folders and the Lumora影视.exe program.
    // Skin\Readme.txt differs from the next list's name in case alone, so it is not dropped
    // either.
    const ReleaseList installed =
        List({File(L"Pirvex.exe"), File(L"old.dll"), File(L"Skin\\Readme.txt"), File(L"plugins\\codec.dll"),
              File(L"update.journal"), File(L"UPDATE\\x.txt"), File(L"update.backup\\y.txt"), File(L"Lumora影视.exe"),
              File(L"config.ini")});
    const ReleaseList next = List({File(L"Pirvex.exe"), File(L"skin\\readme.txt"), File(L"config.ini")});
    EXPECT_EQ(common::DroppedFiles(installed, next), (std::vector<std::wstring>{L"old.dll", L"plugins\\codec.dll"}));
    // The other way round nothing is missing, and an empty installed list has nothing to drop.
    EXPECT_TRUE(common::DroppedFiles(next, installed).empty());
    EXPECT_TRUE(common::DroppedFiles(List({}), next).empty());
}

// Turns the slashes of a path given by the build into backslashes. Going byte by byte cannot hit
// half a character, since "/" is 0x2F and trail bytes in code page 936 start at 0x40.
std::wstring Windows(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return platform::WideFromAnsi(path);
}

TEST(ReleaseList, IsReadFromTheProgramThatEmbedsIt) {
    ReleaseList list;
    // The expected version, names and sizes below must match the list that was built into this
    // program.
    ASSERT_TRUE(common::ReadEmbeddedReleaseList(Windows(LUMORA_LISTED_PROGRAM), list));
    EXPECT_EQ(list.version, "3.20");
    ASSERT_EQ(list.files.size(), 2u);
    EXPECT_EQ(list.files[0].name, L"skin\\readme.txt");
    EXPECT_EQ(list.files[0].size, 32u);
    EXPECT_EQ(list.files[1].name, L"data\\payload.bin");
    EXPECT_EQ(list.files[1].size, 256u * 1024);
    // A build without a list, a file that is no program, and none at all.
    for (const char* path : {LUMORA_UNLISTED_PROGRAM, LUMORA_LISTED_PROGRAM ".missing"}) {
        SCOPED_TRACE(path);
        // Set again for each path, so that each failure is checked against a known value.
        list.version = "kept";
        EXPECT_FALSE(common::ReadEmbeddedReleaseList(Windows(path), list));
        EXPECT_EQ(list.version, "kept");
    }
}

// A file in the temporary folder that holds the given bytes and is deleted with the object.
// Handles from OpenForReading must be closed before that, because they do not share deletion and
// DeleteFileW would fail.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& bytes) {
        wchar_t folder[MAX_PATH], name[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        // With 0 as its number, the call picks an unused name and creates the empty file, which
        // reserves the name. CREATE_ALWAYS below then opens that same file.
        GetTempFileNameW(folder, L"rl", 0, name);
        path_ = name;
        // Opened without sharing, so a later open fails while this handle lives. It is local and
        // closes when the constructor ends.
        platform::UniqueHandle file(CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        // An ASSERT macro returns from the function and does not compile in a constructor, so this
        // is an EXPECT.
        EXPECT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    }
    ~TemporaryFile() { DeleteFileW(path_.c_str()); }
    platform::UniqueHandle OpenForReading() const {
        return platform::UniqueHandle(
            CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    }

private:
    std::wstring path_;
};

TEST(FileDigest, MeasuresTheWholeFileThroughItsHandleWhereverItsPositionIs) {
    // The standard's own examples, and a million bytes read in many blocks.
    struct Case { const char* what; std::string bytes; const char* sha256; } cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"a million a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFile file(c.bytes);
        // Declared after the file, so it is destroyed first and the file can be deleted.
        platform::UniqueHandle handle = file.OpenForReading();
        ASSERT_TRUE(handle);
        // Reading from the current position would now find no bytes and give the digest of an
        // empty file for all three cases.
        SetFilePointer(handle.get(), 0, nullptr, FILE_END);
        platform::FileDigest digest;
        ASSERT_TRUE(platform::DigestOfFile(handle.get(), digest));
        EXPECT_EQ(digest.size, c.bytes.size());
        EXPECT_EQ(HexOf(digest.sha256), c.sha256);
    }
    platform::FileDigest digest;
    // A handle that cannot be read has to be reported as a failure, not as an empty file.
    EXPECT_FALSE(platform::DigestOfFile(INVALID_HANDLE_VALUE, digest));
}

}  // namespace
