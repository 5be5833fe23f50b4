#include "skin/frame/frame_proc.h"

#include "skin/access/deferred_click.h"
#include "skin/access/get_object.h"
#include "skin/children/child_procs.h"
#include "skin/frame/attach.h"
#include "skin/frame/dpi_change.h"
#include "skin/frame/edges.h"
#include "skin/frame/item_actions.h"
#include "skin/frame/item_focus.h"
#include "skin/frame/pointer.h"
#include "skin/frame/window_commands.h"
#include "skin/paint/frame_copies.h"
#include "skin/paint/paint_frame.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"

namespace skin {
namespace {

constexpr UINT kBorderTimerInterval = 100;  // ms
constexpr UINT WM_NCUAHDRAWCAPTION = 0x00AE;  // the visual-style caption drawing request

LRESULT OnBorderTimer(HWND frame, WPARAM wParam, LPARAM lParam) {
    if (wParam != BorderTimerId) return CallPreviousProc(frame, WM_TIMER, wParam, lParam);
    RepaintSideBorders(frame);
    KillTimer(frame, BorderTimerId);
    return 0;
}

// The window's own state decides, however it got there (a system command, ShowWindow from
// this program or another): an iconic frame keeps its picture, any other is composed again
// with the caption buttons and the grip of the state it is now in.
LRESULT OnSize(HWND frame, WindowRecord* record, WPARAM wParam, LPARAM lParam) {
    const bool iconic = IsIconic(frame) != 0;
    SetWindowValue(frame, Velkin_bMinimize, iconic ? 1 : 0);
    if (!iconic) {
        if (record) SyncMaximizeButtons(*record);
        PaintFrame(frame, 0);
        InvalidateRect(frame, nullptr, FALSE);
        LayoutPageWindow(frame);
    }
    return CallPreviousProc(frame, WM_SIZE, wParam, lParam);
}

// The system draws over the side borders when activation changes: they are put back right
// after it and once more when the timer fires.
LRESULT AfterActivation(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallPreviousProc(frame, message, wParam, lParam);
    if (message == WM_ACTIVATE) {
        SetTimer(frame, BorderTimerId, kBorderTimerInterval, nullptr);
        RepaintSideBorders(frame);
    } else {
        RepaintSideBorders(frame);
        SetTimer(frame, BorderTimerId, kBorderTimerInterval, nullptr);
    }
    return result;
}

}  // namespace

LRESULT CALLBACK FrameWindowProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    // The frame's record, looked up once for the message and handed down; null while the frame
    // is being attached. Only a handler that calls out to the program looks it up again after.
    WindowRecord* const record = LookupWindowRecord(frame);
    if (RunPostedItemClick(frame, message, wParam)) return 0;
    switch (message) {
        case WM_ERASEBKGND:
            EraseFromCache(frame, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PAINT:
            PaintFromCache(frame);
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSELEAVE:
            return HandlePointerMessage(frame, record, message, wParam, lParam);
        case WM_SIZE:
            return OnSize(frame, record, wParam, lParam);
        case WM_SYSCOMMAND:
            return OnSysCommand(frame, record, wParam, lParam);
        case WM_GETMINMAXINFO:
            return OnGetMinMaxInfo(frame, wParam, lParam);
        case WM_WINDOWPOSCHANGING:
            return OnWindowPosChanging(frame, wParam, lParam);
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(FaceBrush());
        case WM_DRAWITEM:
            return OnDrawItem(frame, message, wParam, lParam);
        case WM_NCCREATE:
            RepaintSideBorders(frame);
            return 1;
        case WM_NCPAINT:
            RepaintSideBorders(frame);
            return 0;
        case WM_NCCALCSIZE:
            if (wParam == 1) {
                // The proposed rectangle stays as it is: the client area is the whole window.
                RepaintSideBorders(frame);
                return 1;
            }
            [[fallthrough]];
        case WM_NCUAHDRAWCAPTION: {
            const LRESULT result = CallPreviousProc(frame, message, wParam, lParam);
            RepaintSideBorders(frame);
            return result;
        }
        case WM_NCHITTEST:
            return OnNcHitTest(frame, wParam, lParam);
        case WM_NCLBUTTONDOWN:
            return OnNcLButtonDown(frame, wParam, lParam);
        case WM_SETCURSOR:
            return OnSetCursor(frame, wParam, lParam);
        case WM_DESTROY:
            return DetachWindow(frame, wParam, lParam);
        case WM_SETFOCUS:
        case WM_CHANGEUISTATE:
        case WM_UPDATEUISTATE:
            return OnItemFocusMessage(frame, record, message, wParam, lParam);
        case WM_KILLFOCUS:
            if (record) LeaveBar(*record);
            return AfterActivation(frame, message, wParam, lParam);
        case WM_ACTIVATE:
        case WM_NCACTIVATE:
            return AfterActivation(frame, message, wParam, lParam);
        case WM_TIMER:
            return OnBorderTimer(frame, wParam, lParam);
        case WM_GETOBJECT:
            return OnGetObject(frame, wParam, lParam);
        case WM_DPICHANGED:
            return OnDpiChanged(frame, record, wParam, lParam);
    }
    return CallPreviousProc(frame, message, wParam, lParam);
}

}  // namespace skin
