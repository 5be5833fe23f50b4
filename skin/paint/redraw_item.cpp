#include "skin/paint/redraw_item.h"

#include "skin/paint/draw_item.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/toolkit/window_dc.h"

namespace skin {

void RedrawItem(const WindowRecord& record, int32_t position) {
    const SkinItem* item = record.item(position);
    if (!item || !item->visible) return;
    const HWND window = record.hwnd;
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
