// The version record's INI file, read and written as code page 936 bytes whatever the system's
// code page: this test also runs under an English locale (see CMakeLists.txt).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lumora_test_settings.h"
#include "platform/files.h"
#include "platform/folder_tree.h"
#include "platform/handles.h"
#include "platform/ini.h"
#include "platform/ini_text.h"
#include "platform/text.h"
#include "tests/support/file_bytes.h"

namespace {

using platform::FindIniValue;
using platform::IniFileRead;
using platform::SetIniValue;

// Shared by nearly all the tests below, as plain char literals.
// WritesCodePage936BytesAndReadsThemBack spells the same two names out as bytes, so a change in
// how the compiler encodes these literals shows up there.
const char kSection[] = "Lumora影视";
const char kKey[] = "版本号";

struct FindCase {
    const char* what;
    std::string text;
    bool found;
    // Compared only when found is true; the rows that find nothing leave it empty as a filler.
    std::string value;
};

TEST(FindIniValue, ReadsAsTheProfileFunctionsRead) {
    const FindCase cases[] = {
        {"as the updater writes it", "[Lumora影视]\r\n版本号=3.25\r\n", true, "3.25"},
        {"line feeds only, no end", "[other]\nx=1\n[Lumora影视]\n版本号=3.25", true, "3.25"},
        {"blanks and quotes around", "[ Lumora影视 ]\r\n \t版本号 = \"3.25\" \r\n", true, "3.25"},
        {"letter case of the section ignored", "[LUMORA影视]\r\n版本号=3.25\r\n", true, "3.25"},
        {"empty value", "[Lumora影视]\r\n版本号=\r\n", true, ""},
        {"the first of two sections", "[Lumora影视]\r\n版本号=3.25\r\n[Lumora影视]\r\n版本号=3.31\r\n", true, "3.25"},
        {"the key in another section", "[other]\r\n版本号=3.25\r\n[Lumora影视]\r\n", false, ""},
        {"another key", "[Lumora影视]\r\n版本=3.25\r\n", false, ""},
        {"no section", "版本号=3.25\r\n", false, ""},
        {"empty file", "", false, ""},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker that no row expects. In the "empty value" row it separates a value really set
        // to "" from one never written.
        std::string value = "(untouched)";
        EXPECT_EQ(FindIniValue(c.text, kSection, kKey, value), c.found);
        if (c.found) { EXPECT_EQ(value, c.value); }
    }
}

// "\x81\x5D" is one character whose second byte is ']'.
TEST(FindIniValue, ASecondByteEqualToABracketEndsNoSectionName) {
    std::string value;
    // The literals are split before "b" because b is a hex digit: "\x5Db" would be read as one
    // longer escape. A search for ']' byte by byte would end the name after "a\x81" and miss the
    // section.
    EXPECT_TRUE(FindIniValue("[a\x81\x5D" "b]\r\nk=1\r\n", "a\x81\x5D" "b", "k", value));
    EXPECT_EQ(value, "1");
}

struct SetCase {
    const char* what;
    std::string before, after;
};

// The text goes in and comes back as strings, with no file involved. A replaced line is written
// afresh but keeps its own line end: " 版本号 = 3.18\n" becomes "版本号=3.25\n", blanks gone and the
// lone LF kept. Added lines end in CR LF.
TEST(SetIniValue, ChangesOnlyTheValuesLine) {
    const SetCase cases[] = {
        {"no file yet", "", "[Lumora影视]\r\n版本号=3.25\r\n"},
        {"the value replaced", "[Lumora影视]\r\n版本号=3.18\r\n", "[Lumora影视]\r\n版本号=3.25\r\n"},
        {"other lines and their line ends kept", "; note\n[a]\r\nx=1\r\n[Lumora影视]\r\nother=2\r\n 版本号 = 3.18\n[b]\r\ny=3",
         "; note\n[a]\r\nx=1\r\n[Lumora影视]\r\nother=2\r\n版本号=3.25\n[b]\r\ny=3"},
        {"a missing key after the section's last entry", "[Lumora影视]\r\nother=2\r\n\r\n[b]\r\n",
         "[Lumora影视]\r\nother=2\r\n版本号=3.25\r\n\r\n[b]\r\n"},
        {"a missing key in a section without entries", "[Lumora影视]", "[Lumora影视]\r\n版本号=3.25\r\n"},
        {"a missing section after a last line without end", "[a]\r\nx=1", "[a]\r\nx=1\r\n[Lumora影视]\r\n版本号=3.25\r\n"},
        // A CR alone ends the last line as read; the LF completes it (found by ini_text_fuzz).
        {"a missing key after a section line ending in a lone CR", "[a]\r\n[Lumora影视]\r",
         "[a]\r\n[Lumora影视]\r\n版本号=3.25\r\n"},
        {"a missing section after a lone CR", "[a]\r\nx=1\r", "[a]\r\nx=1\r\n[Lumora影视]\r\n版本号=3.25\r\n"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string after = SetIniValue(c.before, kSection, kKey, "3.25");
        EXPECT_EQ(after, c.after);
        std::string value;
        // Reading the result back ties the two functions together: whatever layout the setter
        // produces, the finder has to see the new value in it.
        EXPECT_TRUE(FindIniValue(after, kSection, kKey, value));
        EXPECT_EQ(value, "3.25");
    }
}

// A folder named in a script code page 936 lacks: the file's path never passes through it.
class IniFile : public testing::Test {
protected:
    void SetUp() override {
        // Clears what an interrupted run may have left. The result is ignored, since normally
        // there is nothing to remove.
        platform::RemoveTree(folder_);
        ASSERT_TRUE(platform::CreateFolderTree(folder_));
    }
    void TearDown() override { platform::RemoveTree(folder_); }

    // Must stay declared before file_, which is built from it: members are initialised in the
    // order of declaration.
    const std::wstring folder_ = platform::WideFromAnsi(LUMORA_TEST_WORK_DIR) + L"\\ini_test \x0E17\x0E14\x0E25\x0E2D\x0E07";
    const std::wstring file_ = folder_ + L"\\config.ini";
};

TEST_F(IniFile, WritesCodePage936BytesAndReadsThemBack) {
    EXPECT_EQ(platform::IniRead(file_, kSection, kKey, "3.18"), "3.18") << "no file: the default";
    ASSERT_TRUE(platform::IniWrite(file_, kSection, kKey, "3.25"));
    // Written as hex bytes so that the expectation does not depend on the encoding of this source.
    // Comparing with kSection and kKey would only show that the names agree with themselves.
    EXPECT_EQ(platform::ReadWholeFile(file_), "[\x4C\x75\x6D\x6F\x72\x61\xD3\xB0\xCA\xD3]\r\n\xB0\xE6\xB1\xBE\xBA\xC5=3.25\r\n");
    EXPECT_EQ(platform::IniRead(file_, kSection, kKey, "3.18"), "3.25");
    ASSERT_TRUE(platform::IniWrite(file_, kSection, kKey, "3.31"));
    EXPECT_EQ(platform::IniRead(file_, kSection, kKey, "3.18"), "3.31");
    // No sibling with the ".new" suffix may remain beside the file after a write.
    EXPECT_FALSE(platform::FileExists(file_ + L".new"));
}

TEST_F(IniFile, AValueThatWouldMakeAnotherLineIsRefusedAndTheFileKept) {
    ASSERT_TRUE(platform::IniWrite(file_, kSection, kKey, "3.25"));
    const std::string before = platform::ReadWholeFile(file_);
    // The first value would open a section [x] of its own. A lone LF or a lone CR is refused too,
    // as either one ends a line for the reader.
    for (const char* value : {"3.31\r\n[x]", "3.31\n", "3.31\r"}) {
        EXPECT_FALSE(platform::IniWrite(file_, kSection, kKey, value));
        EXPECT_EQ(platform::ReadWholeFile(file_), before);
    }
    // Section and key names come under the same rule as values.
    EXPECT_FALSE(platform::IniWrite(file_, "a\r\nb", kKey, "1"));
    EXPECT_FALSE(platform::IniWrite(file_, kSection, "k\n", "1"));
    EXPECT_EQ(platform::ReadWholeFile(file_), before);
}

TEST_F(IniFile, AFileThatCannotBeReadIsLeftAlone) {
    ASSERT_TRUE(platform::IniWrite(file_, kSection, kKey, "3.25"));
    // Share mode 0 makes every other open of the file fail until the handle is closed. The checks
    // made meanwhile are EXPECTs, which do not return, so CloseHandle is reached even when one
    // fails.
    HANDLE held = CreateFileW(file_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(platform::IniWrite(file_, kSection, kKey, "3.31"));
    EXPECT_EQ(platform::IniRead(file_, kSection, kKey, "3.18"), "3.18") << "unreadable counts as missing";
    CloseHandle(held);
    // Still 3.25, so the refused write of 3.31 changed nothing.
    EXPECT_EQ(platform::IniRead(file_, kSection, kKey, "3.18"), "3.25");
    // Writing creates a missing file but not a missing folder.
    EXPECT_FALSE(platform::IniWrite(folder_ + L"\\no such folder\\config.ini", kSection, kKey, "3.25"));
}

// A file of ours holds a few lines. One larger than the cap, such as a package may bring, is
// neither read nor rewritten: its value reads as missing and writing one fails, the file as it was.
TEST_F(IniFile, AFileLargerThanTheCapIsNeitherReadNorRewritten) {
    const std::string record = "[Lumora影视]\r\n版本号=3.25\r\n";
    // The cap itself is still accepted; one byte more is not.
    struct Case { const char* what; size_t size; bool read; } cases[] = {
        {"just the record", record.size(), true},
        {"at the cap", platform::kLargestIniFile, true},
        {"a byte over it", platform::kLargestIniFile + 1, false},
        {"16 MiB", 16u << 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record first, then comment lines up to the size.
        std::string bytes = record;
        while (bytes.size() < c.size) bytes += std::string(std::min<size_t>(c.size - bytes.size(), 80) - 1, ';') + "\n";
        // Each round adds at most 80 bytes, its line feed included, and never passes the size.
        // With 100 bytes left it adds 80, then 20; with 1 left it adds a bare line feed.
        ASSERT_EQ(bytes.size(), c.size);
        // Written anew for each case, so the 3.31 stored by the case before does not carry over.
        ASSERT_TRUE(testsupport::WriteFileBytes(file_, bytes));
        std::string text = "(untouched)";
        EXPECT_EQ(platform::ReadIniFile(file_, text), c.read ? IniFileRead::Read : IniFileRead::TooLarge);
        // A refused file must leave the text empty, not untouched and not partly filled.
        EXPECT_EQ(text, c.read ? bytes : "");
        EXPECT_EQ(platform::IniRead(file_, kSection, kKey, "3.18"), c.read ? "3.25" : "3.18");
        EXPECT_EQ(platform::IniWrite(file_, kSection, kKey, "3.31"), c.read);
        std::string expected = bytes;
        // The new value is as long as the old one, so the file at the cap stays at the cap. The
        // first "3.25" is the record's, as the filler holds only semicolons and line feeds.
        if (c.read) expected.replace(expected.find("3.25"), 4, "3.31");
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on failure, up to
        // 16 MiB each.
        EXPECT_TRUE(platform::ReadWholeFile(file_) == expected) << "the file is not as it should be";
        EXPECT_FALSE(platform::FileExists(file_ + L".new"));
    }
}

TEST_F(IniFile, ReadingSaysWhyThereIsNoText) {
    const std::wstring missingFolder = folder_ + L"\\no such folder\\config.ini";
    ASSERT_TRUE(testsupport::WriteFileBytes(file_, "[Lumora影视]\r\n"));
    // Opened after the file is written, since OPEN_EXISTING needs it there. The handle is released
    // when the test body ends, before TearDown removes the folder.
    platform::UniqueHandle held(
        CreateFileW(file_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    struct Case { std::wstring file; IniFileRead result; } cases[] = {
        {folder_ + L"\\other.ini", IniFileRead::Missing},
        {missingFolder, IniFileRead::Missing},
        {file_, IniFileRead::Unreadable},  // held by another without sharing
    };
    for (const Case& c : cases) {
        std::string text = "(untouched)";
        EXPECT_EQ(platform::ReadIniFile(c.file, text), c.result) << platform::AnsiFromWide(c.file);
        // The marker has to be gone whatever the reason for the failure.
        EXPECT_EQ(text, "");
    }
}

// Earlier versions read and wrote the record with the profile functions, on a system whose code
// page is 936; only there do those functions take these bytes for the same names.
TEST_F(IniFile, MeansWhatTheProfileFunctionsOfAChineseSystemMean) {
    if (GetACP() != 936) GTEST_SKIP() << "the system's code page is " << GetACP();
    // Kept outside folder_, because the profile functions used here take a narrow path and code
    // page 936 cannot express that folder's name.
    const std::string plainFile = LUMORA_TEST_WORK_DIR "\\ini_test_profile.ini";
    const std::wstring widePlainFile = platform::WideFromAnsi(plainFile);
    // TearDown removes only folder_, so this file is deleted here as well as at the end, in case a
    // failed ASSERT left it behind.
    DeleteFileW(widePlainFile.c_str());
    ASSERT_TRUE(platform::IniWrite(widePlainFile, kSection, kKey, "3.25"));
    char read[64] = {};
    // The default is empty, so a section or key the system does not recognise fails the comparison
    // with 3.25.
    GetPrivateProfileStringA(kSection, kKey, "", read, sizeof read, plainFile.c_str());
    EXPECT_STREQ(read, "3.25");
    ASSERT_TRUE(WritePrivateProfileStringA(kSection, kKey, "3.31", plainFile.c_str()));
    // The other direction: the system writes and our reader reads. The default 3.18 was written by
    // neither side, so it cannot pass for a value found.
    EXPECT_EQ(platform::IniRead(widePlainFile, kSection, kKey, "3.18"), "3.31");
    DeleteFileW(widePlainFile.c_str());
}

}  // namespace
