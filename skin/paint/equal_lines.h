// Parts of an image whose lines across the stretch are all alike (a gloss, a status band, an
// edge tile) look the same stretched to any length: one line of them, repeated. And where the
// pixels under such a stretch repeat line by line too, what the stretch leaves there repeats.
#pragma once
#include <cstdint>
#include <vector>

#include "skin/paint/sprite_sheet.h"
#include "skin/toolkit/gdiplus_api.h"

namespace skin {

// Columns: a part stretched in width; rows: one stretched in height.
enum class LineAxis { Columns, Rows };

// Whether every line of `part` along `axis` is the same. False also when the pixels cannot be
// read (not a bitmap, a part outside it).
bool HasEqualLines(GpImage* image, const SheetRect& part, LineAxis axis);

// A stretch of lines [begin, end), counted from the start of an area.
struct LineRun {
    int begin, end;
};

// The `width` x `height` pixels (row by row) cut along `axis` into runs of equal neighbouring
// lines, in order; every line lies in exactly one run.
std::vector<LineRun> RunsOfEqualLines(const std::vector<uint32_t>& pixels, int width, int height,
                                      LineAxis axis);

}  // namespace skin
