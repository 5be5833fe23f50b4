/*
 * Checks the skin toolkit's colour, text, font, image, icon and bitmap helpers by running them
 * against the real GDI and GDI+. A global test environment opens a GDI+ session before the first
 * test and closes it after the last, so fonts, fills and images can be made in between. Most
 * inputs are small files built in memory; the refusal tests take a good file, then cut it short or
 * alter a field or two, so that a failing case points at one bounds check. The SkinImage tests
 * share a fixture with one image and a remembered pointer to tell a kept image from a replaced
 * one. The embedded files are checked last, as raw bytes and through the same loaders.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "lumora_test_settings.h"
#include "skin/toolkit/chinese_faces.h"
#include "skin/toolkit/colors_fonts.h"
#include "skin/assets/embedded_images.h"
#include "skin/toolkit/icon_from_ico.h"
#include "skin/toolkit/bitmap_from_bmp.h"
#include "skin/toolkit/image.h"
#include "skin/toolkit/label_face.h"
#include "skin/toolkit/wide_text.h"
#include "tests/unit/skin_resource_counts.h"
#include "tests/unit/skin_test_files.h"

using namespace skin;
using skintest::GetU32;
using skintest::PutU16;
using skintest::PutU32;

namespace {

// Holds the GDI+ session for the whole run. The session is made in SetUp rather than as a plain
// member because this object is constructed during static initialisation, before main; TearDown
// ends it explicitly instead of leaving it to the destructor.
class GdiplusEnvironment : public testing::Environment {
public:
    void SetUp() override { session_ = std::make_unique<GdiplusSession>(); }
    void TearDown() override { session_.reset(); }

private:
    std::unique_ptr<GdiplusSession> session_;
};
// Registration has to happen before RUN_ALL_TESTS, which initialising a namespace-scope constant
// ensures. GoogleTest takes ownership of the environment, so it must not be deleted here.
testing::Environment* const kGdiplus = testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

// Reads one pixel as 0xAARRGGBB. The cast holds only for raster images, since a GpImage may also
// be a metafile. A failed read is recorded as a test failure and the call still returns, normally
// with the initial 0.
ARGB PixelOf(GpImage* image, int x, int y) {
    ARGB argb = 0;
    EXPECT_EQ(gdip::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image), x, y, &argb),
              Gdiplus::Ok);
    return argb;
}

// Copies the span with its explicit size, so zero bytes inside a binary file do not end the string
// early.
std::string AsBytes(ByteSpan span) { return std::string(reinterpret_cast<const char*>(span.data), span.size); }

}  // namespace

TEST(ColorToArgb, MovesRedAndBlueAndDropsTheTopByte) {
    // A COLORREF is laid out as 0x00BBGGRR and an ARGB as 0xAARRGGBB, so red and blue trade places
    // while green stays. For 0x123456 blue is 12, green 34 and red 56; alpha 128 is 0x80, which
    // gives 0x80563412. The same colour with FF in its top byte must give the same result, as
    // alpha comes only from the second argument.
    struct Case { COLORREF colour; int alpha; ARGB argb; } cases[] = {
        {0xD2B30E, 255, 0xFF0EB3D2}, {0x000000, 90, 0x5A000000},  {0x00FFFFFF, 255, 0xFFFFFFFF},
        {0x0000FF, 0, 0x00FF0000},   {0x00FF00, 1, 0x0100FF00},   {0xFF0000, 255, 0xFF0000FF},
        {0x123456, 128, 0x80563412}, {0xFF123456, 128, 0x80563412}, {0x7F000000, 150, 0x96000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToArgb(c.colour, c.alpha), c.argb) << std::hex << c.colour << " " << c.alpha;
}

TEST(AnsiToWide, EndsWithTheNulAndReadsCodePage936) {
    const std::wstring empty = AnsiToWide("");
    // An empty result still has its terminator: (0 + 1) * 2 bytes is 2.
    EXPECT_EQ((empty.size() + 1) * sizeof(wchar_t), 2u);
    EXPECT_EQ(empty.c_str()[0], L'\0');
    EXPECT_EQ(AnsiToWide("中文"), std::wstring(L"\u4E2D\u6587"));
    // The bytes are spelled out, so this case does not depend on how the compiler encodes source
    // text. The literal is split before "12" because a hex escape takes in every hex digit that
    // follows, and \xE5 would swallow the 1 and the 2.
    EXPECT_EQ(AnsiToWide("\xCB\xCE\xCC\xE5" "12"), std::wstring(L"\u5B8B\u4F53" L"12"));  // 宋体12
    // The length 5 puts a NUL and two more letters into the input; the conversion stops at that
    // NUL and drops "cd".
    EXPECT_EQ(AnsiToWide(std::string("ab\0cd", 5)), std::wstring(L"ab"));
}

TEST(CreateSolidFill, KeepsTheColour) {
    SolidFill brush = CreateSolidFill(0x80112233);
    ASSERT_TRUE(brush);
    ARGB colour = 0;
    gdip::GdipGetSolidFillColor(brush.get(), &colour);
    EXPECT_EQ(colour, 0x80112233u);
}

TEST(CreateSkinFont, MakesTheFontAskedForAndNothingForAnUnknownFace) {
    // The weight tells bold from regular; a reported style follows the face's own weight.
    struct Case { int style; bool bold; } cases[] = {{Gdiplus::FontStyleRegular, false},
                                                     {Gdiplus::FontStyleBold, true}};
    for (const Case& c : cases) {
        OwnedFont font = CreateSkinFont(L"宋体", 12.0f, c.style, Gdiplus::UnitPixel);
        ASSERT_TRUE(font) << c.style;
        float size = 0;
        // Starts as a unit other than the expected one, so a query that writes nothing cannot
        // pass.
        Gdiplus::Unit unit = Gdiplus::UnitWorld;
        gdip::GdipGetFontSize(font.get(), &size);
        gdip::GdipGetFontUnit(font.get(), &unit);
        EXPECT_EQ(size, 12.0f);
        EXPECT_EQ(unit, Gdiplus::UnitPixel);
        EXPECT_EQ(skintest::FontWeight(font.get()) >= FW_BOLD, c.bold) << c.style;
    }
    EXPECT_FALSE(CreateSkinFont(L"No Such Face 0xq", 12.0f, 0, Gdiplus::UnitPixel));
}

// GDI lists every Chinese family of this machine twice, once more with '@' for vertical text;
// the list keeps each horizontal family once, and GDI+ takes them all.
TEST(InstalledChineseFaces, ListsEachHorizontalFamilyOnce) {
    const std::vector<std::wstring> faces = InstalledChineseFaces();
    ASSERT_FALSE(faces.empty());
    // Needs this font family to be installed on the machine that runs the tests.
    EXPECT_NE(std::find(faces.begin(), faces.end(), L"AR PL UMing CN"), faces.end());
    for (size_t i = 0; i < faces.size(); ++i) {
        SCOPED_TRACE(testing::Message() << faces[i]);
        EXPECT_NE(faces[i][0], L'@');
        // Searching only from i + 1 compares each pair of names once and keeps a name from
        // matching itself.
        EXPECT_EQ(std::find(faces.begin() + i + 1, faces.end(), faces[i]), faces.end()) << "listed twice";
        EXPECT_TRUE(CreateFontFamily(faces[i]));
    }
}

// Where the system has the Song face by its Chinese name, that is the name asked for, so that
// the labels come out as they always have.
TEST(LabelFace, IsTheSongFaceByItsChineseNameWhereTheSystemHasIt) { EXPECT_EQ(LabelFace(), L"宋体"); }

TEST(ImageFromBytes, WritesOnlyTheSizesAskedFor) {
    // 7 is a marker that matches none of the real sizes, so a value that is still 7 was not
    // written.
    UINT width = 7, height = 7;
    LoadedImage both = ImageFromBytes(skintest::SolidBmp(5, 3, RGB(1, 2, 3)), &width, &height);
    ASSERT_TRUE(both.image);
    EXPECT_EQ(width, 5u);
    EXPECT_EQ(height, 3u);
    EXPECT_TRUE(both.memory);

    // Set back to the marker, because the first load left 3 here. The next call passes null for
    // the height, so 7 has to survive.
    height = 7;
    LoadedImage widthOnly = ImageFromBytes(skintest::SolidBmp(4, 6, RGB(1, 2, 3)), &width, nullptr);
    ASSERT_TRUE(widthOnly.image);
    EXPECT_EQ(width, 4u);
    EXPECT_EQ(height, 7u);
}

TEST(ImageFromBytes, GivesNothingForBytesThatAreNoImage) {
    const std::string png = AsBytes(SpriteSheetPng());
    // The cuts fall at different depths: 8 bytes are just the PNG signature, 60 end shortly after
    // the 33 bytes of signature and header chunk, and 20 bytes of a BMP are its 14-byte file
    // header and 6 bytes of the info header.
    const std::string cases[] = {"", "not an image at all", png.substr(0, 8), png.substr(0, 60),
                                 skintest::SolidBmp(4, 4, 0).substr(0, 20)};
    for (const std::string& bytes : cases) {
        UINT width = 7;
        LoadedImage loaded = ImageFromBytes(bytes, &width);
        EXPECT_FALSE(loaded.image) << bytes.size();
        EXPECT_FALSE(loaded.memory) << bytes.size();
        // A failed load leaves the caller's width as it was; IconFromIcoBytes differs, as it may
        // report a size and still fail.
        EXPECT_EQ(width, 7u);
    }
}

// Gives each test a fresh, empty SkinImage and a helper that fills it with a known 3 by 2 red
// image.
class SkinImageTest : public testing::Test {
protected:
    void LoadRed() {
        // A failing ASSERT leaves only this helper, not the test that called it, and loaded then
        // stays null.
        ASSERT_TRUE(image.LoadFromBytes(skintest::SolidBmp(3, 2, RGB(255, 0, 0))));
        loaded = image.GetImage();
    }
    SkinImage image;
    // A borrowed pointer for comparing identity; image owns the object, so this one dangles once
    // image drops or replaces it.
    GpImage* loaded = nullptr;
};

TEST_F(SkinImageTest, StartsEmpty) {
    EXPECT_EQ(image.GetImage(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0u);
    EXPECT_EQ(image.GetHeight(), 0u);
}

TEST_F(SkinImageTest, LoadsFromBytesItNoLongerNeedsTheCallerFor) {
    {
        std::string bytes = skintest::SolidBmp(3, 2, RGB(0, 0, 255));
        ASSERT_TRUE(image.LoadFromBytes(bytes));
        // Overwrites the source before the pixel is read. GDI+ can put off decoding, so an image
        // still reading from the caller's buffer would show up here.
        bytes.assign(bytes.size(), '\0');
    }
    EXPECT_EQ(image.GetWidth(), 3u);
    EXPECT_EQ(image.GetHeight(), 2u);
    EXPECT_EQ(PixelOf(image.GetImage(), 2, 1), 0xFF0000FFu);
}

TEST_F(SkinImageTest, AFailedLoadKeepsTheImageAndItsSize) {
    LoadRed();
    const std::string png = AsBytes(SpriteSheetPng());
    const std::string cases[] = {"", "garbage bytes, no image", png.substr(0, 60)};
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(image.LoadFromBytes(bytes)) << bytes.size();
        EXPECT_EQ(image.GetImage(), loaded);
        EXPECT_EQ(image.GetWidth(), 3u);
        EXPECT_EQ(image.GetHeight(), 2u);
    }
    EXPECT_FALSE(image.LoadFromFile(LUMORA_TEST_WORK_DIR "\\no such file.png"));
    EXPECT_EQ(image.GetImage(), loaded);
    // An equal pointer alone would not prove that the image still works, so a pixel is read after
    // all the failed loads.
    EXPECT_EQ(PixelOf(image.GetImage(), 0, 0), 0xFFFF0000u);
}

TEST_F(SkinImageTest, ALoadReplacesTheImage) {
    LoadRed();
    ASSERT_TRUE(image.LoadFromBytes(SpriteSheetPng()));
    EXPECT_NE(image.GetImage(), nullptr);
    EXPECT_EQ(image.GetWidth(), 205u);
    EXPECT_EQ(image.GetHeight(), 260u);
}

TEST_F(SkinImageTest, LoadsFromAFileWithAChineseName) {
    const std::string path = LUMORA_TEST_WORK_DIR "\\背景图.bmp";
    const std::string bytes = skintest::SolidBmp(6, 5, RGB(0, 255, 0));
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // Loading red first means that 6 by 5 and green can only have come from the file.
    LoadRed();
    ASSERT_TRUE(image.LoadFromFile(path));
    EXPECT_EQ(image.GetWidth(), 6u);
    EXPECT_EQ(image.GetHeight(), 5u);
    EXPECT_EQ(PixelOf(image.GetImage(), 5, 4), 0xFF00FF00u);
    image.Dispose();  // GDI+ keeps the file open while the image lives
    DeleteFileA(path.c_str());
}

TEST_F(SkinImageTest, SetImageOfNothingEmptiesAndZeroesTheSize) {
    LoadRed();
    // Setting null also clears the size, whereas Dispose keeps it.
    image.SetImage(nullptr);
    EXPECT_EQ(image.GetImage(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0u);
    EXPECT_EQ(image.GetHeight(), 0u);
}

TEST_F(SkinImageTest, SetImageTakesTheSizeOfTheNewImage) {
    LoadRed();
    LoadedImage other = ImageFromBytes(skintest::SolidBmp(9, 4, 0));
    ASSERT_TRUE(other.image);
    // Without its memory block: a bitmap copy that stands alone.
    GpImage* clone = nullptr;
    ASSERT_EQ(gdip::GdipCloneImage(other.image.get(), &clone), Gdiplus::Ok);
    // Hands the clone over to image, which is why the test does not dispose of it.
    image.SetImage(clone);
    EXPECT_EQ(image.GetImage(), clone);
    EXPECT_EQ(image.GetWidth(), 9u);
    EXPECT_EQ(image.GetHeight(), 4u);
    image.SetImage(image.GetImage());  // handing back its own image keeps it usable
    EXPECT_EQ(image.GetImage(), clone);
    UINT width = 0;
    // Asks GDI+ itself rather than the size stored in SkinImage, so an image freed while being set
    // to itself would not go unnoticed.
    EXPECT_EQ(gdip::GdipGetImageWidth(image.GetImage(), &width), Gdiplus::Ok);
    EXPECT_EQ(width, 9u);
}

TEST_F(SkinImageTest, DisposeEmptiesButKeepsTheSize) {
    LoadRed();
    image.Dispose();
    EXPECT_EQ(image.GetImage(), nullptr);
    EXPECT_EQ(image.GetWidth(), 3u);
    EXPECT_EQ(image.GetHeight(), 2u);
    // A second Dispose on an already empty image must do no harm and still leave the size alone.
    image.Dispose();
    EXPECT_EQ(image.GetWidth(), 3u);
}

TEST_F(SkinImageTest, ACopyOutlivesTheOriginal) {
    std::unique_ptr<SkinImage> copy;
    {
        SkinImage original;
        ASSERT_TRUE(original.LoadFromBytes(skintest::SolidBmp(3, 2, RGB(0, 0, 255))));
        copy = original.Copy();
        // The copy must hold its own GDI+ image, because the original is destroyed at the end of
        // this block and the pixel is read afterwards.
        EXPECT_NE(copy->GetImage(), original.GetImage());
    }
    ASSERT_NE(copy->GetImage(), nullptr);
    EXPECT_EQ(copy->GetWidth(), 3u);
    EXPECT_EQ(copy->GetHeight(), 2u);
    EXPECT_EQ(PixelOf(copy->GetImage(), 1, 1), 0xFF0000FFu);

    LoadRed();
    image.Dispose();
    // Copying an emptied image still returns an object: it has no image but carries over the width
    // left by Dispose.
    std::unique_ptr<SkinImage> emptyCopy = image.Copy();
    EXPECT_EQ(emptyCopy->GetImage(), nullptr);
    EXPECT_EQ(emptyCopy->GetWidth(), 3u);
}

TEST(IconFromIcoBytes, ReadsTheImageAndItsDirectorySize) {
    int width = -1, height = -1;
    platform::UniqueIcon icon = IconFromIcoBytes(skintest::SolidIco(32, 0xFF102030), 0, &width, &height);
    ASSERT_TRUE(icon);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    // GetIconInfo creates two new bitmaps that the caller has to delete, so both go straight into
    // owners, even the mask that is not looked at.
    platform::UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap{};
    GetObject(colour.get(), sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 32);
    EXPECT_EQ(bitmap.bmHeight, 32);
    EXPECT_EQ(skintest::PixelOf(colour.get(), 3, 3), RGB(0x10, 0x20, 0x30));
}

TEST(IconFromIcoBytes, TheIconIsTheCallersAndGoesWithItsOwner) {
    const std::string bytes = skintest::SolidIco(32, 0xFF405060);
    IconFromIcoBytes(bytes, 0);  // first use sets up what the system keeps anyway
    const size_t before = skintest::GdiObjectCount();
    platform::UniqueIcon first = IconFromIcoBytes(bytes, 0);
    platform::UniqueIcon second = IconFromIcoBytes(bytes, 0);
    ASSERT_TRUE(first);
    EXPECT_NE(first.get(), second.get());  // not one shared icon
    // Shows that the counter does see these icons; without it, the equal count at the end would
    // prove nothing.
    EXPECT_GT(skintest::GdiObjectCount(), before);
    first.reset();
    second.reset();
    EXPECT_EQ(skintest::GdiObjectCount(), before);
}

TEST(IconFromIcoBytes, RefusesEntriesAndImagesOutsideTheBytes) {
    const std::string good = skintest::SolidIco(16, 0xFF000000);
    // The file header takes 6 bytes and one directory entry 16, so the image starts at byte 22.
    // Within the entry, the image size is at byte 14 and the image offset at byte 18.
    std::string headerAndEntry = good.substr(0, 22);
    std::string cut = good.substr(0, good.size() - 1);
    std::string offsetOutside = good;
    PutU32(offsetOutside, 18, uint32_t(good.size()));
    std::string sizeOutside = good;
    PutU32(sizeOutside, 14, GetU32(good, 14) + 1);
    std::string wraps = good;
    // In 32 bits 0xFFFFFFF0 + 0x20 wraps round to 0x10, which would look well inside the file if
    // the sum were compared with the length.
    PutU32(wraps, 14, 0xFFFFFFF0u);
    PutU32(wraps, 18, 0x20u);
    std::string headerClaimsMore = good;  // 16 wide in the directory, 64 in its own header
    PutU32(headerClaimsMore, 22 + 4, 64);
    // An icon's bitmap header states twice the height, for the colour rows and the mask rows
    // together, so 128 goes with a 64 by 64 image.
    PutU32(headerClaimsMore, 22 + 8, 128);
    std::string noData = good;
    PutU32(noData, 14, 0);
    std::string hugeHeader = good;
    PutU32(hugeHeader, 22, 0x7FFFFFFF);
    struct Case { const char* name; std::string bytes; int number; } cases[] = {
        {"empty", "", 0},
        {"header and entry only", headerAndEntry, 0},
        {"image cut short", cut, 0},
        {"offset past the end", offsetOutside, 0},
        {"size past the end", sizeOutside, 0},
        {"offset plus size wraps", wraps, 0},
        {"bitmap header claims more", headerClaimsMore, 0},
        {"no image data", noData, 0},
        {"info header larger than the data", hugeHeader, 0},
        {"second image of one", good, 1},
        {"negative number", good, -1},
    };
    for (const Case& c : cases) EXPECT_FALSE(IconFromIcoBytes(c.bytes, c.number)) << c.name;
}

// The size comes from the directory entry and is written before the image is accepted. Cutting at
// 40 bytes leaves 18 of the image's 40-byte header, so no icon can be made, yet both sizes are
// reported. The width is the raw byte 0, not the 256 it stands for.
TEST(IconFromIcoBytes, ReportsTheEntrySizeEvenWhenTheImageIsUnusable) {
    std::string bytes = skintest::SolidIco(16, 0xFF000000);
    bytes[6] = 0;  // 256 wide, stored as 0
    bytes.resize(40);
    int width = -1, height = -1;
    EXPECT_FALSE(IconFromIcoBytes(bytes, 0, &width, &height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 16);
}

TEST(BitmapFromBmpBytes, MakesTheBitmapTheFileDescribes) {
    struct Case { const char* name; std::string bytes; int width; int height; COLORREF colour; } cases[] = {
        {"24-bit", skintest::SolidBmp(7, 3, RGB(10, 200, 30)), 7, 3, RGB(10, 200, 30)},
        {"32-bit", skintest::SolidBmp(4, 4, RGB(250, 5, 60), 32), 4, 4, RGB(250, 5, 60)},
        {"8-bit palette", skintest::PaletteBmp(5, 2, RGB(0, 0, 255)), 5, 2, RGB(0, 0, 255)},
        {"8-bit, pixels after a gap", skintest::PaletteBmp(5, 2, RGB(255, 0, 0), 16), 5, 2,
         RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        platform::UniqueBitmap bitmap = BitmapFromBmpBytes(c.bytes);
        ASSERT_TRUE(bitmap) << c.name;
        BITMAP info{};
        GetObject(bitmap.get(), sizeof info, &info);
        EXPECT_EQ(info.bmWidth, c.width) << c.name;
        EXPECT_EQ(info.bmHeight, c.height) << c.name;
        // The far corner is read because a wrong row length or pixel offset is more likely to show
        // there than at the origin. In the gap case, the pixels are found only by following the
        // offset in the file header.
        EXPECT_EQ(skintest::PixelOf(bitmap.get(), c.width - 1, c.height - 1), c.colour) << c.name;
    }
}

// The 14-byte file header and 40-byte info header end at 54. The fields altered are the pixel
// offset at 10, info header size at 14, width at 18, height at 22, depth at 28, compression at 30
// and colour count at 46.
TEST(BitmapFromBmpBytes, RefusesFilesWhosePartsLieOutsideTheBytes) {
    const std::string good = skintest::SolidBmp(8, 4, RGB(1, 2, 3));
    const std::string palette = skintest::PaletteBmp(8, 4, RGB(1, 2, 3));
    std::string pixelsCut = good.substr(0, good.size() - 1);
    std::string headersOnly = good.substr(0, 54);
    std::string infoCut = good.substr(0, 40);
    std::string tallerThanData = good;
    // Eight pixels of 3 bytes make a 24-byte row, so the 4 rows present hold 96 bytes while 5 rows
    // need 120.
    PutU32(tallerThanData, 22, 5);
    std::string topDownTaller = good;
    // A negative height means the rows run top-down. The bounds check has to use its magnitude, or
    // -5 rows would seem to need no data.
    PutU32(topDownTaller, 22, uint32_t(-5));
    std::string wideOverflow = good;
    // A row here is about 6.4 billion bytes, and 2^31 - 1 such rows go past even a signed 64-bit
    // integer, so the size must be bounded before multiplying.
    PutU32(wideOverflow, 18, 0x7FFFFFFF);
    PutU32(wideOverflow, 22, 0x7FFFFFFF);
    std::string hugeInfo = good;
    PutU32(hugeInfo, 14, 0x10000);
    std::string bigInfoAtDeepColour = good;  // a larger header would overlap pixels at 54
    PutU32(bigInfoAtDeepColour, 14, 56);
    std::string smallInfo = good;
    PutU32(smallInfo, 14, 12);
    std::string compressed = good;
    PutU32(compressed, 30, BI_RLE8);
    std::string zeroWidth = good;
    PutU32(zeroWidth, 18, 0);
    std::string oddDepth = good;
    PutU16(oddDepth, 28, 7);
    std::string notBm = good;
    notBm[0] = 'X';
    // Keeps the headers and a single 4-byte palette entry.
    std::string paletteCut = palette.substr(0, 54 + 4);
    std::string paletteOffsetPastEnd = palette;
    PutU32(paletteOffsetPastEnd, 10, uint32_t(palette.size() + 1));
    std::string paletteOffsetInTable = palette;
    PutU32(paletteOffsetInTable, 10, 54 + 4);
    std::string paletteColoursBeyond = palette;  // 256 stated colours reach past the pixels
    // 256 entries of 4 bytes take 1024 bytes, far more than this small file has after its headers.
    PutU32(paletteColoursBeyond, 46, 256);
    struct Case { const char* name; std::string bytes; } cases[] = {
        {"empty", ""},
        {"pixel data cut by one byte", pixelsCut},
        {"headers only", headersOnly},
        {"info header cut", infoCut},
        {"taller than its pixels", tallerThanData},
        {"top-down, taller than its pixels", topDownTaller},
        {"size overflows", wideOverflow},
        {"info header past the end", hugeInfo},
        {"larger info header at 24 bits", bigInfoAtDeepColour},
        {"core header", smallInfo},
        {"compressed", compressed},
        {"zero width", zeroWidth},
        {"unknown depth", oddDepth},
        {"no BM signature", notBm},
        {"palette cut", paletteCut},
        {"pixel offset past the end", paletteOffsetPastEnd},
        {"pixel offset inside the palette", paletteOffsetInTable},
        {"palette larger than the file", paletteColoursBeyond},
    };
    for (const Case& c : cases) EXPECT_FALSE(BitmapFromBmpBytes(c.bytes)) << c.name;
}

TEST(EmbeddedImages, HaveTheirFormatsAndSizes) {
    const std::string png = AsBytes(SpriteSheetPng());
    // The 8-byte signature and the 25-byte header chunk make 33 bytes; the fixed positions read
    // below lie inside them.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png[24], 8);  // bits per channel
    EXPECT_EQ(png[25], 6);  // RGBA
    UINT width = 0, height = 0;
    LoadedImage sheet = ImageFromBytes(SpriteSheetPng(), &width, &height);
    ASSERT_TRUE(sheet.image);
    EXPECT_EQ(width, 205u);
    EXPECT_EQ(height, 260u);
    GUID format{};
    gdip::GdipGetImageRawFormat(sheet.image.get(), &format);
    EXPECT_TRUE(IsEqualGUID(format, Gdiplus::ImageFormatPNG));
    Gdiplus::PixelFormat pixels = 0;
    gdip::GdipGetImagePixelFormat(sheet.image.get(), &pixels);
    EXPECT_EQ(pixels, PixelFormat32bppARGB);

    const std::string bmp = AsBytes(ControlBitmapBmp());
    // 160 pixels of 3 bytes are 480 bytes a row, already a multiple of 4; 55 rows make 26400, and
    // the 54 header bytes bring it to 26454.
    EXPECT_EQ(bmp.size(), 26454u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(GetU32(bmp, 10), 54u);
    EXPECT_EQ(GetU32(bmp, 18), 160u);
    EXPECT_EQ(GetU32(bmp, 22), 55u);  // positive: bottom-up
    // The depth is a 16-bit field, so the mask removes the first half of the compression field
    // that follows it.
    EXPECT_EQ(GetU32(bmp, 28) & 0xFFFF, 24u);
    EXPECT_EQ(GetU32(bmp, 46), 0u);  // no colour table
    platform::UniqueBitmap control = BitmapFromBmpBytes(ControlBitmapBmp());
    ASSERT_TRUE(control);
    BITMAP info{};
    GetObject(control.get(), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 160);
    EXPECT_EQ(info.bmHeight, 55);

    const std::string ico = AsBytes(DefaultItemIco());
    // 22 bytes of header and entry, a 40-byte bitmap header, 32 * 32 * 4 = 4096 bytes of colour
    // and a 1-bit mask of 32 rows at 4 bytes, 128, add up to 4286.
    EXPECT_EQ(ico.size(), 4286u);
    EXPECT_EQ(GetU32(ico, 0), 0x00010000u);  // reserved 0, type 1 (icon)
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(GetU32(ico, 12) & 0xFFFF, 32u);  // bits per pixel
    EXPECT_EQ(GetU32(ico, 14), 4286u - 22u);
    int iconWidth = 0, iconHeight = 0;
    EXPECT_TRUE(IconFromIcoBytes(DefaultItemIco(), 0, &iconWidth, &iconHeight));
    EXPECT_EQ(iconWidth, 32);
    EXPECT_EQ(iconHeight, 32);
}
