/*
 * Restores the toolbar band from the back surface, places and draws the visible items in the
 * cache, then copies the band to the window.
 */
#include "skin/paint/layout_toolbar.h"

#include "skin/paint/draw_item.h"
#include "skin/paint/frame_layout.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/state/frame_scale.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "skin/toolkit/window_dc.h"

namespace skin {

void LayoutToolbar(HWND frame) {
    WindowRecord* record = LookupWindowRecord(frame);
    const FrameSurfaces surfaces = GetFrameSurfaces(frame);
    if (!record || !surfaces.cache || !surfaces.back) return;
    // This is the width stored at the last composition, not a fresh reading of the window.
    const int bandWidth = static_cast<int>(GetWindowValue(frame, Velkin_nWidth));
    const platform::DpiScale scale = FrameScale(frame);
    const int bandTop = scale(kToolbarY), bandHeight = scale(kToolbarHeight);
    // Wipes the items from their old places first; otherwise a removed item's picture would stay
    // in the cache.
    BitBlt(surfaces.cache, 0, bandTop, bandWidth, bandHeight, surfaces.back, 0, bandTop, SRCCOPY);
    PlaceToolbarItems(*record, scale);
    {
        // The graphics object ends with this block, before the band is copied from the cache to
        // the screen.
        const OwnedGraphics graphics = GraphicsFromDC(surfaces.cache);
        for (const SkinItem& item : record->items)
            if (item.type == ToolbarItem && item.visible)
                DrawItem(item, surfaces.cache, graphics.get(), scale);
    }
    const WindowDC dc(frame);
    BitBlt(dc.get(), 0, bandTop, bandWidth, bandHeight, surfaces.cache, 0, bandTop, SRCCOPY);
}

}  // namespace skin
