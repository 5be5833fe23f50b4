/*
 * Builds .bmp and .ico files byte by byte in strings, so that tests need no files on disk, and
 * reads back fonts and pixels through GDI+ and GDI. Numbers are written lowest byte first whatever
 * the host's order. The pixel bytes are made before the file header, because the header states the
 * total size.
 */
#include "tests/unit/skin_test_files.h"

#include "platform/handles.h"

namespace skintest {
namespace {

void Append16(std::string& s, uint16_t v) { s.append({char(v & 0xFF), char(v >> 8)}); }
void Append32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// Writes the 40-byte BITMAPINFOHEADER. A positive height means rows run bottom-up, and the image
// size may stay 0 for BI_RGB.
void AppendInfoHeader(std::string& s, int width, int height, int bits, uint32_t colors) {
    Append32(s, 40);
    Append32(s, uint32_t(width));
    Append32(s, uint32_t(height));
    Append16(s, 1);
    Append16(s, uint16_t(bits));
    Append32(s, BI_RGB);
    Append32(s, 0);
    Append32(s, 0);
    Append32(s, 0);
    Append32(s, colors);
    Append32(s, 0);
}

std::string FileHeader(uint32_t fileSize, uint32_t pixelsAt) {
    std::string s = "BM";
    Append32(s, fileSize);
    Append32(s, 0);
    Append32(s, pixelsAt);
    return s;
}

// Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 9 bytes, and (72 + 31) / 32 * 4
// gives 12.
size_t RowBytes(int width, int bits) { return size_t((width * bits + 31) / 32 * 4); }

}  // namespace

std::string SolidBmp(int width, int height, COLORREF colour, int bitsPerPixel) {
    return PatternBmp(width, height, [colour](int, int) { return colour; }, bitsPerPixel);
}

std::string PatternBmp(int width, int height, const std::function<COLORREF(int, int)>& colourAt,
                       int bitsPerPixel) {
    const size_t row = RowBytes(width, bitsPerPixel);
    std::string pixels;
    for (int y = height - 1; y >= 0; --y) {  // bottom-up
        std::string line;
        for (int x = 0; x < width; ++x) {
            const COLORREF colour = colourAt(x, y);
            // Bitmap pixels are stored blue first, while a COLORREF has red in its lowest byte.
            line += {char(GetBValue(colour)), char(GetGValue(colour)), char(GetRValue(colour))};
            if (bitsPerPixel == 32) line.push_back(char(0xFF));
        }
        line.resize(row, '\0');
        pixels += line;
    }
    // 54 is the 14-byte file header plus the 40-byte info header.
    std::string file = FileHeader(uint32_t(54 + pixels.size()), 54);
    AppendInfoHeader(file, width, height, bitsPerPixel, 0);
    return file + pixels;
}

std::string PaletteBmp(int width, int height, COLORREF colour, uint32_t gap) {
    // The 8 bytes are two palette entries of 4 each, so without a gap the pixels start at 62.
    const uint32_t pixelsAt = 54 + 8 + gap;
    const size_t row = RowBytes(width, 8);
    std::string pixels;
    for (int y = 0; y < height; ++y) {
        std::string line(size_t(width), '\x01');
        line.resize(row, '\0');
        pixels += line;
    }
    std::string file = FileHeader(uint32_t(pixelsAt + pixels.size()), pixelsAt);
    AppendInfoHeader(file, width, height, 8, 2);
    Append32(file, 0);  // entry 0: black
    // Swaps red and blue: RGB(1, 2, 3) becomes 0x00010203, stored as the bytes 3, 2, 1, 0.
    Append32(file, (uint32_t(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
    file.append(gap, '\0');
    return file + pixels;
}

std::string SolidIco(int size, uint32_t argb) {
    std::string image;
    // An icon's header gives twice the height, for the colour rows and the mask rows together.
    AppendInfoHeader(image, size, size * 2, 32, 0);
    for (int i = 0; i < size * size; ++i) Append32(image, argb);
    image.append(RowBytes(size, 1) * size_t(size), '\0');  // AND mask: all opaque
    std::string file;
    Append16(file, 0);
    Append16(file, 1);  // icon
    Append16(file, 1);  // one image
    // A size of 256 is stored as 0, which the format reads as 256.
    file.push_back(char(size & 0xFF));
    file.push_back(char(size & 0xFF));
    file.push_back(0);
    file.push_back(0);
    Append16(file, 1);
    Append16(file, 32);
    Append32(file, uint32_t(image.size()));
    // The image follows the 6-byte directory header and one 16-byte entry.
    Append32(file, 22);
    return file + image;
}

// The bytes are overwritten in place, so offset + 1 must lie inside the string.
void PutU16(std::string& bytes, size_t offset, uint16_t value) {
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

void PutU32(std::string& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

uint32_t GetU32(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    // Without the uint8_t cast a byte of 0x80 or more could sign-extend and set the higher bits.
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes[offset + size_t(i)]);
    return v;
}

long FontWeight(skin::GpFont* font) {
    HDC screen = GetDC(nullptr);
    skin::GpGraphics* graphics = nullptr;
    LOGFONTW logFont{};
    if (skin::gdip::GdipCreateFromHDC(screen, &graphics) == Gdiplus::Ok) {
        // The owner's scope ends before the screen DC is released. If no graphics could be made,
        // the weight returned is 0.
        skin::OwnedGraphics owner(graphics);
        skin::gdip::GdipGetLogFontW(font, graphics, &logFont);
    }
    ReleaseDC(nullptr, screen);
    return logFont.lfWeight;
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    platform::UniqueDC dc(CreateCompatibleDC(nullptr));
    // Declared after the DC, so the guard ends first. GDI lets a bitmap be selected into one DC at
    // a time, so it must not be selected elsewhere during the call.
    platform::SelectGuard selected(dc.get(), bitmap);
    return GetPixel(dc.get(), x, y);
}

}  // namespace skintest
