#include "skin/frame/edges.h"

#include <windowsx.h>

#include "skin/frame/item_hit.h"
#include "skin/state/frame_scale.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"

namespace skin {
namespace {

constexpr int kCornerDepth = 10;
constexpr int kEdgeDepth = 3;

// The first rule that holds gives the code; bounds are inclusive as written, against the
// exclusive right and bottom that GetWindowRect reports.
LRESULT EdgeAt(const RECT& r, int x, int y, platform::DpiScale scale) {
    const int cornerDepth = scale(kCornerDepth), edgeDepth = scale(kEdgeDepth);
    const bool nearLeft = x <= r.left + cornerDepth, nearRight = x >= r.right - cornerDepth;
    const bool nearTop = y <= r.top + cornerDepth, nearBottom = y >= r.bottom - cornerDepth;
    if (nearLeft && nearTop) return HTTOPLEFT;
    if (nearRight && nearTop) return HTTOPRIGHT;
    if (nearLeft && nearBottom) return HTBOTTOMLEFT;
    if (nearRight && nearBottom) return HTBOTTOMRIGHT;
    if (x <= r.left + edgeDepth) return HTLEFT;
    if (x >= r.right - edgeDepth) return HTRIGHT;
    if (y <= r.top + edgeDepth) return HTTOP;
    if (y >= r.bottom - edgeDepth) return HTBOTTOM;
    return HTNOWHERE;
}

// The WMSZ_* edge of a sizing hit code (HTLEFT .. HTBOTTOMRIGHT map to 1 .. 8), or 0.
WPARAM SizingEdge(WPARAM hit) {
    return hit >= HTLEFT && hit <= HTBOTTOMRIGHT ? hit - HTLEFT + WMSZ_LEFT : 0;
}

LPCSTR CursorOf(WORD hit) {
    switch (hit) {
        case HTTOP: case HTBOTTOM: return IDC_SIZENS;
        case HTLEFT: case HTRIGHT: return IDC_SIZEWE;
        case HTTOPLEFT: case HTBOTTOMRIGHT: return IDC_SIZENWSE;
        case HTTOPRIGHT: case HTBOTTOMLEFT: return IDC_SIZENESW;
        default: return IDC_ARROW;
    }
}

}  // namespace

LRESULT OnNcHitTest(HWND frame, WPARAM wParam, LPARAM lParam) {
    RECT bounds{};
    // A maximised frame is sized by no edge: there the screen's edges belong to the buttons.
    if (GetWindowValue(frame, Velkin_bSizeBox) == 1 && !IsZoomed(frame) && GetWindowRect(frame, &bounds)) {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const WindowRecord* record = LookupWindowRecord(frame);
        const bool onButton = record && OnCaptionButton(*record, POINT{at.x - bounds.left, at.y - bounds.top});
        const LRESULT edge = onButton ? HTNOWHERE : EdgeAt(bounds, at.x, at.y, FrameScale(frame));
        if (edge != HTNOWHERE) return edge;
    }
    return CallPreviousProc(frame, WM_NCHITTEST, wParam, lParam);
}

LRESULT OnNcLButtonDown(HWND frame, WPARAM wParam, LPARAM lParam) {
    if (const WPARAM edge = SizingEdge(wParam); edge && !IsZoomed(frame)) {
        SendMessageA(frame, WM_SYSCOMMAND, SC_SIZE | edge, lParam);  // returns when sizing ends
        // The press is spent: passed on, the default procedure would start sizing once more
        // with the button already up, and the frame would follow the pointer until the next click.
        return 0;
    }
    return CallPreviousProc(frame, WM_NCLBUTTONDOWN, wParam, lParam);
}

LRESULT OnSetCursor(HWND frame, WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(wParam) != frame || IsZoomed(frame))
        return CallPreviousProc(frame, WM_SETCURSOR, wParam, lParam);
    SetCursor(LoadCursorA(nullptr, CursorOf(LOWORD(lParam))));
    return 1;
}

}  // namespace skin
