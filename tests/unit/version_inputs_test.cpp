// The version readers that the fuzz targets run natively, here as the programs build them: the
// version number against this C library's own atof, and the version-resource reader against
// VerQueryValueW on real blocks and on blocks built case by case.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "common/version_number.h"
#include "lumora_test_settings.h"
#include "platform/memory_source.h"
#include "platform/text.h"
#include "platform/version_block.h"

namespace {

// The expected figures come from atof at run time, so the test holds for the C library it is built
// with. Malformed, overflowing and underflowing texts are compared the same way as plain versions.
TEST(VersionNumber, ReadsWhatTheWindowsCLibrarysAtofReads) {
    // The literal "\xa1\xa1" "3" is in two pieces because a hex escape takes in every hex digit
    // that follows; joined, the 3 would become part of the second escape.
    const char* const texts[] = {
        "3.18", "3.2", "03.180", "  3.5xyz", "\t\r\n\v\f3.5", "+3.5", "-3.5", ".5", "5.", "-.5", "+", "-", ".", "",
        "abc", "3,5", "3.2.1", "1e2", "1E+2", "1e-2", "1d2", "1D-2", "2.5e", "2.5e+", "2.5d-", "1e400", "-1e400",
        "1e-400", "inf", "-infinity", "nan", "NaN(1)", "0x10", "0X1p3", "- 3", "3 .5", "\xa1\xa1" "3", "12345678901234567890.5",
        "0.0000001", "3.1800002",
    };
    for (const char* text : texts) EXPECT_DOUBLE_EQ(common::VersionNumber(text), std::atof(text)) << "\"" << text << "\"";
}

TEST(VersionNumber, IsNoNumberForTheCLibrarysOwnWords) {
    // glibc's atof would read these as infinity, NaN and 16; Windows' does not, nor do we anywhere.
    for (const char* text : {"inf", "infinity", "nan", "0x10"}) EXPECT_EQ(common::VersionNumber(text), 0) << text;
    // With d read as an exponent mark, "1d2" is 100 and so newer than 99.5; stopping at the d
    // would give 1.
    EXPECT_TRUE(common::IsNewerVersion("1d2", "99.5"));  // the exponent mark of Windows' atof
    // "inf" reads as 0, which is below 3.18. Read as infinity it would count as newer than any
    // finite version.
    EXPECT_FALSE(common::IsNewerVersion("inf", "3.18"));
}

// ---- the version-resource reader --------------------------------------------------------------

// The ProductVersion that the system's own VerQueryValueW finds in a block, as ReadProductVersion
// found it before it had a reader of its own; empty when there is none.
std::u16string SystemProductVersion(std::vector<char>& block) {
    // VerQueryValueW returns pointers into the block itself, so nothing here is freed and the
    // block must outlive both pointers.
    WORD* translation = nullptr;
    UINT length = 0;
    // For the translation the length is in bytes. One language and code page pair takes four, and
    // anything shorter would let translation[1] read past the value.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
        length < 2 * sizeof(WORD))
        return {};
    // The pair becomes the table's name in hex: 0x0804 and 1200 (0x04b0) give "080404b0".
    wchar_t query[64];
    std::swprintf(query, sizeof query / sizeof query[0], L"\\StringFileInfo\\%04x%04x\\ProductVersion", translation[0],
                  translation[1]);
    wchar_t* value = nullptr;
    // For a string value the length is in characters. wcsnlen ends the copy at the first zero, or
    // at that length if there is none.
    if (!VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&value), &length)) return {};
    return std::u16string(value, value + wcsnlen(value, length));
}

// Returns an empty vector when the file has no version resource or it cannot be loaded. The size
// is tested first, so an empty buffer is never handed on to be filled.
std::vector<char> FileVersionBlock(const std::wstring& path) {
    DWORD ignored = 0;
    std::vector<char> block(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    if (block.empty() || !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()))
        block.clear();
    return block;
}

// Runs both readers over real files and compares their answers, with a failed read counted as an
// empty version.
TEST(ProductVersionInBlock, FindsWhatVerQueryValueFindsInTheBlocksWindresBuilds) {
    const std::string tests = LUMORA_TEST_TESTS_DIR "\\", programs = LUMORA_TEST_PROGRAM_DIR "\\";
    const std::string files[] = {
        tests + "version_sample_first_translation.dll", tests + "version_sample_no_product_version.dll",
        tests + "version_sample_empty_product_version.dll", tests + "standin.exe", tests + "standin_3_25.exe",
        programs + "Lumora影视.exe", programs + "Pirvex.exe",
    };
    int found = 0;
    for (const std::string& file : files) {
        std::vector<char> block = FileVersionBlock(platform::WideFromAnsi(file));
        ASSERT_FALSE(block.empty()) << file;
        std::u16string ours;
        const bool read = platform::ProductVersionInBlock(platform::MemorySource(block.data(), block.size()), ours);
        EXPECT_EQ(read ? ours : u"", SystemProductVersion(block)) << file;
        found += read;
    }
    // Two readers that both found nothing would agree on every file, so the number of successful
    // reads is checked too: seven files less the two samples.
    EXPECT_EQ(found, 5) << "two samples have no ProductVersion to find";
}

