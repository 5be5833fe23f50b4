#include "skin/paint/redraw_item.h"

#include "skin/paint/draw_item.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/toolkit/window_dc.h"
#include "skin/state/state.h"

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
        const OwnedGraphics graphics = GraphicsFromDC(surfaces.cache);
        DrawItem(*item, surfaces.cache, graphics.get());
    }
    const WindowDC dc(window);
    BitBlt(dc.get(), x, y, width, height, surfaces.cache, x, y, SRCCOPY);
}

}  // namespace skin
