#include "skin/frame/dpi_change.h"

#include "skin/frame/item_actions.h"
#include "skin/paint/frame_layout.h"
#include "skin/paint/paint_frame.h"
#include "skin/state/frame_scale.h"
#include "skin/state/item_icon.h"
#include "skin/state/state.h"

namespace skin {

LRESULT OnDpiChanged(HWND frame, WindowRecord* record, WPARAM wParam, LPARAM lParam) {
    const platform::DpiScale scale(LOWORD(wParam));
    SetFrameScale(frame, scale);
    if (record) {
        PlaceToolbarItems(*record, scale);
        for (SkinItem& item : record->items) RescaleItemIcon(item, scale);
    }
    // The size change this brings composes the frame at the new scale already; one that keeps
    // the size is composed below.
    if (const auto* suggested = reinterpret_cast<const RECT*>(lParam))
        SetWindowPos(frame, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    const LRESULT result = CallPreviousProc(frame, WM_DPICHANGED, wParam, lParam);
    if (!IsWindow(frame)) return result;
    PaintFrame(frame, 1);
    InvalidateRect(frame, nullptr, FALSE);
    LayoutPageWindow(frame);
    return result;
}

}  // namespace skin