// Low byte first, as the block stores its numbers: 0x04b0 goes out as B0 04. Bits above the
// sixteenth are dropped.
void Put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

// Adds no terminating zero; Bytes adds the one after a key, and Text the one after a value.
std::string Utf16(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) Put16(bytes, unit);
    return bytes;
}

// One node of a VS_VERSIONINFO block, written as windres writes it unless a stated length says
// otherwise.
struct Node {
    std::u16string key;
    std::string value;
    bool text = false;  // wType 1: the value length counts UTF-16 units
    std::vector<Node> children;
    // Any value from 0 up replaces the computed length, so 0 itself can be stated; only a negative
    // one means "use the true length".
    int statedLength = -1;       // wLength in place of the true one
    int statedValueLength = -1;  // wValueLength in place of the true one
};

// Lays out header, key with its zero, padding, value, then the children recursively.
// Text(u"ProductVersion", u"3.31") takes 6 + 28 + 2 = 36 bytes, needs no padding, and ends at 46
// with its 10 value bytes; its header says length 46, value length 5, type 1.
std::string Bytes(const Node& node) {
    // Rounds up to a multiple of four, so 38 becomes 40 and 40 stays.
    auto pad = [](std::string& out) { out.resize((out.size() + 3) & ~size_t{3}, '\0'); };
    std::string out(6, '\0');
    out += Utf16(node.key);
    Put16(out, 0);
    pad(out);
    out += node.value;
    for (const Node& child : node.children) {
        // The padding goes before a child, not after it, so it counts in the parent's length and
        // not in that of the sibling before. Each child starts on a multiple of four, which keeps
        // its own inner padding aligned within the whole block.
        pad(out);
        out += Bytes(child);
    }
    std::string header;
    // The header is written last, since the length covers the value and all children. It replaces
    // the six placeholder bytes, so no offset moves.
    Put16(header, node.statedLength >= 0 ? node.statedLength : static_cast<int>(out.size()));
    const size_t valueLength = node.text ? node.value.size() / 2 : node.value.size();
    Put16(header, node.statedValueLength >= 0 ? node.statedValueLength : static_cast<int>(valueLength));
    Put16(header, node.text ? 1 : 0);
    return out.replace(0, 6, header);
}

// The closing zero is part of the value and counts in its length: "3.31" is stated as 5 units.
Node Text(const std::u16string& key, const std::u16string& text) { return {key, Utf16(text) + std::string(2, '\0'), true, {}}; }

Node Table(const std::u16string& name, std::vector<Node> strings) { return {name, "", true, std::move(strings)}; }

// Takes language and code page numbers in turn. The value is binary, so its length is in bytes:
// one pair gives 4.
Node Translation(std::vector<uint16_t> numbers) {
    std::string value;
    for (uint16_t number : numbers) Put16(value, number);
    return {u"VarFileInfo", "", true, {{u"Translation", value, false, {}}}};
}

// The root's value is a VS_FIXEDFILEINFO, 52 bytes that start with its signature 0xFEEF04BD, low
// byte first; the remaining fields stay zero.
Node Root(std::vector<Node> tables, Node translation) {
    std::string fixedInfo(52, '\0');
    fixedInfo.replace(0, 4, "\xbd\x04\xef\xfe", 4);
    return {u"VS_VERSION_INFO", fixedInfo, false, {{u"StringFileInfo", "", true, std::move(tables)}, std::move(translation)}};
}

