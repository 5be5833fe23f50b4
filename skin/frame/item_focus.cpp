#include "skin/frame/item_focus.h"

#include <algorithm>

#include "skin/access/access_events.h"
#include "skin/frame/item_actions.h"
#include "skin/frame/item_hit.h"
#include "skin/paint/redraw_item.h"
#include "skin/state/state.h"

namespace skin {
namespace {

// The frame follows the cue changes it is told of itself: Wine's default procedure keeps no
// UI state for a top-level window (WM_CHANGEUISTATE never becomes WM_UPDATEUISTATE there).
void TakeCueChange(WindowRecord& record, WPARAM change) {
    if (!(HIWORD(change) & UISF_HIDEFOCUS)) return;
    switch (LOWORD(change)) {
        case UIS_SET: record.focusCuesHidden = 1; break;
        case UIS_CLEAR: record.focusCuesHidden = 0; break;
        case UIS_INITIALIZE: {
            BOOL alwaysShown = FALSE;
            SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &alwaysShown, 0);
            record.focusCuesHidden = alwaysShown ? 0 : 1;
            break;
        }
    }
}

// Every item's mark as the focus and the cues stand now; the items whose mark changes are drawn
// again, and only those: a frame the keyboard never entered is drawn as it always was.
void ShowFocusMark(WindowRecord& record) {
    const bool shown = FocusedItem(record) != kNoItem && !record.focusCuesHidden;
    for (int32_t i = 1; i <= record.itemCount(); ++i) {
        SkinItem& item = *record.item(i);
        const int32_t mark = shown && i == record.keyFocusItem ? 1 : 0;
        if (item.focusMark == mark) continue;
        item.focusMark = mark;
        RedrawItem(record, i);
    }
}

bool IsSwitchKey(const MSG& msg) {
    return msg.message == WM_KEYDOWN &&
           (msg.wParam == VK_F6 || (msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0));
}

// The bar starts on the selected channel, where the user already is; false when it has no place.
bool EnterBar(WindowRecord& record) {
    const std::vector<int32_t> ring = KeyboardRing(record);
    if (ring.empty()) return false;
    const auto selected = std::find_if(ring.begin(), ring.end(), [&record](int32_t position) {
        const SkinItem& item = *record.item(position);
        return item.type == ToolbarItem && item.selected;
    });
    return EnterBarAt(record, selected != ring.end() ? *selected : ring.front());
}

// The window's own procedure knows its page: it is handed the focus as when the window gets it.
void ReturnToPage(WindowRecord& record) {
    LeaveBar(record);
    CallPreviousProc(record.hwnd, WM_SETFOCUS, 0, 0);
}

void MoveFocus(WindowRecord& record, WPARAM key) {
    const std::vector<int32_t> ring = KeyboardRing(record);
    if (ring.empty()) return;
    const size_t count = ring.size();
    const auto at = std::find(ring.begin(), ring.end(), record.keyFocusItem);
    const size_t here = at == ring.end() ? 0 : static_cast<size_t>(at - ring.begin());
    size_t to = here;
    switch (key) {
        case VK_LEFT: to = (here + count - 1) % count; break;
        case VK_RIGHT: to = (here + 1) % count; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = count - 1; break;
    }
    if (ring[to] == record.keyFocusItem) return;
    record.keyFocusItem = ring[to];
    ShowFocusMark(record);
    RaiseItemEvent(record, EVENT_OBJECT_FOCUS, record.keyFocusItem);
}

// As with the pointer, the selected channel takes no clicks. The click calls out to the program:
// the record may be gone when this returns.
void ClickFocusedItem(WindowRecord& record) {
    const SkinItem* item = record.item(record.keyFocusItem);
    if (item && TakesClick(*item)) PerformItemClick(record, record.keyFocusItem);
}

}  // namespace

std::vector<int32_t> KeyboardRing(const WindowRecord& record) {
    std::vector<int32_t> ring;
    for (const ItemType type : {ToolbarItem, CaptionButtonItem}) {
        const size_t first = ring.size();
        for (int32_t i = 1; i <= record.itemCount(); ++i) {
            const SkinItem& item = *record.item(i);
            if (item.type == type && item.visible) ring.push_back(i);
        }
        std::stable_sort(ring.begin() + first, ring.end(), [&record](int32_t a, int32_t b) {
            return record.item(a)->x < record.item(b)->x;
        });
    }
    return ring;
}

int32_t FocusedItem(const WindowRecord& record) {
    return GetFocus() == record.hwnd ? record.keyFocusItem : kNoItem;
}

bool EnterBarAt(WindowRecord& record, int32_t position) {
    const std::vector<int32_t> ring = KeyboardRing(record);
    if (std::find(ring.begin(), ring.end(), position) == ring.end()) return false;
    record.keyFocusItem = position;
    const HWND frame = record.hwnd;
    // Reached by keyboard: the cues are shown from now on, as a dialog shows them after Tab.
    SendMessageW(frame, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    // Taking the focus runs the page's procedures, and a frame that already has it gets no
    // WM_SETFOCUS: the mark is settled once more after.
    SetFocus(frame);
    if (WindowRecord* now = LookupWindowRecord(frame)) {
        ShowFocusMark(*now);
        if (FocusedItem(*now) != kNoItem) RaiseItemEvent(*now, EVENT_OBJECT_FOCUS, now->keyFocusItem);
    }
    return true;
}

bool TakeFrameKey(HWND frame, const MSG& msg) {
    WindowRecord* record = LookupWindowRecord(frame);
    if (!record) return false;
    const bool inBar = FocusedItem(*record) != kNoItem;
    if (IsSwitchKey(msg)) {
        if (!inBar) return EnterBar(*record);
        ReturnToPage(*record);
        return true;
    }
    if (!inBar || msg.message != WM_KEYDOWN) return false;
    switch (msg.wParam) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
            MoveFocus(*record, msg.wParam);
            return true;
        case VK_RETURN:
        case VK_SPACE:
            ClickFocusedItem(*record);
            return true;
        case VK_ESCAPE:
            ReturnToPage(*record);
            return true;
    }
    return false;
}

void LeaveBar(WindowRecord& record) {
    if (record.keyFocusItem == kNoItem) return;
    record.keyFocusItem = kNoItem;
    ShowFocusMark(record);
}

LRESULT OnItemFocusMessage(HWND frame, WindowRecord* record, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFOCUS:
            if (record && record->keyFocusItem != kNoItem) {
                ShowFocusMark(*record);
                return 0;
            }
            break;
        case WM_CHANGEUISTATE:  // the frame is top-level: a change asked by it or its children ends here
        case WM_UPDATEUISTATE: {
            const LRESULT result = CallPreviousProc(frame, message, wParam, lParam);
            if (WindowRecord* now = LookupWindowRecord(frame)) {
                TakeCueChange(*now, wParam);
                ShowFocusMark(*now);
            }
            return result;
        }
    }
    return CallPreviousProc(frame, message, wParam, lParam);
}

}  // namespace skin
