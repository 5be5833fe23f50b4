#include "skin/frame/window_commands.h"

#include "skin/access/access_events.h"
#include "skin/frame/item_actions.h"
#include "skin/frame/item_hit.h"
#include "skin/frame/maximised_place.h"
#include "skin/paint/frame_copies.h"
#include "skin/state/frame_scale.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"

namespace skin {
namespace {

// Caption buttons are added close first, then maximise and restore when the frame has them.
constexpr int32_t kMaximizePosition = 2;
constexpr int32_t kRestorePosition = 3;

// A minimised frame comes back in the state it was minimised from, which may be maximised;
// any other frame is restored to its normal size.
bool StateAfterRestore(HWND frame) {
    if (!IsIconic(frame)) return false;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    return GetWindowPlacement(frame, &placement) && (placement.flags & WPF_RESTORETOMAXIMIZED);
}

}  // namespace

void SyncMaximizeButtons(WindowRecord& record, std::optional<bool> maximized) {
    const HWND frame = record.hwnd;
    if (GetWindowValue(frame, Velkin_MaximizeBox) != 1) return;
    SkinItem* maximize = record.item(kMaximizePosition);
    SkinItem* restore = record.item(kRestorePosition);
    if (!maximize || !restore) return;
    const bool zoomed = maximized.value_or(IsZoomed(frame) != 0);
    const bool changed = maximize->visible != (zoomed ? 0 : 1);
    maximize->visible = zoomed ? 0 : 1;
    restore->visible = zoomed ? 1 : 0;
    SetWindowValue(frame, Velkin_Maximize, zoomed ? 1 : 0);
    // One child stands for both buttons: to a reader, its name changes.
    if (changed) RaiseItemEvent(record, EVENT_OBJECT_NAMECHANGE, zoomed ? kRestorePosition : kMaximizePosition);
}

LRESULT OnSysCommand(HWND frame, WindowRecord* record, WPARAM wParam, LPARAM lParam) {
    // Compared whole, without masking the low four bits.
    switch (wParam) {
        case SC_MINIMIZE:
            SetWindowValue(frame, Velkin_bMinimize, 1);
            break;
        case SC_RESTORE:
            SetWindowValue(frame, Velkin_bMinimize, 0);
            if (record) SyncMaximizeButtons(*record, StateAfterRestore(frame));
            break;
        case SC_MAXIMIZE:
            if (record) SyncMaximizeButtons(*record, true);
            break;
        case SC_KEYMENU:
            // F10, or Alt pressed and released alone: the skinned frame shows no menu bar, so its
            // main-menu button's menu opens instead, as a click on the button opens it.
            if (lParam == 0 && record && VisibleCaptionButton(*record, MainMenuButton)) {
                RaiseWindowEvent(frame, Velkin_Event_MainMenuClick);
                return 0;
            }
            return CallPreviousProc(frame, WM_SYSCOMMAND, wParam, lParam);
        default: {
            const LRESULT result = CallPreviousProc(frame, WM_SYSCOMMAND, wParam, lParam);
            RepaintSideBorders(frame);
            return result;
        }
    }
    return CallPreviousProc(frame, WM_SYSCOMMAND, wParam, lParam);
}

LRESULT OnGetMinMaxInfo(HWND frame, WPARAM wParam, LPARAM lParam) {
    if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
        const platform::DpiScale scale = FrameScale(frame);
        info->ptMinTrackSize = POINT{scale(static_cast<int>(GetWindowValue(frame, Velkin_MinWidth))),
                                     scale(static_cast<int>(GetWindowValue(frame, Velkin_MinHeight)))};
        SetMaximisedPlace(frame, *info);
    }
    return CallPreviousProc(frame, WM_GETMINMAXINFO, wParam, lParam);
}

LRESULT OnWindowPosChanging(HWND frame, WPARAM wParam, LPARAM lParam) {
    if (auto* position = reinterpret_cast<WINDOWPOS*>(lParam)) HoldMaximisedPlace(frame, *position);
    return CallPreviousProc(frame, WM_WINDOWPOSCHANGING, wParam, lParam);
}

}  // namespace skin