TEST(ProductVersionInBlock, FollowsTheFirstTranslationAndTrustsNoLengthInTheBlock) {
    const Node chinese = Translation({0x0804, 1200});
    Node overrunning = Text(u"FileVersion", u"3.31");
    overrunning.statedLength = 400;  // past its table: no sibling after it can be found
    Node empty = Text(u"FileVersion", u"3.31");
    // A walk that advances by the stated length would stay on this node for good; the reader has
    // to give up instead.
    empty.statedLength = 0;
    Node longValue = Text(u"ProductVersion", u"3.31");
    longValue.statedValueLength = 200;  // past its node: cut where the node ends
    Node shortValue = Text(u"ProductVersion", u"3.31");
    // Counts units, so the reader stops after "3.3" although the text goes on.
    shortValue.statedValueLength = 3;
    Node unterminated = Text(u"ProductVersion", u"3.31");
    // Takes off the two bytes of the closing zero. The stated length follows the shortened value,
    // so the text ends exactly where its node does.
    unterminated.value.resize(unterminated.value.size() - 2);
    Node keyCut = Text(u"ProductVersion", u"3.31");
    // Six header bytes and ten of the key leave only "Produ" inside the node.
    keyCut.statedLength = 6 + 10;  // ends inside its own key
    Node shortTranslation = Translation({0x0804});

    struct Case {
        const char* what;
        std::string block;
        const char16_t* expected;  // nullptr: nothing to read
    } cases[] = {
        {"as windres writes it", Bytes(Root({Table(u"080404b0", {Text(u"ProductVersion", u"3.31")})}, chinese)), u"3.31"},
        {"table and key in other cases",
         Bytes(Root({Table(u"080404B0", {Text(u"PRODUCTVERSION", u"3.31")})}, chinese)), u"3.31"},
        {"the first translation's table, not the first table",
         Bytes(Root({Table(u"040904b0", {Text(u"ProductVersion", u"1.0")}),
                     Table(u"080404b0", {Text(u"ProductVersion", u"3.31 测试版")})},
                    Translation({0x0804, 1200, 0x0409, 1200}))),
         u"3.31 测试版"},
        {"the first of two ProductVersions",
         Bytes(Root({Table(u"080404b0", {Text(u"ProductVersion", u"3.31"), Text(u"ProductVersion", u"9.9")})}, chinese)),
         u"3.31"},
        {"no table for the translation", Bytes(Root({Table(u"040904b0", {Text(u"ProductVersion", u"3.31")})}, chinese)),
         nullptr},
        {"translation shorter than a pair",
         Bytes(Root({Table(u"080404b0", {Text(u"ProductVersion", u"3.31")})}, shortTranslation)), nullptr},
        {"no translation", Bytes(Root({Table(u"080404b0", {Text(u"ProductVersion", u"3.31")})}, Table(u"Other", {}))),
         nullptr},
        {"empty ProductVersion", Bytes(Root({Table(u"080404b0", {Text(u"ProductVersion", u"")})}, chinese)), nullptr},
        {"a sibling before it runs past the table",
         Bytes(Root({Table(u"080404b0", {overrunning, Text(u"ProductVersion", u"3.31")})}, chinese)), nullptr},
        {"a sibling before it of no length",
         Bytes(Root({Table(u"080404b0", {empty, Text(u"ProductVersion", u"3.31")})}, chinese)), nullptr},
        {"a value longer than its node", Bytes(Root({Table(u"080404b0", {longValue})}, chinese)), u"3.31"},
        {"a value stated shorter than its text", Bytes(Root({Table(u"080404b0", {shortValue})}, chinese)), u"3.3"},
        {"a text without its zero", Bytes(Root({Table(u"080404b0", {unterminated})}, chinese)), u"3.31"},
        {"a key cut by its node's length", Bytes(Root({Table(u"080404b0", {keyCut})}, chinese)), nullptr},
        {"nothing", "", nullptr},
        {"a header only", std::string("\x06\x00\x00\x00\x00\x00", 6), nullptr},
    };
    for (const Case& c : cases) {
        // The marker shows that a failed read leaves the caller's string alone.
        std::u16string version = u"untouched";
        const bool read = platform::ProductVersionInBlock(platform::MemorySource(c.block.data(), c.block.size()), version);
        EXPECT_EQ(read, c.expected != nullptr) << c.what;
        EXPECT_EQ(version, c.expected ? c.expected : u"untouched") << c.what;
    }
    // A root longer than the bytes there are is no block, whatever it holds.
    std::string cut = Bytes(Root({Table(u"080404b0", {Text(u"ProductVersion", u"3.31")})}, chinese));
    // The root still states its full length, now one byte more than the source holds.
    cut.resize(cut.size() - 1);
    std::u16string version;
    EXPECT_FALSE(platform::ProductVersionInBlock(platform::MemorySource(cut.data(), cut.size()), version));
}

// The well-formed blocks above read the same through the system.
TEST(ProductVersionInBlock, WellFormedBlocksReadAsVerQueryValueReadsThem) {
    // The second block names table and key in other letter cases and puts another language's table
    // first. The third has no ProductVersion, so both readers must come back empty.
    const std::vector<Node> blocks = {
        Root({Table(u"080404b0", {Text(u"FileVersion", u"1"), Text(u"ProductVersion", u"3.31")})},
             Translation({0x0804, 1200})),
        Root({Table(u"040904b0", {Text(u"ProductVersion", u"1.0")}), Table(u"080404B0", {Text(u"productversion", u"7")})},
             Translation({0x0804, 1200, 0x0409, 1200})),
        Root({Table(u"080404b0", {Text(u"FileVersion", u"3.31")})}, Translation({0x0804, 1200})),
    };
    for (const Node& node : blocks) {
        const std::string bytes = Bytes(node);
        std::vector<char> block(bytes.begin(), bytes.end());
        std::u16string ours;
        const bool read = platform::ProductVersionInBlock(platform::MemorySource(block.data(), block.size()), ours);
        EXPECT_EQ(read ? ours : u"", SystemProductVersion(block)) << platform::AnsiFromWide(std::wstring(ours.begin(), ours.end()));
    }
}

}  // namespace
