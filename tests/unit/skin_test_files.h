// Small image files built in memory for the skin tests, and GDI+ for the length of a test run.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "skin/toolkit/gdiplus_api.h"

namespace skintest {

// A bottom-up BI_RGB .bmp of one colour (COLORREF) at 24 or 32 bits per pixel.
std::string SolidBmp(int width, int height, COLORREF colour, int bitsPerPixel = 24);

// The same with each pixel's colour given by `colourAt`(x, y), y counted from the top.
std::string PatternBmp(int width, int height, const std::function<COLORREF(int, int)>& colourAt,
                       int bitsPerPixel = 24);

// An 8-bit .bmp with a two-entry palette whose pixels all use entry 1 (`colour`); the pixel
// data starts `gap` bytes after the palette, as the file header says.
std::string PaletteBmp(int width, int height, COLORREF colour, uint32_t gap = 0);

// A one-image .ico: a 32-bit BI_RGB image with its AND mask, every pixel `argb`.
std::string SolidIco(int size, uint32_t argb);

// Little-endian patches, for spoiling good files.
void PutU16(std::string& bytes, size_t offset, uint16_t value);
void PutU32(std::string& bytes, size_t offset, uint32_t value);
uint32_t GetU32(const std::string& bytes, size_t offset);

// The weight of the face GDI+ picked for a font, as it would draw on the screen.
long FontWeight(skin::GpFont* font);

// Colour of pixel (x, y) of a bitmap, read through a memory DC.
COLORREF PixelOf(HBITMAP bitmap, int x, int y);

}  // namespace skintest
