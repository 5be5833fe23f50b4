/*
 * Finds repetition in pixels along one axis. HasEqualLines answers yes or no for a part of a
 * bitmap, reading it through a GDI+ lock; RunsOfEqualLines takes pixels already read and cuts them
 * into runs of equal neighbours.
 */
#include "skin/paint/equal_lines.h"

#include <algorithm>

namespace skin {

bool HasEqualLines(GpImage* image, const SheetRect& part, LineAxis axis) {
    Gdiplus::ImageType type = Gdiplus::ImageTypeUnknown;
    if (!image || gdip::GdipGetImageType(image, &type) != Gdiplus::Ok || type != Gdiplus::ImageTypeBitmap)
        return false;
    const Gdiplus::GpRect rect(static_cast<INT>(part.x), static_cast<INT>(part.y),
                               static_cast<INT>(part.width), static_cast<INT>(part.height));
    // Whole pixels only: a part that starts or ends inside a pixel is sampled across it.
    if (rect.Width <= 0 || rect.Height <= 0 || rect.X != part.x || rect.Y != part.y ||
        rect.Width != part.width || rect.Height != part.height)
        return false;
    auto* bitmap = static_cast<Gdiplus::GpBitmap*>(image);
    Gdiplus::BitmapData data{};
    if (gdip::GdipBitmapLockBits(bitmap, &rect, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok)
        return false;
    // The signed offset keeps this right for a negative Stride, where the rows go upwards in
    // memory.
    auto row = [&data](UINT y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(data.Scan0) +
                                                 static_cast<ptrdiff_t>(y) * data.Stride);
    };
    bool equal = true;
    // Columns are all alike when each row holds a single colour; rows are all alike when each
    // equals row 0. The first mismatch ends the loop, but the unlock below still runs.
    for (UINT y = 0; y < data.Height && equal; ++y) {
        const uint32_t* pixels = row(y);
        if (axis == LineAxis::Columns)
            equal = std::all_of(pixels, pixels + data.Width, [&](uint32_t p) { return p == pixels[0]; });
        else
            equal = std::equal(pixels, pixels + data.Width, row(0));
    }
    gdip::GdipBitmapUnlockBits(bitmap, &data);
    return equal;
}

std::vector<LineRun> RunsOfEqualLines(const std::vector<uint32_t>& pixels, int width, int height,
                                      LineAxis axis) {
    const bool columns = axis == LineAxis::Columns;
    const int lines = columns ? width : height;
    // Whether each line differs from the one before it; read row by row, as the pixels lie.
    std::vector<char> differs(static_cast<size_t>(std::max(lines, 0)), 0);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
        if (!columns) {
            differs[y] = y > 0 && !std::equal(row, row + width, row - width);
            continue;
        }
        // Or-ed over the rows, as one differing pixel is enough. Rows A A B B and A C C C mark
        // columns 1 and 2, giving the runs [0, 1), [1, 2) and [2, 4).
        for (int x = 1; x < width; ++x) differs[x] |= row[x] != row[x - 1];
    }
    std::vector<LineRun> runs;
    // The first line opens a run although its mark is 0.
    for (int line = 0; line < lines; ++line)
        if (runs.empty() || differs[line])
            runs.push_back(LineRun{line, line + 1});
        else
            runs.back().end = line + 1;
    return runs;
}

}  // namespace skin
