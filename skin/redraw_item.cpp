/*
 * Repaints one visible item by way of the cache: its rectangle gets the background back from the
 * back surface, the item is drawn over it, and the result is copied to the window.
 */
#include "skin/redraw_item.h"

#include "skin/draw_item.h"
#include "skin/frame_surfaces.h"
#include "skin/screen_dc.h"
#include "skin/state.h"

namespace skin {

void RedrawItem(HWND window, int32_t position) {
    WindowRecord* record = LookupWindowRecord(window);
    const SkinItem* item = record ? record->item(position) : nullptr;
    if (!item || !item->visible) return;
    const FrameSurfaces surfaces = GetFrameSurfaces(window);
    if (!surfaces.cache || !surfaces.back) return;
    const int x = item->x, y = item->y, width = item->width, height = item->height;
    BitBlt(surfaces.cache, x, y, width, height, surfaces.back, x, y, SRCCOPY);
    {
        // The graphics is gone before the cache is copied below, so no GDI+ drawing is still
        // pending then.
        const OwnedGraphics graphics = GraphicsFromDC(surfaces.cache);
        DrawItem(*item, surfaces.cache, graphics.get());
    }
    const WindowDC dc(window);
    BitBlt(dc.get(), x, y, width, height, surfaces.cache, x, y, SRCCOPY);
}

}  // namespace skin
