#include "skin/paint/paint_frame.h"

#include "skin/paint/composition_hold.h"
#include "skin/paint/draw_item.h"
#include "skin/paint/frame_background.h"
#include "skin/paint/frame_layout.h"
#include "skin/paint/frame_metrics.h"
#include "skin/paint/frame_paint_cache.h"
#include "skin/paint/frame_region.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/paint/surface_painter.h"
#include "skin/state/properties.h"
#include "skin/toolkit/window_dc.h"
#include "skin/state/state.h"
#include "skin/toolkit/window_text.h"

namespace skin {
namespace {

constexpr int kCaptionIconX = 8, kCaptionIconY = 6, kCaptionIconSize = 16;
constexpr int kCaptionTextWithIcon = 28, kCaptionTextWithoutIcon = 8, kCaptionTextY = 9;

// The window's small icon, or the application's; the text follows it.
void DrawCaption(HWND window, SurfacePainter& painter, EngineResources& resources,
                 platform::DpiScale scale) {
    auto icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = resources.AppIcon.handle;
    int textX = kCaptionTextWithoutIcon;
    if (icon) {
        const int size = scale(kCaptionIconSize);
        DrawIconEx(painter.dc(), scale(kCaptionIconX), scale(kCaptionIconY), icon, size, size, 0,
                   nullptr, DI_NORMAL);
        textX = kCaptionTextWithIcon;
    }
    const std::string text = WindowTextOf(window);
    // No box: a long caption runs on under the caption buttons, which are drawn over it.
    if (!text.empty())
        painter.HaloText(text, CaptionFontAt(resources, scale), scale(textX),
                         scale(kCaptionTextY), 0, 0, nullptr);
}

void DrawItems(WindowRecord& record, const FrameMetrics& frame, SurfacePainter& painter) {
    PlaceCaptionButtons(record, frame);
    for (const SkinItem& item : record.items)
        if (item.visible) DrawItem(item, painter, frame.scale);
}

}  // namespace

void PaintFrame(HWND window, int force) {
    EngineState* engine = Engine();
    if (!engine || !IsWindow(window)) return;
    // One read of the window's size, so the surfaces and the drawing cannot disagree on it.
    const FrameMetrics frame = ReadFrameMetrics(window);
    const SIZE size{frame.width, frame.height};
    const SIZE previous{static_cast<LONG>(GetWindowValue(window, Velkin_nWidth)),
                        static_cast<LONG>(GetWindowValue(window, Velkin_nHeight))};
    if (!force && previous.cx == size.cx && previous.cy == size.cy) return;
    if (HeldBack(window)) return;
    SetWindowValue(window, Velkin_nWidth, size.cx);
    SetWindowValue(window, Velkin_nHeight, size.cy);

    const WindowDC windowDC(window);
    const FrameSurfaces surfaces = RenewFrameSurfaces(window, windowDC.get(), size);
    if (!surfaces.cache) return;
    DrawingMemo& memo = PaintCacheOf(window)->memo;  // there is one while the engine runs
    {
        const OwnedGraphics graphics = GraphicsFromDC(surfaces.cache);
        SurfacePainter painter(surfaces.cache, graphics.get(), &memo, size);
        DrawFrameBackground(painter, *engine, frame);
        BitBlt(surfaces.back, 0, 0, frame.width, frame.height, surfaces.cache, 0, 0, SRCCOPY);
        DrawCaption(window, painter, engine->resources, frame.scale);
        if (WindowRecord* record = LookupWindowRecord(window)) {
            PlaceStatusItem(*record, frame);
            DrawItems(*record, frame, painter);
        }
    }
    memo.ForgetUnused();
    // An unforced composition follows a size change, whose handler paints the whole window
    // anew; a forced one is shown by the region's redraw.
    ShapeFrameRegion(window, size, frame.scale, force != 0);
}

}  // namespace skin
