/*
 * Compares three accounts of one frame: what the window system says now, what the frame's stored
 * values and items say, and what was really drawn into its back surface. The zoomed state read at
 * the start decides which of the two middle buttons must be visible and which sprite cell its
 * pixels must match.
 */
#include "tests/unit/skin_state_picture.h"

#include <gtest/gtest.h>

#include "skin/paint/frame_surfaces.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "tests/unit/skin_pixels.h"

namespace skintest {
namespace {

// Item positions and their cells in the sprite sheet's caption-button row.
constexpr int kClose = 1, kMaximize = 2, kRestore = 3;
constexpr int kCellRow = 145, kCloseCell = 162, kMaximizeCell = 108, kRestoreCell = 135;

}  // namespace

void ExpectPictureOfState(HWND frame) {
    skin::WindowRecord* record = skin::LookupWindowRecord(frame);
    ASSERT_NE(record, nullptr);
    // The items up to position 3 are dereferenced below, so a shorter record ends the check here.
    ASSERT_GE(record->itemCount(), kRestore);
    RECT window{};
    GetWindowRect(frame, &window);
    const bool zoomed = IsZoomed(frame) != 0;
    EXPECT_EQ(skin::GetWindowValue(frame, skin::Velkin_nWidth), window.right - window.left);
    EXPECT_EQ(skin::GetWindowValue(frame, skin::Velkin_nHeight), window.bottom - window.top);
    EXPECT_EQ(skin::GetWindowValue(frame, skin::Velkin_Maximize), zoomed ? 1 : 0);
    EXPECT_EQ(record->item(kMaximize)->visible, zoomed ? 0 : 1);
    EXPECT_EQ(record->item(kRestore)->visible, zoomed ? 1 : 0);
    const skin::FrameSurfaces surfaces = skin::GetFrameSurfaces(frame);
    ASSERT_NE(surfaces.cache, nullptr);
    const RECT& close = record->item(kClose)->rect;
    // Item rectangles count from the window's left edge: at a width of 800 the button's right edge
    // must lie beyond 770.
    EXPECT_GT(close.right, window.right - window.left - 30);
    EXPECT_EQ(CellMismatches(surfaces.cache, surfaces.back, close, kCloseCell, kCellRow), 0);
    // Just the visible one of the pair is compared with its cell.
    const RECT& shown = record->item(zoomed ? kRestore : kMaximize)->rect;
    EXPECT_EQ(CellMismatches(surfaces.cache, surfaces.back, shown, zoomed ? kRestoreCell : kMaximizeCell, kCellRow),
              0);
}

}  // namespace skintest
