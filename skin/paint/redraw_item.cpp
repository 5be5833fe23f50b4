#include "skin/paint/redraw_item.h"

#include "skin/paint/composition_hold.h"
#include "skin/paint/draw_item.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/state/frame_scale.h"
#include "skin/toolkit/window_dc.h"

namespace skin {

void RedrawItem(const WindowRecord& record, int32_t position) {
    const SkinItem* item = record.item(position);
    if (!item || !item->visible) return;
    const HWND window = record.hwnd;
    if (HeldBack(window)) return;
    const FrameSurfaces surfaces = GetFrameSurfaces(window);
    if (!surfaces.cache || !surfaces.back) return;
    const platform::DpiScale scale = FrameScale(window);
    RECT area{};
    {
        const OwnedGraphics graphics = GraphicsFromDC(surfaces.cache);
        area = ItemReach(*item, graphics.get(), scale);
        const int width = area.right - area.left, height = area.bottom - area.top;
        BitBlt(surfaces.cache, area.left, area.top, width, height, surfaces.back, area.left,
               area.top, SRCCOPY);
        // Labels run beyond their items, so the area may hold parts of other items, and other
        // labels may reach into it: all of them are drawn again, in the composition's order and
        // inside the area only, so that nothing outside it is drawn twice.
        const int savedDC = SaveDC(surfaces.cache);
        IntersectClipRect(surfaces.cache, area.left, area.top, area.right, area.bottom);
        gdip::GdipSetClipRect(graphics.get(), static_cast<float>(area.left),
                              static_cast<float>(area.top), static_cast<float>(width),
                              static_cast<float>(height), Gdiplus::CombineModeReplace);
        for (const SkinItem& other : record.items) {
            if (!other.visible) continue;
            RECT meets{};
            const RECT reach = ItemReach(other, graphics.get(), scale);
            if (IntersectRect(&meets, &reach, &area)) DrawItem(other, surfaces.cache, graphics.get(), scale);
        }
        RestoreDC(surfaces.cache, savedDC);
    }
    const WindowDC dc(window);
    BitBlt(dc.get(), area.left, area.top, area.right - area.left, area.bottom - area.top,
           surfaces.cache, area.left, area.top, SRCCOPY);
}

}  // namespace skin
