#include "skin/paint/layout_toolbar.h"

#include "skin/paint/draw_item.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"
#include "skin/toolkit/window_dc.h"

namespace skin {

void LayoutToolbar(HWND frame) {
    WindowRecord* record = LookupWindowRecord(frame);
    const FrameSurfaces surfaces = GetFrameSurfaces(frame);
    if (!record || !surfaces.cache || !surfaces.back) return;
    const int bandWidth = static_cast<int>(GetWindowValue(frame, Velkin_nWidth));
    BitBlt(surfaces.cache, 0, kToolbarY, bandWidth, kToolbarHeight, surfaces.back, 0, kToolbarY,
           SRCCOPY);
    {
        const OwnedGraphics graphics = GraphicsFromDC(surfaces.cache);
        record->nextToolbarX = kFirstToolbarX;
        for (SkinItem& item : record->items) {
            if (item.type != ToolbarItem || !item.visible) continue;
            item.x = record->nextToolbarX;
            record->nextToolbarX += kToolbarStep;
            item.rect = RECT{item.x, item.y, item.x + item.width, item.y + item.height};
            DrawItem(item, surfaces.cache, graphics.get());
        }
    }
    const WindowDC dc(frame);
    BitBlt(dc.get(), 0, kToolbarY, bandWidth, kToolbarHeight, surfaces.cache, 0, kToolbarY,
           SRCCOPY);
}

}  // namespace skin
