// The programs' own resources, read back from the built files the way Explorer and the loader do.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "lumora_settings.h"
#include "lumora_test_settings.h"
#include "platform/handles.h"
#include "platform/program_version.h"
#include "platform/text.h"

namespace {

using UniqueModule = platform::Owned<HMODULE, platform::NullTraits<HMODULE, FreeLibrary>>;

// One built program and what its resources should say. The tests below run once for each entry of
// kPrograms.
struct Program {
    const char* name;
    // Joined to fileName with a backslash by PathOf, so it carries no separator at its end.
    const char* folder;
    const char* fileName;
    const wchar_t* description;
    const char* iconFile;  // the .ico the program's icon 128 is made of
    bool required;         // false: another build's program, checked when that build has made it
};

// The included rows fill the struct by position, so a change to the order of its fields has to be
// made there too. The last test uses the first row, so there must be at least one.
const Program kPrograms[] = {
#include "resource_programs.inc"
};

// GoogleTest finds this overload by the argument's type and prints the name in messages instead of
// the struct's raw bytes.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

std::wstring PathOf(const Program& program) {
    return platform::WideFromAnsi(std::string(program.folder) + "\\" + program.fileName);
}

// The name becomes the end of the test's name, where GoogleTest accepts letters, digits and
// underscores and wants no duplicates.
std::string NameOf(const testing::TestParamInfo<Program>& info) { return info.param.name; }

// The version resources' numbers for a decimal version: the whole part, then the fraction in
// ten-thousandths, so that they sort as the decimal numbers do (3.2 -> 3,2000 above 3.18 -> 3,1800).
struct VersionNumbers {
    // Goes into the high word of the fixed version fields, so it decides the order before the
    // fraction does.
    DWORD whole;
    DWORD tenThousandths;
};
// Pads or cuts the fraction to four digits: "3.2" gives "2000" and so 3 and 2000, while "3.18"
// gives 3 and 1800. A version without a point gets the fraction 0. std::stoul throws if the whole
// part has no digits.
VersionNumbers NumbersOf(const std::string& version) {
    const size_t point = version.find('.');
    std::string fraction = point == std::string::npos ? std::string() : version.substr(point + 1);
    fraction.resize(4, '0');
    return {static_cast<DWORD>(std::stoul(version.substr(0, point))), static_cast<DWORD>(std::stoul(fraction))};
}

class ResourcesTest : public testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        const bool built = GetFileAttributesW(PathOf(GetParam()).c_str()) != INVALID_FILE_ATTRIBUTES;
        // A missing optional program skips the test and a missing required one fails it below.
        // Either way GoogleTest does not go on to the test's body.
        if (!built && !GetParam().required) GTEST_SKIP() << GetParam().folder << " holds no build yet";
        ASSERT_TRUE(built) << GetParam().fileName;
    }
    UniqueModule LoadAsData() {
        // Loaded as data, the file is mapped without running its code or loading the libraries it
        // needs.
        return UniqueModule(LoadLibraryExW(PathOf(GetParam()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    }
    // The numbers of RT_ICON, RT_GROUP_ICON and RT_MANIFEST, which are A or W by the UNICODE setting.
    enum Type : WORD { kIcon = 3, kGroupIcon = 14, kManifest = 24 };
    // Returns a copy, so the bytes outlive the module. A resource that is not there gives an empty
    // string. The length comes from SizeofResource because the data may contain zero bytes.
    std::string ResourceBytes(HMODULE module, WORD id, Type type) {
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module, found);
        const char* data = static_cast<const char*>(LockResource(loaded));
        return data ? std::string(data, SizeofResource(module, found)) : std::string();
    }
};

TEST_P(ResourcesTest, VersionStringsReadBackInTheChineseBlock) {
    std::wstring path = PathOf(GetParam());
    DWORD ignored = 0;
    // A size of 0 is how the call reports a file without version information.
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    struct Expected {
        const wchar_t* key;
        std::wstring value;
    };
    const std::wstring version = platform::WideFromAnsi(LUMORA_VERSION);
    const Expected expected[] = {
        {L"ProductName", L"Lumora影视"},
        {L"FileDescription", GetParam().description},
        {L"CompanyName", platform::WideFromAnsi(LUMORA_COMPANY)},
        {L"LegalCopyright", platform::WideFromAnsi(LUMORA_COPYRIGHT)},
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"OriginalFilename", platform::WideFromAnsi(GetParam().fileName)},
    };
    for (const Expected& e : expected) {
        // The block is named by language and code page in hex: 0804 and 04b0, which is 1200. The
        // same pair is checked as numbers in the Translation entry below.
        std::wstring query = std::wstring(L"\\StringFileInfo\\080404b0\\") + e.key;
        wchar_t* value = nullptr;
        UINT length = 0;
        // The value points into the info buffer and is not a copy, so the buffer has to stay alive
        // and unchanged while it is read.
        ASSERT_TRUE(VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
            << platform::AnsiFromWide(e.key);
        EXPECT_EQ(std::wstring(value), e.value) << platform::AnsiFromWide(e.key);
    }

    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    // Four bytes are one pair of 16-bit numbers, so the file declares exactly one translation.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 1200);

    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const VersionNumbers numbers = NumbersOf(LUMORA_VERSION);
    // MAKELONG takes the low word first. For 3.18 that is 1800 below and 3 above, or 3 * 65536 +
    // 1800 = 198408.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(numbers.tenThousandths, numbers.whole));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(numbers.tenThousandths, numbers.whole));
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    // Only a test release's build says FOR TESTING ONLY.
    EXPECT_EQ(fixed->dwFileFlags & (VS_FF_SPECIALBUILD | VS_FF_PRERELEASE), 0u);
    wchar_t* specialBuild = nullptr;
    // The string must be absent, so here a failed query is the wanted result.
    EXPECT_FALSE(VerQueryValueW(info.data(), L"\\StringFileInfo\\080404b0\\SpecialBuild",
                                reinterpret_cast<void**>(&specialBuild), &length));
}

TEST_P(ResourcesTest, ReadProductVersionGivesTheBuildsVersion) {
    std::string version;
    ASSERT_TRUE(platform::ReadProductVersion(PathOf(GetParam()), version));
    // Compared as text, so 3.2 would not pass for 3.20 although the numbers are equal.
    EXPECT_EQ(version, LUMORA_VERSION);
}

// Icon 128 holds every image of the program's .ico, byte for byte, and loads as an icon.
TEST_P(ResourcesTest, IconIsTheProgramsOwn) {
    UniqueModule module = LoadAsData();
    ASSERT_TRUE(module);
    std::ifstream file(GetParam().iconFile, std::ios::binary);
    ASSERT_TRUE(file) << GetParam().iconFile;
    const std::string ico((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(ico.size(), 6u);
    // The image count is a little-endian 16-bit number at byte 4. The casts keep a byte of 0x80 or
    // more from being extended as a negative number.
    const unsigned count = static_cast<unsigned char>(ico[4]) | static_cast<unsigned char>(ico[5]) << 8;

    const std::string group = ResourceBytes(module.get(), 128, kGroupIcon);
    // A group entry has 14 bytes where the .ico's has 16. With five images the group is 6 + 70 =
    // 76 bytes long.
    ASSERT_EQ(group.size(), 6u + 14u * count);
    for (unsigned i = 0; i < count; ++i) {
        const char* fileEntry = ico.data() + 6 + 16 * i;
        const char* groupEntry = group.data() + 6 + 14 * i;
        // The first 12 bytes, from the width to the image's size, are laid out alike in both.
        // After them the file has a 4-byte offset and the group a 2-byte resource number, which is
        // why the entries differ in length.
        EXPECT_EQ(std::string(fileEntry, 12), std::string(groupEntry, 12)) << "entry " << i;
        DWORD offset = 0, size = 0;
        WORD id = 0;
        // Copied with memcpy because the fields are not aligned: the first entry's size lies at
        // byte 14 of the file.
        memcpy(&size, fileEntry + 8, sizeof size);
        memcpy(&offset, fileEntry + 12, sizeof offset);
        memcpy(&id, groupEntry + 12, sizeof id);
        // Needed before substr, which throws for a start past the end and silently shortens a
        // piece that runs over it.
        ASSERT_LE(size_t{offset} + size, ico.size());
        // The image is looked up by the number in its group entry, so the images may be numbered
        // in any way.
        EXPECT_EQ(ResourceBytes(module.get(), id, kIcon), ico.substr(offset, size))
            << "image " << i;
    }

    platform::UniqueIcon icon(static_cast<HICON>(LoadImageW(module.get(), MAKEINTRESOURCEW(128), IMAGE_ICON, 32, 32, 0)));
    EXPECT_TRUE(icon);
}

// Icon 128 has an image for each size the taskbar, Alt+Tab and Explorer's views ask for, and
// each of them loads at its own size.
TEST_P(ResourcesTest, IconHasEverySizeTheShellAsksFor) {
    UniqueModule module = LoadAsData();
    ASSERT_TRUE(module);
    const std::string group = ResourceBytes(module.get(), 128, kGroupIcon);
    ASSERT_GE(group.size(), 6u);
    const unsigned count = static_cast<unsigned char>(group[4]) | static_cast<unsigned char>(group[5]) << 8;
    ASSERT_EQ(group.size(), 6u + 14u * count);
    std::set<int> sizes;
    for (unsigned i = 0; i < count; ++i) {
        const auto* entry = reinterpret_cast<const unsigned char*>(group.data() + 6 + 14 * i);
        // The width and height are single bytes, and 256 does not fit in one, so the format writes
        // it as 0.
        const int width = entry[0] ? entry[0] : 256, height = entry[1] ? entry[1] : 256;
        EXPECT_EQ(width, height) << "entry " << i;
        EXPECT_EQ(entry[6] | entry[7] << 8, 32) << "entry " << i << ": 32 bits with alpha";
        sizes.insert(width);
    }
    // The sets must be equal, so an extra size fails the test as a missing one does. A size that
    // occurs twice is counted once.
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 256}));
    for (int size : sizes) {
        platform::UniqueIcon icon(static_cast<HICON>(
            LoadImageW(module.get(), MAKEINTRESOURCEW(128), IMAGE_ICON, size, size, 0)));
        ASSERT_TRUE(icon) << size;
        ICONINFO info{};
        // GetIconInfo creates new bitmaps that belong to the caller, so both are deleted below,
        // before the last check.
        ASSERT_TRUE(GetIconInfo(icon.get(), &info)) << size;
        BITMAP mask{};
        GetObjectA(info.hbmMask, sizeof mask, &mask);
        // An icon in black and white has no colour bitmap. Its mask is then twice as high, so the
        // width is what gets compared.
        if (info.hbmColor) DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        EXPECT_EQ(mask.bmWidth, size);
    }
}

