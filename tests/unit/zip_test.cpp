#include "platform/zip/zip.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "lumora_test_settings.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/memory_source.h"
#include "platform/zip/central_directory.h"
#include "platform/zip/entry_data.h"
#include "platform/zip/entry_layout.h"
#include "platform/zip/extraction_plan.h"
#include "platform/zip/write_behind.h"
#include "platform/text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/one_processor.h"
#include "tests/support/zip_writer.h"

using platform::ExtractArchive;
using platform::ExtractLimits;
using platform::kExtractFailed;
using platform::kExtractPathMissing;
using platform::kExtractStopped;
using platform::kExtractSucceeded;
using testsupport::BuildZip;
using testsupport::ZipTestEntry;

namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kUtf8Name = 0x0800;

ZipTestEntry Entry(const std::string& name, const std::string& content, uint16_t method = kDeflated) {
    ZipTestEntry e;
    e.name = name;
    e.content = content;
    e.method = method;
    return e;
}

bool PathExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::set<std::wstring> FolderContents(const std::wstring& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.insert(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Every file and folder below `folder`, as paths relative to it.
std::set<std::wstring> TreeUnder(const std::wstring& folder, const std::wstring& prefix = L"") {
    std::set<std::wstring> paths;
    for (const std::wstring& name : FolderContents(folder)) {
        paths.insert(prefix + name);
        if (GetFileAttributesW((folder + L"\\" + name).c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            paths.merge(TreeUnder(folder + L"\\" + name, prefix + name + L"\\"));
    }
    return paths;
}

void RemoveTree(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
        return;
    }
    for (const std::wstring& name : FolderContents(path)) RemoveTree(path + L"\\" + name);
    RemoveDirectoryW(path.c_str());
}

std::string PatternBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Bytes of an entry's local record (header, name and data) as BuildZip lays it out.
uint64_t LocalRecordSize(const ZipTestEntry& entry) { return BuildZip({entry}).find("PK\x01\x02"); }

class ZipTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = platform::WideFromAnsi(LUMORA_TEST_WORK_DIR) + L"\\zip_test\\" +
                platform::WideFromAnsi(testing::UnitTest::GetInstance()->current_test_info()->name());
        std::replace(root_.begin(), root_.end(), L'/', L'_');
        RemoveTree(root_);
        CreateDirectoryW(platform::WideFromAnsi(LUMORA_TEST_WORK_DIR "\\zip_test").c_str(), nullptr);
        ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
        archive_ = root_ + L"\\package.zip";
        destination_ = root_ + L"\\update";
    }
    void TearDown() override { RemoveTree(root_); }

    int ExtractBytes(const std::string& archiveBytes) {
        EXPECT_TRUE(WriteFileBytes(archive_, archiveBytes));
        progress_.clear();
        return ExtractArchive(archive_, destination_, [this](int p) { progress_.push_back(p); });
    }
    int Extract(const std::vector<ZipTestEntry>& entries, bool zip64 = false) {
        return ExtractBytes(BuildZip(entries, zip64));
    }
    std::optional<std::string> Extracted(const std::wstring& relative) const {
        return ReadFileBytes(destination_ + L"\\" + relative);
    }

    std::wstring root_, archive_, destination_;
    std::vector<int> progress_;
};

TEST_F(ZipTest, ExtractsStoredAndDeflatedEntriesCreatingFolders) {
    destination_ += L"\\nested\\deeper";
    std::string binary = PatternBytes(300000);
    ASSERT_EQ(Extract({Entry("a.txt", "hello", kStored), Entry("dir/b.bin", binary),
                       Entry("dir/sub/", "", kStored), Entry("dir/empty.txt", "", kStored),
                       Entry("win\\style.txt", "backslashes")}),
              kExtractSucceeded);
    EXPECT_EQ(Extracted(L"a.txt"), "hello");
    EXPECT_EQ(Extracted(L"dir\\b.bin"), binary);
    EXPECT_EQ(Extracted(L"dir\\empty.txt"), "");
    EXPECT_EQ(Extracted(L"win\\style.txt"), "backslashes");
    EXPECT_TRUE(GetFileAttributesW((destination_ + L"\\dir\\sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(FolderContents(destination_), (std::set<std::wstring>{L"a.txt", L"dir", L"win"}));
}

TEST_F(ZipTest, MissingPathsGiveMinusOne) {
    ASSERT_TRUE(WriteFileBytes(archive_, BuildZip({Entry("a.txt", "a")})));
    const std::wstring archive = archive_, destination = destination_;
    struct Case { std::wstring archive, folder; } cases[] = {
        {L"", destination},
        {archive, L""},
        {L"", L""},
        {root_ + L"\\no-such.zip", destination},
        {root_, destination},  // a folder is no archive file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractArchive(c.archive, c.folder), kExtractPathMissing) << c.archive << " -> " << c.folder;
        EXPECT_FALSE(PathExists(destination_)) << c.archive;
    }
}

TEST_F(ZipTest, HostileNamesFailBeforeAnythingOfThemIsWritten) {
    const char* names[] = {
        "../x", "..\\x", "a/../../x", "a/../x", "/x", "\\x", "C:\\x", "C:x", "C:/x",
        "\\\\server\\x", "//server/x", "a:stream", "x.txt:ads", "x::$DATA", "CON", "con.txt",
        "NUL", "sub/NUL.log", "COM1", "lpt1.txt", "AUX", "PRN", "CON .txt", "COM\xc2\xb9",
        "x.", "x ", "...", ".. /x", "x?", "a\x01" "b", "a\"b", "",
    };
    int index = 0;
    for (const char* name : names) {
        SCOPED_TRACE(std::string("entry name: ") + name);
        std::wstring caseRoot = root_ + L"\\case" + std::to_wstring(index++);
        ASSERT_TRUE(CreateDirectoryW(caseRoot.c_str(), nullptr));
        destination_ = caseRoot + L"\\update";
        ZipTestEntry hostile = Entry(name, "payload");
        hostile.flags = kUtf8Name;
        EXPECT_EQ(Extract({Entry("first.txt", "1"), hostile, Entry("after.txt", "2")}), kExtractFailed);
        // The entry before it is in place; the hostile one and everything after it are not.
        EXPECT_EQ(FolderContents(destination_), std::set<std::wstring>{L"first.txt"});
        EXPECT_EQ(FolderContents(caseRoot), std::set<std::wstring>{L"update"});
        EXPECT_FALSE(PathExists(root_ + L"\\x"));
        EXPECT_FALSE(PathExists(L"C:\\x"));
    }
}

TEST_F(ZipTest, UnusualButHarmlessNamesExtract) {
    struct Case { const char* name; const wchar_t* path; } cases[] = {
        {"..x", L"..x"},           {"a..b.txt", L"a..b.txt"},   {"CONSOLE.txt", L"CONSOLE.txt"},
        {"COM10", L"COM10"},       {"LPT", L"LPT"},             {"nul-device.txt", L"nul-device.txt"},
        {"x/./y.txt", L"x\\y.txt"}, {"d//z.txt", L"d\\z.txt"},  {"./lead.txt", L"lead.txt"},
        {".hidden", L".hidden"},
    };
    std::vector<ZipTestEntry> entries;
    for (const Case& c : cases) entries.push_back(Entry(c.name, c.name));
    ASSERT_EQ(Extract(entries), kExtractSucceeded);
    for (const Case& c : cases) EXPECT_EQ(Extracted(c.path), c.name);
}

// Where the volume makes short names, "UPDATE~1.BAC" may name "update.backup" and "LUMORA~1.EXE"
// the package: a component of that shape is refused as a hostile name is. Names that only look
// alike go through.
TEST_F(ZipTest, ComponentsShapedLikeShortNamesAreRefusedAndLookalikesExtract) {
    struct Case { const char* name; bool refused; } cases[] = {
        {"UPDATE~1.BAC/x.txt", true}, {"update~1.bac", true}, {"UPDATE~1.JOU", true}, {"LUMORA~1.EXE", true},
        {"update~12", true},          {"a~1", true},          {"PROGRA~1/x", true},   {"skin/SKINFI~3.IN/x", true},
        {"ab~cd~9", true},            {"a~1.", true},         {"a~1.b.c", true},
        // Not of the shape: nothing before "~", no digits after it, or something else after them;
        // 7 characters before "~"; 4 after the dot.
        {"~1", false},          {"x~", false},            {"my~file.txt", false}, {"a~1b", false},
        {"abcdefg~1.txt", false}, {"a~1.html", false},    {"a~.txt", false},      {"a~b~c.txt", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("entry name: ") + c.name);
        destination_ = root_ + L"\\case" + std::to_wstring(index++);
        const int result = Extract({Entry("first.txt", "1"), Entry(c.name, c.name), Entry("after.txt", "2")});
        if (c.refused) {
            EXPECT_EQ(result, kExtractFailed);
            EXPECT_EQ(FolderContents(destination_), std::set<std::wstring>{L"first.txt"});
        } else {
            ASSERT_EQ(result, kExtractSucceeded);
            EXPECT_EQ(Extracted(platform::WideFromAnsi(c.name)), c.name);
        }
    }
}

TEST_F(ZipTest, GbkAndUtf8NamesBecomeTheSameCharacters) {
    // "中文\乗.txt" in code page 936 (乗's trail byte is '\\'), "影视.txt" in UTF-8.
    ZipTestEntry gbk = Entry("\xd6\xd0\xce\xc4/\x81\x5c.txt", "gbk");
    ZipTestEntry utf8 = Entry("\xe5\xbd\xb1\xe8\xa7\x86.txt", "utf8");
    utf8.flags = kUtf8Name;
    ZipTestEntry utf8Folder = Entry("\xe4\xb8\xad\xe6\x96\x87/u.txt", "u");  // 中文/u.txt
    utf8Folder.flags = kUtf8Name;
    ASSERT_EQ(Extract({gbk, utf8, utf8Folder}), kExtractSucceeded);
    EXPECT_EQ(Extracted(L"\u4e2d\u6587\\\u4e57.txt"), "gbk");
    EXPECT_EQ(Extracted(L"\u5f71\u89c6.txt"), "utf8");
    EXPECT_EQ(Extracted(L"\u4e2d\u6587\\u.txt"), "u");
    EXPECT_EQ(FolderContents(destination_), (std::set<std::wstring>{L"\u4e2d\u6587", L"\u5f71\u89c6.txt"}));
}

TEST_F(ZipTest, NamesThatDoNotDecodeFail) {
    ZipTestEntry badUtf8 = Entry("\xff\xfe.txt", "x");
    badUtf8.flags = kUtf8Name;
    ZipTestEntry badGbk = Entry("\x81.txt", "x");  // a lead byte without its trail byte
    for (const ZipTestEntry& bad : {badUtf8, badGbk}) {
        EXPECT_EQ(Extract({bad}), kExtractFailed);
        EXPECT_TRUE(FolderContents(destination_).empty());
    }
}

TEST_F(ZipTest, CrcMismatchKeepsTheExistingFileAndStops) {
    for (uint16_t method : {kStored, kDeflated}) {
        SCOPED_TRACE(method);
        RemoveTree(destination_);
        ASSERT_TRUE(CreateDirectoryW(destination_.c_str(), nullptr));
        ASSERT_TRUE(WriteFileBytes(destination_ + L"\\data.txt", "old"));
        ZipTestEntry damaged = Entry("data.txt", "new content", method);
        damaged.crc = 0x12345678;
        EXPECT_EQ(Extract({Entry("first.txt", "1"), damaged, Entry("after.txt", "2")}), kExtractFailed);
        EXPECT_EQ(Extracted(L"data.txt"), "old");
        EXPECT_EQ(FolderContents(destination_), (std::set<std::wstring>{L"data.txt", L"first.txt"}));
        EXPECT_NE(progress_.back(), 100);
    }
}

TEST_F(ZipTest, DamagedOrUnsupportedEntriesFailWithoutLeftovers) {
    std::string content = PatternBytes(50000);
    auto with = [&](auto change) {
        ZipTestEntry e = Entry("data.bin", content);
        change(e);
        return e;
    };
    struct Case { const char* what; ZipTestEntry entry; } cases[] = {
        {"inflates beyond its size", with([](ZipTestEntry& e) { e.size = 20000; })},
        {"inflates short of its size", with([](ZipTestEntry& e) { e.size = 60000; })},
        {"stored size differs", with([](ZipTestEntry& e) { e.method = kStored; e.size = 20000; })},
        {"cut deflate stream", with([&](ZipTestEntry& e) {
             std::string whole = testsupport::RawDeflate(content);
             e.data = whole.substr(0, whole.size() / 2);
         })},
        {"garbage deflate stream", with([](ZipTestEntry& e) { e.data = std::string(2000, '\xff'); })},
        {"encrypted", with([](ZipTestEntry& e) { e.flags = 1; })},
        {"unknown method", with([](ZipTestEntry& e) { e.method = 12; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(destination_);
        EXPECT_EQ(Extract({Entry("first.txt", "1"), c.entry, Entry("after.txt", "2")}), kExtractFailed);
        EXPECT_EQ(FolderContents(destination_), std::set<std::wstring>{L"first.txt"});
    }
}

TEST_F(ZipTest, TruncatedOrGarbageArchivesFail) {
    std::string whole = BuildZip({Entry("a.txt", PatternBytes(5000)), Entry("b.txt", PatternBytes(7000))});
    std::string cuts[] = {
        "", whole.substr(0, 10), whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 22),
        whole.substr(0, whole.size() - 1), whole.substr(whole.size() / 2), std::string(5000, 'z'),
    };
    for (const std::string& bytes : cuts) {
        SCOPED_TRACE(bytes.size());
        RemoveTree(destination_);
        EXPECT_EQ(ExtractBytes(bytes), kExtractFailed);
        EXPECT_TRUE(FolderContents(destination_).empty());
    }
    ASSERT_EQ(ExtractBytes(whole), kExtractSucceeded);  // the cuts, not the archive, were at fault
}

TEST_F(ZipTest, ReplacesExistingFilesReadOnlyOrNot) {
    ASSERT_TRUE(CreateDirectoryW(destination_.c_str(), nullptr));
    for (const wchar_t* name : {L"ro.txt", L"rw.txt"}) ASSERT_TRUE(WriteFileBytes(destination_ + L"\\" + name, "old"));
    ASSERT_TRUE(SetFileAttributesW((destination_ + L"\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_EQ(Extract({Entry("ro.txt", "new ro"), Entry("rw.txt", "new rw")}), kExtractSucceeded);
    EXPECT_EQ(Extracted(L"ro.txt"), "new ro");
    EXPECT_EQ(Extracted(L"rw.txt"), "new rw");
    EXPECT_FALSE(GetFileAttributesW((destination_ + L"\\ro.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(FolderContents(destination_), (std::set<std::wstring>{L"ro.txt", L"rw.txt"}));
}

TEST_F(ZipTest, AFolderWhereAFileGoesFailsThatEntry) {
    ASSERT_TRUE(CreateDirectoryW(destination_.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((destination_ + L"\\x").c_str(), nullptr));
    EXPECT_EQ(Extract({Entry("first.txt", "1"), Entry("x", "file"), Entry("after.txt", "2")}), kExtractFailed);
    EXPECT_TRUE(GetFileAttributesW((destination_ + L"\\x").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(FolderContents(destination_), (std::set<std::wstring>{L"first.txt", L"x"}));
    EXPECT_TRUE(FolderContents(destination_ + L"\\x").empty());
}

TEST_F(ZipTest, RelativePathsStartAtTheCurrentFolder) {
    ASSERT_TRUE(WriteFileBytes(archive_, BuildZip({Entry("d/a.txt", "relative")})));
    wchar_t previous[MAX_PATH];
    ASSERT_TRUE(GetCurrentDirectoryW(MAX_PATH, previous));
    ASSERT_TRUE(SetCurrentDirectoryW(root_.c_str()));
    int result = ExtractArchive(L"package.zip", L"rel\\out");
    SetCurrentDirectoryW(previous);
    ASSERT_EQ(result, kExtractSucceeded);
    EXPECT_EQ(ReadFileBytes(root_ + L"\\rel\\out\\d\\a.txt"), "relative");
}

TEST_F(ZipTest, ProgressRisesByBytesToOneHundredOnlyOnSuccess) {
    std::vector<ZipTestEntry> entries;
    for (int i = 0; i < 20; ++i) entries.push_back(Entry("f" + std::to_string(i), PatternBytes(100000)));
    ASSERT_EQ(Extract(entries), kExtractSucceeded);
    ASSERT_GE(progress_.size(), 10u);
    EXPECT_EQ(progress_.front(), 0);
    EXPECT_EQ(progress_.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
    EXPECT_EQ(std::count(progress_.begin(), progress_.end(), 100), 1);
    // Each entry is a twentieth of the bytes: every fifth per cent is reported on its way.
    for (int p = 0; p <= 100; p += 5) EXPECT_NE(std::find(progress_.begin(), progress_.end(), p), progress_.end()) << p;

    entries[15].crc = 0;
    RemoveTree(destination_);
    ASSERT_EQ(Extract(entries), kExtractFailed);
    EXPECT_GE(progress_.back(), 70);
    EXPECT_LT(progress_.back(), 100);
}

TEST_F(ZipTest, AnArchiveWithoutEntriesSucceedsAtOnce) {
    ASSERT_EQ(Extract({}), kExtractSucceeded);
    EXPECT_EQ(progress_, (std::vector<int>{0, 100}));
    EXPECT_TRUE(PathExists(destination_));
}

TEST_F(ZipTest, TellsWhichFilesItPutInPlace) {
    ZipTestEntry utf8 = Entry("dir/\xe0\xa4\x95.txt", "no code page 936 name");  // DEVANAGARI KA
    utf8.flags = kUtf8Name;
    ZipTestEntry damaged = Entry("damaged.txt", "content");
    damaged.crc = 1;
    std::vector<ZipTestEntry> entries = {Entry("a.txt", "a"), Entry("dir/", "", kStored), utf8, damaged,
                                         Entry("after.txt", "after")};
    std::vector<std::wstring> written;
    ASSERT_TRUE(WriteFileBytes(archive_, BuildZip(entries)));
    EXPECT_EQ(ExtractArchive(archive_, destination_, nullptr, &written), kExtractFailed);
    const std::vector<std::wstring> beforeTheDamage = {destination_ + L"\\a.txt", destination_ + L"\\dir\\\u0915.txt"};
    EXPECT_EQ(written, beforeTheDamage);
    EXPECT_EQ(ReadFileBytes(beforeTheDamage[1]), "no code page 936 name");

    entries.erase(entries.begin() + 3);
    written.clear();
    RemoveTree(destination_);
    ASSERT_TRUE(WriteFileBytes(archive_, BuildZip(entries)));
    ASSERT_EQ(ExtractArchive(archive_, destination_, nullptr, &written), kExtractSucceeded);
    EXPECT_EQ(written, (std::vector<std::wstring>{beforeTheDamage[0], beforeTheDamage[1], destination_ + L"\\after.txt"}));
}

TEST_F(ZipTest, EntriesThatShareBytesAreRefusedBeforeAnythingIsWritten) {
    ZipTestEntry first = Entry("first.txt", "1", kStored);
    const uint64_t afterFirst = LocalRecordSize(first);
    std::string content = PatternBytes(100000);
    // A second name for the stream of the entry after `first`.
    ZipTestEntry again = Entry("again.bin", content);
    again.centralOnlyAt = afterFirst;
    // An entry whose whole record is the stored content of another.
    ZipTestEntry inner = Entry("inner.txt", "inner payload", kStored);
    ZipTestEntry outer = Entry("outer.bin", BuildZip({inner}).substr(0, LocalRecordSize(inner)), kStored);
    inner.centralOnlyAt = afterFirst + 30 + outer.name.size();
    struct Case { const char* what; std::vector<ZipTestEntry> entries; } cases[] = {
        {"one stream under two names", {first, Entry("once.bin", content), again}},
        {"an entry inside another", {first, outer, inner}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(destination_);
        EXPECT_EQ(Extract(c.entries), kExtractFailed);
        EXPECT_TRUE(FolderContents(destination_).empty());
    }
}

TEST_F(ZipTest, AnArchiveThatCannotFitIsRefusedBeforeAnythingIsWritten) {
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(root_.c_str(), &free, nullptr, nullptr));
    ZipTestEntry huge = Entry("huge.bin", "small in truth");
    huge.size = free.QuadPart * 2;
    EXPECT_EQ(Extract({Entry("first.txt", "1"), huge}, true), kExtractFailed);
    EXPECT_FALSE(PathExists(destination_));
}

std::string Repeated(const std::string& part, size_t times) {
    std::string whole;
    for (size_t i = 0; i < times; ++i) whole += part;
    return whole;
}

// "a/a/.../f": `count` components, all but the last a folder.
std::string Levels(size_t count) { return Repeated("a/", count - 1) + "f"; }

TEST_F(ZipTest, EntryPathsAreHeldToTheLengthAndDepthLimitsBeforeAnythingIsWritten) {
    using platform::zip::kDeepestPath;
    // Units of a relative path whose full path, with the separator and the zero, is just MAX_PATH.
    const size_t fitting = platform::zip::kLongestPath - destination_.size() - 2;
    struct Case { const char* what; std::string name; bool fits; } cases[] = {
        {"a 64 KiB name", Levels(32768), false},
        {"a 1,000-level path", Levels(1000), false},
        {"a name longer than a path, though it shrinks to one", Repeated("./", 200) + "f", false},
        {"as deep as allowed", Levels(kDeepestPath), true},
        {"a level deeper", Levels(kDeepestPath + 1), false},
        {"a folder a level deeper", Levels(kDeepestPath + 1) + "/", false},
        {"as long as allowed", std::string(fitting, 'x'), true},
        {"a unit longer", std::string(fitting + 1, 'x'), false},
        {"as long, in a folder", "d/" + std::string(fitting - 2, 'x'), true},
        {"a unit longer, in a folder", "d/" + std::string(fitting - 1, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(destination_);
        ASSERT_TRUE(WriteFileBytes(archive_, BuildZip({Entry("first.txt", "1"), Entry(c.name, c.what), Entry("after.txt", "2")})));
        std::vector<std::wstring> written;
        int result = ExtractArchive(archive_, destination_, nullptr, &written);
        if (c.fits) {
            ASSERT_EQ(result, kExtractSucceeded);
            std::wstring path = platform::WideFromAnsi(c.name);
            std::replace(path.begin(), path.end(), L'/', L'\\');
            EXPECT_EQ(Extracted(path), c.what);
            EXPECT_EQ(written.size(), 3u);
        } else {
            EXPECT_EQ(result, kExtractFailed);
            EXPECT_FALSE(PathExists(destination_)) << "not even the entry before it";
            EXPECT_TRUE(written.empty());
        }
    }
}

// The updater's swap copies a staged file into "update.backup", seven units longer than "update",
// and every file is first written under a temporary name in its folder: the limit holds for
// those paths too, so what extracts can be swapped in.
TEST_F(ZipTest, PathsAreHeldToTheLimitUnderALongerLaterFolderAndForTheTemporaryFile) {
    const size_t fitting = platform::zip::kLongestPath - destination_.size() - 2;
    const size_t backupGrowth = std::wstring(L".backup").size();
    const size_t longestTemporaryName = std::wstring(L"~lumora-4294967295-4294967295.tmp").size();
    // The longest folder that leaves room for its temporary file: "<folder>\\<temporary name>" as
    // long as a path of `fitting` units.
    const size_t roomyFolder = fitting - 1 - longestTemporaryName;
    ASSERT_GT(roomyFolder, 0u);
    struct Case { const char* what; std::string name; size_t growth; bool fits; } cases[] = {
        {"as long as the destination allows", std::string(fitting, 'x'), 0, true},
        {"as long, moved later into a longer folder", std::string(fitting, 'x'), backupGrowth, false},
        {"shorter by the longer folder's units", std::string(fitting - backupGrowth, 'x'), backupGrowth, true},
        {"a folder as long, moved later", std::string(fitting, 'x') + "/", backupGrowth, false},
        {"a folder shorter by those units", std::string(fitting - backupGrowth, 'x') + "/", backupGrowth, true},
        {"a folder as long: no temporary file", std::string(fitting, 'x') + "/", 0, true},
        {"a short file whose temporary one does not fit", std::string(fitting - 2, 'x') + "/f", 0, false},
        {"in a folder that leaves room for it", std::string(roomyFolder, 'x') + "/f", 0, true},
        {"a unit less room", std::string(roomyFolder + 1, 'x') + "/f", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(destination_);
        ASSERT_TRUE(WriteFileBytes(archive_, BuildZip({Entry("first.txt", "1"), Entry(c.name, c.what)})));
        ExtractLimits limits;
        limits.laterPathGrowth = c.growth;
        const int result = ExtractArchive(archive_, destination_, nullptr, nullptr, nullptr, limits);
        if (c.fits) {
            ASSERT_EQ(result, kExtractSucceeded);
            EXPECT_TRUE(PathExists(destination_ + L"\\" + platform::WideFromAnsi(c.name.substr(0, c.name.find('/')))));
        } else {
            EXPECT_EQ(result, kExtractFailed);
            EXPECT_FALSE(PathExists(destination_)) << "not even the entry before it";
        }
    }
}

TEST_F(ZipTest, AnOutputCeilingRefusesWhatWouldUnpackToMoreBeforeAnythingIsWritten) {
    const std::vector<ZipTestEntry> small = {Entry("first.txt", "1"), Entry("data.bin", PatternBytes(5000))};
    const uint64_t smallTotal = 5001;
    // A few dozen KiB that state, truthfully, 64 MiB.
    const std::vector<ZipTestEntry> bomb = {Entry("first.txt", "1"), testsupport::ZeroFilledEntry("bomb.bin", 64u << 20)};
    struct Case { const char* what; std::vector<ZipTestEntry> entries; uint64_t largestOutput; bool refused; } cases[] = {
        {"at the ceiling", small, smallTotal, false},
        {"a byte above it", small, smallTotal - 1, true},
        {"a deflate bomb", bomb, 16u << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(destination_);
        ASSERT_TRUE(WriteFileBytes(archive_, BuildZip(c.entries)));
        ExtractLimits limits;
        limits.largestOutput = c.largestOutput;
        int result = ExtractArchive(archive_, destination_, nullptr, nullptr, nullptr, limits);
        if (c.refused) {
            EXPECT_EQ(result, kExtractFailed);
            EXPECT_FALSE(PathExists(destination_));
        } else {
            EXPECT_EQ(result, kExtractSucceeded);
            EXPECT_EQ(Extracted(L"data.bin"), c.entries[1].content);
        }
    }
}

// The free space of a shared volume changes while the test runs: the cases keep a quarter of it
// away from every edge.
TEST_F(ZipTest, AReserveThatTheStatedContentWouldEatIntoIsRefusedBeforeAnythingIsWritten) {
    const int64_t free = platform::FreeSpaceAt(root_);
    ASSERT_GT(free, 0);
    const uint64_t volume = static_cast<uint64_t>(free);
    // The check goes by the sizes the directory states: half the free space, in truth a few bytes.
    ZipTestEntry claimed = Entry("claimed.bin", "small in truth");
    claimed.size = volume / 2;
    ASSERT_TRUE(WriteFileBytes(archive_, BuildZip({Entry("first.txt", "1"), claimed}, true)));
    struct Case { uint64_t keepFree; bool refused; } cases[] = {
        {0, false}, {volume / 4, false}, {volume / 4 * 3, true}, {volume * 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepFree);
        RemoveTree(destination_);
        ExtractLimits limits;
        limits.keepFree = c.keepFree;
        EXPECT_EQ(ExtractArchive(archive_, destination_, nullptr, nullptr, nullptr, limits), kExtractFailed);
        if (c.refused)
            EXPECT_FALSE(PathExists(destination_));
        else  // let through: the claim fails as a damaged entry does, after the entry before it
            EXPECT_EQ(FolderContents(destination_), std::set<std::wstring>{L"first.txt"});
    }
}

TEST_F(ZipTest, AStopBeforeThePathsAreWorkedOutEndsTheRunWithNothingWritten) {
    ASSERT_TRUE(WriteFileBytes(archive_, BuildZip({Entry("first.txt", "1"), Entry("dir/second.txt", "2")})));
    std::atomic<bool> stop{true};
    std::vector<std::wstring> written;
    EXPECT_EQ(ExtractArchive(archive_, destination_, nullptr, &written, &stop), kExtractStopped);
    EXPECT_FALSE(PathExists(destination_));
    EXPECT_TRUE(written.empty());
}

// The plan asks for a stop before each entry, so a huge directory ends at the first yes.
TEST(ExtractionPlan, EndsWithNoPathAtTheFirstStopItIsAsked) {
    using platform::zip::PlanEnd;
    constexpr size_t kEntries = 5000;
    platform::zip::CentralDirectory directory;
    for (size_t i = 0; i < kEntries; ++i) {
        platform::zip::ZipEntry entry;
        entry.rawName = "dir" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".txt";
        directory.entries.push_back(entry);
    }
    struct Case { size_t stopAtQuestion; PlanEnd end; size_t questions; size_t paths; } cases[] = {
        {1, PlanEnd::Stopped, 1, 0},
        {2500, PlanEnd::Stopped, 2500, 0},
        {kEntries + 1, PlanEnd::AllEntries, kEntries, kEntries},  // no stop while planning
    };
    for (const Case& c : cases) {
        size_t questions = 0;
        platform::zip::ExtractionPlan plan =
            platform::zip::PlanExtraction(directory, L"C:\\update", 0, [&] { return ++questions >= c.stopAtQuestion; });
        EXPECT_EQ(plan.end, c.end) << c.stopAtQuestion;
        EXPECT_EQ(questions, c.questions) << c.stopAtQuestion;
        EXPECT_EQ(plan.paths.size(), c.paths) << c.stopAtQuestion;
    }
}

TEST_F(ZipTest, AnArchiveListingMoreEntriesThanTheCeilingIsRefused) {
    // Folder entries for one folder cost next to nothing to extract, however many there are.
    std::vector<ZipTestEntry> entries(platform::zip::kMostEntries, Entry("d/", "", kStored));
    ASSERT_EQ(Extract(entries, true), kExtractSucceeded);
    entries.push_back(Entry("d/", "", kStored));
    RemoveTree(destination_);
    EXPECT_EQ(Extract(entries, true), kExtractFailed);
    EXPECT_FALSE(PathExists(destination_));
}

TEST_F(ZipTest, ReadsZip64Records) {
    std::string binary = PatternBytes(200000);
    ASSERT_EQ(Extract({Entry("a.txt", "stored", kStored), Entry("dir/b.bin", binary)}, true), kExtractSucceeded);
    EXPECT_EQ(Extracted(L"a.txt"), "stored");
    EXPECT_EQ(Extracted(L"dir\\b.bin"), binary);
}

// The stop comes from the progress report, so it lands at a known point: before anything, or
// in the middle of the large entry.
TEST_F(ZipTest, AStopRemovesTheEntryUnderWayKeepsTheFinishedOnesAndSaysStopped) {
    struct Case {
        int stopAtPercent;  // -1: stopped before the extraction starts
        std::set<std::wstring> left;
    };
    const Case cases[] = {{-1, {}}, {10, {L"first.txt"}}};
    ASSERT_TRUE(WriteFileBytes(archive_, BuildZip({Entry("first.txt", "first"), testsupport::ZeroFilledEntry("big.bin", 16u << 20),
                                   Entry("after.txt", "after")})));
    for (const Case& c : cases) {
        RemoveTree(destination_);
        std::atomic<bool> stop{c.stopAtPercent < 0};
        std::vector<std::wstring> written;
        int lastPercent = -1;
        auto progress = [&](int percent) {
            lastPercent = percent;
            if (c.stopAtPercent >= 0 && percent >= c.stopAtPercent) stop = true;
        };
        EXPECT_EQ(ExtractArchive(archive_, destination_, progress, &written, &stop), kExtractStopped)
            << c.stopAtPercent;
        EXPECT_EQ(FolderContents(destination_), c.left) << "no staged or partial file stays";
        EXPECT_EQ(written.size(), c.left.size());
        EXPECT_LT(lastPercent, 50) << "went on long after the stop";
    }
}

// A stream of empty blocks inflates for long without output. The stop comes from the report of
// the entry's first byte, after which the stream gives nothing until its last block: were the
// stop looked at only when there is output, the entry would run to its end and go in place.
TEST_F(ZipTest, AStopIsSeenWhileAnEntryInflatesWithoutOutput) {
    ASSERT_TRUE(WriteFileBytes(archive_, BuildZip({testsupport::QuietEntry("quiet.bin", "x", 4u << 20, "")})));
    for (bool oneProcessor : {false, true}) {
        SCOPED_TRACE(oneProcessor ? "on one processor" : "with workers");
        std::optional<testsupport::OneProcessor> held;
        if (oneProcessor) { ASSERT_TRUE(held.emplace().Held()); }
        RemoveTree(destination_);
        std::atomic<bool> stop{false};
        std::vector<std::wstring> written;
        auto progress = [&](int percent) {
            if (percent > 0) stop = true;
        };
        EXPECT_EQ(ExtractArchive(archive_, destination_, progress, &written, &stop), kExtractStopped);
        EXPECT_TRUE(stop);
        EXPECT_TRUE(written.empty());
        EXPECT_TRUE(FolderContents(destination_).empty()) << "no staged or partial file stays";
    }
}

// The archive's bytes in memory; the stop turns true as read `stopAtRead` is made (1 for the first).
class CountedReads : public platform::ByteSource {
public:
    CountedReads(const std::string& bytes, size_t stopAtRead, std::atomic<bool>& stop)
        : bytes_(bytes.data(), bytes.size()), stopAtRead_(stopAtRead), stop_(stop) {}
    uint64_t Size() const override { return bytes_.Size(); }
    bool ReadAt(uint64_t offset, void* buffer, size_t count) const override {
        if (++reads_ == stopAtRead_) stop_ = true;
        return bytes_.ReadAt(offset, buffer, count);
    }
    size_t reads() const { return reads_; }

private:
    platform::MemorySource bytes_;
    size_t stopAtRead_;
    std::atomic<bool>& stop_;
    mutable size_t reads_ = 0;
};

// Its content in the last block only: every inflate step before gives nothing, and the stop,
// which the sink answers, ends the entry at the step it comes before.
TEST(EntryStreamer, AStopEndsAnEntryAtTheNextInflateStepAlsoWithoutOutput) {
    const std::string archive = BuildZip({testsupport::QuietEntry("quiet.bin", "", 8u << 20, "last")});
    const platform::MemorySource memory(archive.data(), archive.size());
    platform::zip::CentralDirectory directory;
    std::vector<uint64_t> dataOffsets;
    ASSERT_TRUE(platform::zip::ReadCentralDirectory(memory, directory));
    ASSERT_TRUE(platform::zip::LayOutEntries(memory, directory, dataOffsets));
    platform::zip::EntryStreamer streamer;
    struct Case { size_t stopAtRead; size_t reads; } cases[] = {
        {0, 1},  // stopped before the entry starts: its first step is its last
        {1, 1},
        {3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAtRead);
        std::atomic<bool> stop{c.stopAtRead == 0};
        CountedReads source(archive, c.stopAtRead, stop);
        size_t handedOn = 0;
        EXPECT_FALSE(streamer.Stream(source, dataOffsets[0], directory.entries[0], [&](const unsigned char*, size_t size) {
            handedOn += size;
            return !stop;
        }));
        EXPECT_EQ(source.reads(), c.reads);
        EXPECT_EQ(handedOn, 0u);
    }
    // Not stopped, the same streamer reads the stream through, many more steps, to its content.
    std::atomic<bool> never{false};
    CountedReads source(archive, 0, never);
    std::string content;
    EXPECT_TRUE(streamer.Stream(source, dataOffsets[0], directory.entries[0], [&](const unsigned char* data, size_t size) {
        content.append(reinterpret_cast<const char*>(data), size);
        return true;
    }));
    EXPECT_EQ(content, "last");
    EXPECT_GT(source.reads(), 3u);
}

TEST_F(ZipTest, StreamsALargeEntryWithoutHoldingItInMemory) {
    constexpr uint64_t kSize = 192ull << 20;
    std::string archive = BuildZip({testsupport::ZeroFilledEntry("big.bin", kSize)});
    PROCESS_MEMORY_COUNTERS before{}, after{};
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
    ASSERT_EQ(ExtractBytes(archive), kExtractSucceeded);
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW((destination_ + L"\\big.bin").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, kSize);
    EXPECT_LT(after.PeakWorkingSetSize, before.WorkingSetSize + (32u << 20));
}

}  // namespace

// Entries unpack on several threads at once and may be staged well ahead of the one going in
// place; these check that the result is still the one of a run entry by entry.
namespace parallel {

// Where entry `e` of a batch goes, as a path below the destination.
std::wstring SmallPath(int e) { return L"dir" + std::to_wstring(e % 6) + L"\\f" + std::to_wstring(e) + L".txt"; }

std::vector<ZipTestEntry> LargeThenSmall(size_t large, int small) {
    std::vector<ZipTestEntry> entries = {Entry("large.bin", PatternBytes(large))};
    for (int e = 1; e <= small; ++e)
        entries.push_back(Entry("dir" + std::to_string(e % 6) + "/f" + std::to_string(e) + ".txt",
                                "small " + std::to_string(e) + PatternBytes(e % 700)));
    return entries;
}

// The files and folders that entries [0, count) of LargeThenSmall leave.
std::set<std::wstring> TreeOfFirst(int count) {
    std::set<std::wstring> tree;
    for (int e = 0; e < count; ++e) {
        std::wstring path = e == 0 ? L"large.bin" : SmallPath(e);
        tree.insert(path);
        if (e > 0) tree.insert(path.substr(0, path.find(L'\\')));
    }
    return tree;
}

}  // namespace parallel

TEST_F(ZipTest, ADamagedEntryAmongManyLeavesTheEntriesBeforeItAndNothingOfTheRest) {
    struct Damage {
        const char* what;
        std::function<void(ZipTestEntry&)> apply;
    } damages[] = {
        {"CRC-32", [](ZipTestEntry& e) { e.crc = 0; }},
        {"cut stream", [](ZipTestEntry& e) {
             std::string whole = testsupport::RawDeflate(e.content);
             e.data = whole.substr(0, whole.size() / 2);
         }},
        {"longer than declared", [](ZipTestEntry& e) { e.size = 3; }},
        {"hostile name", [](ZipTestEntry& e) { e.name = "dir0/../../escape.txt"; }},
        {"inside an earlier file", [](ZipTestEntry& e) { e.name = "large.bin/inside.txt"; }},
        {"a folder in its place", [](ZipTestEntry&) {}},
    };
    // Right behind the large entry, while it still unpacks; in the middle; the last one.
    const int positions[] = {1, 30, 60};
    for (const Damage& damage : damages) {
        for (int at : positions) {
            SCOPED_TRACE(std::string(damage.what) + " at entry " + std::to_string(at));
            std::vector<ZipTestEntry> entries = parallel::LargeThenSmall(3u << 20, 60);
            damage.apply(entries[at]);
            RemoveTree(destination_);
            std::set<std::wstring> expected = parallel::TreeOfFirst(at);
            if (std::string(damage.what) == "a folder in its place") {
                std::wstring path = parallel::SmallPath(at), folder = path.substr(0, path.find(L'\\'));
                for (const std::wstring& made : {std::wstring(), L"\\" + folder, L"\\" + path})
                    ASSERT_TRUE(CreateDirectoryW((destination_ + made).c_str(), nullptr));
                expected.insert({folder, path});
            }
            ASSERT_TRUE(WriteFileBytes(archive_, BuildZip(entries)));
            std::vector<std::wstring> written;
            ASSERT_EQ(ExtractArchive(archive_, destination_, nullptr, &written), kExtractFailed);
            EXPECT_EQ(TreeUnder(destination_), expected) << "no staged file, nothing of later entries";
            ASSERT_EQ(written.size(), static_cast<size_t>(at));
            for (int e = 0; e < at; ++e) {
                std::wstring path = e == 0 ? L"large.bin" : parallel::SmallPath(e);
                EXPECT_EQ(written[e], destination_ + L"\\" + path);
                EXPECT_EQ(Extracted(path), entries[e].content);
            }
        }
    }
}

// More small entries follow the large one than may wait staged, so the threads that are done
// with them must wait for the large one to go in place.
TEST_F(ZipTest, ManyEntriesBehindALargeOneGoInPlaceInOrderWithProgressReportedOneAtATime) {
    constexpr int kSmall = 1500;
    std::vector<ZipTestEntry> entries = parallel::LargeThenSmall(8u << 20, kSmall);
    for (int e = 0; e < 6; ++e) entries.push_back(Entry("tail" + std::to_string(e) + ".bin", PatternBytes(1500000 + e)));
    ASSERT_TRUE(WriteFileBytes(archive_, BuildZip(entries)));
    std::atomic<int> reporting{0};
    bool overlapped = false;
    std::vector<int> progress;
    std::vector<std::wstring> written;
    auto report = [&](int percent) {
        if (reporting.fetch_add(1) != 0) overlapped = true;
        progress.push_back(percent);
        reporting.fetch_sub(1);
    };
    ASSERT_EQ(ExtractArchive(archive_, destination_, report, &written), kExtractSucceeded);
    EXPECT_FALSE(overlapped) << "two reports ran at the same time";
    ASSERT_GE(progress.size(), 10u);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::adjacent_find(progress.begin(), progress.end(), std::greater_equal<int>()) == progress.end())
        << "every report is above the one before it";
    ASSERT_EQ(written.size(), entries.size());
    for (int e = 0; e <= kSmall; ++e) {
        std::wstring path = e == 0 ? L"large.bin" : parallel::SmallPath(e);
        ASSERT_EQ(written[e], destination_ + L"\\" + path);
        ASSERT_EQ(Extracted(path), entries[e].content) << e;
    }
    for (size_t e = kSmall + 1; e < entries.size(); ++e)
        EXPECT_EQ(Extracted(platform::WideFromAnsi(entries[e].name)), entries[e].content);
}

// The stop comes from the progress report while every thread is busy: on large entries side by
// side, or waiting with small ones staged behind a large entry. Each thread ends within the block
// it is on, and what stays is a run of whole entries from the first.
TEST_F(ZipTest, AStopDuringAParallelRunEndsEveryThreadWithinItsBlock) {
    constexpr uint64_t kBlock = 1 << 20;
    constexpr uint64_t kMostThreads = 4;
    struct Case {
        const char* what;
        std::vector<ZipTestEntry> entries;
        int stopAtPercent;
    };
    std::vector<ZipTestEntry> large;
    for (int e = 0; e < 8; ++e) large.push_back(testsupport::ZeroFilledEntry("big" + std::to_string(e) + ".bin", 8 * kBlock));
    std::vector<ZipTestEntry> behind = parallel::LargeThenSmall(1, 1200);
    behind[0] = testsupport::ZeroFilledEntry("large.bin", 64 * kBlock);
    const Case cases[] = {{"large entries side by side", large, 30}, {"small entries staged behind", behind, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(destination_);
        ASSERT_TRUE(WriteFileBytes(archive_, BuildZip(c.entries)));
        uint64_t total = 0;
        for (const ZipTestEntry& e : c.entries) total += e.size ? *e.size : e.content.size();
        std::atomic<bool> stop{false};
        int stoppedAt = -1, last = -1;
        auto progress = [&](int percent) {
            last = percent;
            if (stoppedAt < 0 && percent >= c.stopAtPercent) {
                stoppedAt = percent;
                stop = true;
            }
        };
        std::vector<std::wstring> written;
        ASSERT_EQ(ExtractArchive(archive_, destination_, progress, &written, &stop), kExtractStopped);
        // After the stop, no thread but the ones already past their check adds a block.
        EXPECT_LE(last, stoppedAt + 1 + static_cast<int>(100 * kMostThreads * kBlock / total));
        std::set<std::wstring> left;
        for (size_t e = 0; e < written.size(); ++e) {
            std::wstring path = platform::WideFromAnsi(c.entries[e].name);
            std::replace(path.begin(), path.end(), L'/', L'\\');
            EXPECT_EQ(written[e], destination_ + L"\\" + path);
            left.insert(path);
            if (path.find(L'\\') != std::wstring::npos) left.insert(path.substr(0, path.find(L'\\')));
        }
        EXPECT_EQ(TreeUnder(destination_), left) << "no staged or partial file stays";
        EXPECT_LT(written.size(), c.entries.size());
    }
}

// A process that may use one processor gains nothing from workers: the caller's thread unpacks
// and places alone, with the result on disk the workers leave, failures and stops included.
TEST_F(ZipTest, OnOneProcessorTheCallersThreadUnpacksAlone) {
    testsupport::OneProcessor oneProcessor;
    ASSERT_TRUE(oneProcessor.Held());

    const DWORD caller = GetCurrentThreadId();
    std::atomic<bool> stop{false};
    int stopAt = 101;
    bool elsewhere = false;
    std::vector<int> progress;
    auto report = [&](int percent) {
        if (GetCurrentThreadId() != caller) elsewhere = true;
        progress.push_back(percent);
        if (percent >= stopAt) stop = true;
    };
    auto extract = [&](const std::vector<ZipTestEntry>& entries, std::vector<std::wstring>& written) {
        RemoveTree(destination_);
        EXPECT_TRUE(WriteFileBytes(archive_, BuildZip(entries)));
        progress.clear();
        written.clear();
        stop = false;
        return ExtractArchive(archive_, destination_, report, &written, &stop);
    };

    std::vector<ZipTestEntry> entries = parallel::LargeThenSmall(3u << 20, 60);
    std::vector<std::wstring> written;
    ASSERT_EQ(extract(entries, written), kExtractSucceeded);
    EXPECT_FALSE(elsewhere) << "a report came from another thread";
    EXPECT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(TreeUnder(destination_), parallel::TreeOfFirst(61));
    for (int e = 0; e <= 60; ++e)
        EXPECT_EQ(Extracted(e == 0 ? L"large.bin" : parallel::SmallPath(e)), entries[e].content) << e;

    std::vector<ZipTestEntry> damaged = entries;
    damaged[30].crc = 0;
    ASSERT_EQ(extract(damaged, written), kExtractFailed);
    EXPECT_EQ(written.size(), 30u);
    EXPECT_EQ(TreeUnder(destination_), parallel::TreeOfFirst(30)) << "no staged file, nothing of later entries";

    std::vector<ZipTestEntry> large;
    for (int e = 0; e < 4; ++e) large.push_back(testsupport::ZeroFilledEntry("big" + std::to_string(e) + ".bin", 4u << 20));
    stopAt = 30;
    ASSERT_EQ(extract(large, written), kExtractStopped);
    EXPECT_FALSE(elsewhere);
    // The entry under way ends within its block: 30 % is inside the second of four entries.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(TreeUnder(destination_), std::set<std::wstring>{L"big0.bin"}) << "no staged or partial file stays";
}

namespace {

// Threads of this process, counted by the system's own list.
int ThreadsOfThisProcess() {
    platform::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return -1;
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    int count = 0;
    for (BOOL more = Thread32First(snapshot.get(), &thread); more; more = Thread32Next(snapshot.get(), &thread))
        if (thread.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    return count;
}

}  // namespace

// Threads left by a run show as a count that grows from one run to the next. Only from the first
// run on: under Wine the first failed run leaves a thread of the system's own, which stays.
class ThreadCount {
public:
    void AfterRun() {
        int now = ThreadsOfThisProcess();
        ASSERT_GT(now, 0);
        if (afterFirst_ < 0) afterFirst_ = now;
        EXPECT_EQ(now, afterFirst_) << "a thread of an earlier run outlived it";
    }

private:
    int afterFirst_ = -1;
};

// An entry of several blocks is written on another thread while its inflate goes on and while the
// entries after it unpack on the other workers. When it turns out damaged, the run fails once:
// nothing of it or after it stays, not even a staged file, and every thread the run made is gone.
TEST_F(ZipTest, AnEntryWrittenBehindItsInflateThatFailsLeavesNothingOfItOrAfterIt) {
    constexpr size_t kLarge = 6 * platform::zip::WriteBehind::kBlockSize + 12345;
    struct Damage {
        const char* what;
        std::function<void(ZipTestEntry&)> apply;
    } damages[] = {
        {"CRC-32", [](ZipTestEntry& e) { e.crc = 0; }},
        {"cut stream", [](ZipTestEntry& e) {
             std::string whole = testsupport::RawDeflate(e.content);
             e.data = whole.substr(0, whole.size() * 2 / 3);
         }},
        {"longer than declared", [](ZipTestEntry& e) { e.size = kLarge - 1; }},
        {"shorter than declared", [](ZipTestEntry& e) { e.size = kLarge + 1; }},
    };
    // First of all, and among small entries with more large ones behind it.
    const int positions[] = {0, 20};
    ThreadCount threads;
    for (const Damage& damage : damages) {
        for (int at : positions) {
            SCOPED_TRACE(std::string(damage.what) + " at entry " + std::to_string(at));
            std::vector<ZipTestEntry> entries = parallel::LargeThenSmall(1, 40);
            entries[0] = Entry("large.bin", PatternBytes(3u << 20));
            entries[at] = Entry(at == 0 ? "large.bin" : "dir" + std::to_string(at % 6) + "/f" + std::to_string(at) + ".txt",
                                PatternBytes(kLarge));
            for (int e : {21, 30}) entries[e].content = PatternBytes(2 * platform::zip::WriteBehind::kBlockSize + e);
            damage.apply(entries[at]);
            RemoveTree(destination_);
            ASSERT_TRUE(WriteFileBytes(archive_, BuildZip(entries)));
            std::vector<int> progress;
            std::vector<std::wstring> written;
            ASSERT_EQ(ExtractArchive(archive_, destination_, [&](int p) { progress.push_back(p); }, &written),
                      kExtractFailed);
            EXPECT_EQ(TreeUnder(destination_), parallel::TreeOfFirst(at)) << "no staged file, nothing of later entries";
            ASSERT_EQ(written.size(), static_cast<size_t>(at));
            for (int e = 0; e < at; ++e) EXPECT_EQ(Extracted(e == 0 ? L"large.bin" : parallel::SmallPath(e)), entries[e].content);
            EXPECT_TRUE(std::find(progress.begin(), progress.end(), 100) == progress.end()) << "a failed run reported 100";
            threads.AfterRun();
        }
    }
}

// The progress of entries written behind their inflate still comes one report at a time, each
// above the one before, and a stop made from a report inside such an entry ends the run with the
// entries before it in place and nothing of it.
TEST_F(ZipTest, ProgressOfEntriesWrittenBehindRisesInOrderAndAStopInOneKeepsOnlyTheOnesBefore) {
    constexpr size_t kLarge = 4 * platform::zip::WriteBehind::kBlockSize;
    std::vector<ZipTestEntry> entries;
    for (int e = 0; e < 12; ++e) entries.push_back(Entry("large" + std::to_string(e) + ".bin", PatternBytes(kLarge + e)));
    ThreadCount threads;
    ASSERT_TRUE(WriteFileBytes(archive_, BuildZip(entries)));
    for (int stopAt : {101, 40, 40}) {
        SCOPED_TRACE(stopAt);
        RemoveTree(destination_);
        std::atomic<bool> stop{false};
        std::atomic<int> reporting{0};
        bool overlapped = false;
        std::vector<int> progress;
        std::vector<std::wstring> written;
        auto report = [&](int percent) {
            if (reporting.fetch_add(1) != 0) overlapped = true;
            progress.push_back(percent);
            if (percent >= stopAt) stop = true;
            reporting.fetch_sub(1);
        };
        int result = ExtractArchive(archive_, destination_, report, &written, &stop);
        EXPECT_FALSE(overlapped) << "two reports ran at the same time";
        EXPECT_TRUE(std::adjacent_find(progress.begin(), progress.end(), std::greater_equal<int>()) == progress.end())
            << "every report is above the one before it";
        if (result == kExtractSucceeded) {
            // Also after a stop when every entry was already unpacked.
            EXPECT_EQ(progress.back(), 100);
            ASSERT_EQ(written.size(), entries.size());
        } else {
            EXPECT_EQ(result, kExtractStopped);
            EXPECT_LT(stopAt, 100);
            // 40 % lies inside the fifth entry: its bytes count only once the four before it are
            // written, and those still go in place.
            EXPECT_GE(written.size(), 4u);
            EXPECT_LT(written.size(), entries.size());
        }
        std::set<std::wstring> left;
        for (size_t e = 0; e < written.size(); ++e) {
            left.insert(platform::WideFromAnsi(entries[e].name));
            EXPECT_EQ(Extracted(platform::WideFromAnsi(entries[e].name)), entries[e].content);
        }
        EXPECT_EQ(TreeUnder(destination_), left) << "no staged or partial file stays";
        threads.AfterRun();
    }
}

// The writing thread on its own: a write that fails ends the hand-over at the next block, nothing
// more is written, and the run says so; a producer that throws still finds every write done when
// the exception leaves, so nothing written to runs against what the caller has let go.
TEST(WriteBehind, AFailedWriteEndsTheRunAndEveryWriteIsDoneBeforeItReturns) {
    using platform::zip::WriteBehind;
    const std::string block(WriteBehind::kBlockSize, 'b');
    WriteBehind behind;
    struct Case {
        int failingWrite;  // 0: every write succeeds
        bool throws;
    } cases[] = {{0, false}, {2, false}, {1, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.failingWrite) + (c.throws ? " throwing" : ""));
        std::atomic<int> writes{0};
        std::atomic<bool> returned{false};
        std::atomic<bool> writtenAfterReturn{false};
        std::string received;
        platform::zip::ChunkSink write = [&](const unsigned char* data, size_t size) {
            if (returned) writtenAfterReturn = true;
            received.append(reinterpret_cast<const char*>(data), size);
            return ++writes != c.failingWrite;
        };
        int handedOn = 0;
        auto produce = [&](const platform::zip::ChunkSink& handOn) {
            for (int b = 0; b < 8; ++b) {
                if (!handOn(reinterpret_cast<const unsigned char*>(block.data()), block.size())) return false;
                ++handedOn;
            }
            if (c.throws) throw std::runtime_error("inflate gave up");
            return handOn(reinterpret_cast<const unsigned char*>("end"), 3);
        };
        bool result = false;
        bool thrown = false;
        try {
            result = behind.Run(write, produce);
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        returned = true;
        EXPECT_EQ(thrown, c.throws);
        if (c.failingWrite == 0) {
            EXPECT_EQ(result, !c.throws);
            if (!c.throws) {
                EXPECT_EQ(received, std::string(8 * block.size(), 'b') + "end");
            }
        } else {
            EXPECT_FALSE(result);
            EXPECT_EQ(writes, c.failingWrite) << "a block was written after a write failed";
            // One block may be filled while the failing one is written, and one more handed on.
            EXPECT_LE(handedOn, c.failingWrite + 2);
        }
        EXPECT_FALSE(writtenAfterReturn) << "a block was written after Run returned";
    }
}
