/*
 * Window procedures that keep a taken-over button's look and check state in window properties and
 * have it painted by its parent. ButtonProc records pointer and check changes, and SetDrawState
 * invalidates the button when its look changes. The resulting WM_DRAWITEM arrives at the parent,
 * where OnDrawItem draws the button from those properties.
 */
#include "skin/children/child_procs.h"

#include "skin/children/button_paint.h"
#include "skin/paint/frame_metrics.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"

namespace skin {
namespace {

constexpr DWORD kHoverTime = 5;  // ms: the hover look comes almost at once

// One request lasts until the pointer leaves, so the property stops each WM_MOUSEMOVE from
// restarting the hover timer. WM_MOUSELEAVE clears it, and the next move asks again.
void TrackHoverAndLeave(HWND button) {
    if (GetWindowValue(button, Velkin_bTrackMouseEvent)) return;
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = button;
    track.dwHoverTime = kHoverTime;
    TrackMouseEvent(&track);
    SetWindowValue(button, Velkin_bTrackMouseEvent, 1);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            TrackHoverAndLeave(button);
            break;
        case WM_MOUSEHOVER:
            SetDrawState(button, HoverLook);
            break;
        case WM_MOUSELEAVE:
            SetDrawState(button, NormalLook);
            SetWindowValue(button, Velkin_bTrackMouseEvent, 0);
            break;
        case WM_LBUTTONDOWN:
            SetDrawState(button, PressedLook);
            break;
        // The hover look is set directly after the release, as WM_MOUSEHOVER comes only once per
        // tracking request.
        case WM_LBUTTONUP:
            // Toggled before the previous procedure sends the click notification.
            SendMessageA(button, BM_SETCHECK, GetWindowValue(button, Velkin_bCheck) ? 0 : 1, 0);
            SetDrawState(button, HoverLook);
            break;
        case BM_SETCHECK:
            SetWindowValue(button, Velkin_bCheck, static_cast<intptr_t>(wParam));
            break;
        case BM_GETCHECK:
            // Answered here without the previous procedure, since an owner-drawn button keeps no
            // check state.
            return GetWindowValue(button, Velkin_bCheck);
    }
    return CallPreviousProc(button, message, wParam, lParam);
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            EraseWithFace(window, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_DRAWITEM:
            return OnDrawItem(window, message, wParam, lParam);
    }
    return CallPreviousProc(window, message, wParam, lParam);
}

LRESULT OnDrawItem(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // CtlType is tested before hwndItem is used as a window, because for a menu item that field
    // holds a menu handle. Owner-drawn buttons without Velkin_WindowType are left to the previous
    // procedure.
    if (item && item->CtlType == ODT_BUTTON && GetWindowValue(item->hwndItem, Velkin_WindowType)) {
        DrawSkinnedButton(item->hwndItem, item->hDC);
        return TRUE;
    }
    return CallPreviousProc(window, message, wParam, lParam);
}

void SetDrawState(HWND button, intptr_t state) {
    // An unchanged state costs no repaint.
    if (GetWindowValue(button, Velkin_DrawState) == state) return;
    SetWindowValue(button, Velkin_DrawState, state);
    // No erase is asked for, since DrawSkinnedButton covers the whole button and erasing first
    // would flicker.
    InvalidateRect(button, nullptr, FALSE);
}

void EraseWithFace(HWND window, HDC dc) {
    const HBRUSH face = FaceBrush();
    if (!face) return;
    const SIZE size = WindowSize(window);
    const RECT whole{0, 0, size.cx, size.cy};
    FillRect(dc, &whole, face);
}

}  // namespace skin