TEST_P(ResourcesTest, ManifestRunsAsInvokerWithCommonControls6AndPerMonitorDpiAwareness) {
    UniqueModule module = LoadAsData();
    ASSERT_TRUE(module);
    // Windows looks for a program's manifest under resource number 1.
    const std::string manifest = ResourceBytes(module.get(), 1, kManifest);
    ASSERT_FALSE(manifest.empty());
    // These are plain text searches, so a change in spacing, quotes or the order of attributes in
    // the manifest fails them even if its meaning stays the same.
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
    // Windows takes the first entry of this list that it knows. Versions that do not know the
    // element use the older dpiAware below, and each of the two belongs to its own namespace.
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
    EXPECT_NE(manifest.find("xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\""), std::string::npos);
    EXPECT_NE(manifest.find("xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Programs, ResourcesTest, testing::ValuesIn(kPrograms), NameOf);

// Files built for this test (see version_sample in CMakeLists.txt) and files without a version.
TEST(ReadProductVersionTest, ReadsTheFirstTranslationsBlockAndNothingElse) {
    // The test program itself serves as the sample of a program without a version resource, so
    // giving it one would break that case.
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const std::string samples = std::string(LUMORA_TEST_TESTS_DIR) + "\\version_sample_";
    struct Case {
        const char* what;
        std::wstring path;
        const char* expected;  // nullptr: no version to read
    };
    const Case cases[] = {
        {"first translation listed, second block", platform::WideFromAnsi(samples + "first_translation.dll"),
         "7.5 测试版"},
        {"no ProductVersion", platform::WideFromAnsi(samples + "no_product_version.dll"), nullptr},
        {"empty ProductVersion", platform::WideFromAnsi(samples + "empty_product_version.dll"), nullptr},
        {"program without version resource", self, nullptr},
        {"data file", platform::WideFromAnsi(kPrograms[0].iconFile), nullptr},
        {"missing file", platform::WideFromAnsi(std::string(LUMORA_TEST_WORK_DIR) + "\\no-such-program.exe"),
         nullptr},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so that a failed read can be seen to leave the caller's string
        // alone.
        std::string version = "untouched";
        const bool read = platform::ReadProductVersion(c.path, version);
        // An empty ProductVersion counts as none, so the caller gets false and not an empty
        // version.
        EXPECT_EQ(read, c.expected != nullptr) << c.what;
        EXPECT_EQ(version, c.expected ? c.expected : "untouched") << c.what;
    }
}

}  // namespace
