// Where the frame's pieces lie on the sprite sheet (sheet pixels, origin top left).
#pragma once
#include "skin/toolkit/image_part.h"
#include "skin/state/records.h"

namespace skin {

struct SheetRect {
    float x, y, width, height;
};

inline constexpr SheetRect kGlossBand{0, 0, 150, 90};
inline constexpr SheetRect kStatusBand{180, 0, 20, 26};
inline constexpr SheetRect kSizeGrip{180, 26, 12, 12};
// The frame border region (0, 90, 60, 52): 5 x 5 corner and edge tiles.
inline constexpr float kBorderLeft = 0, kBorderRight = 55, kBorderTop = 90, kBorderBottom = 137;
inline constexpr float kBorderTile = 5;

// Toolbar-item backgrounds, as big as the items (60 x 52).
inline constexpr float kItemBackgroundRow = 90;
inline constexpr float kItemHoverColumn = 60;
inline constexpr float kItemActiveColumn = 120;  // pressed or selected

// Caption-button cells: a column per kind, a row per state (pressed wins over hover).
inline constexpr float kCaptionCellHeight = 19;
inline constexpr float kCaptionNormalRow = 145, kCaptionHoverRow = 165, kCaptionPressedRow = 185;
struct CaptionColumn {
    float x, width;
};
CaptionColumn CaptionColumnOf(int32_t kind);

}  // namespace skin
