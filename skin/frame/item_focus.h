// The frame's items by keyboard. F6 or Ctrl+Tab takes the focus from the page into the bar and
// back; in the bar Left, Right, Home and End move a focus mark over one ring of places, Enter or
// Space clicks the marked item and Esc gives the page its focus back. The mark is drawn only
// while the window shows keyboard cues (UISF_HIDEFOCUS clear).
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "skin/state/records.h"

namespace skin {

// The ring, read left to right as the frame shows it: the visible toolbar items by place, then
// the visible caption buttons by place (help, main menu, minimise, maximise or restore, close).
std::vector<int32_t> KeyboardRing(const WindowRecord& record);

// The item the keyboard is on while the frame has the focus, else kNoItem (item_hit.h).
int32_t FocusedItem(const WindowRecord& record);

// The bar takes the focus with its place on the item at `position`, as F6 takes it to the
// selected channel; screen readers are told. False when that item is not in the ring.
bool EnterBarAt(WindowRecord& record, int32_t position);

// A keyboard message for the frame's window or one of its children, before the message loop
// translates it; true when the frame has acted on it. False for a window with no record.
bool TakeFrameKey(HWND frame, const MSG& msg);

// The focus has left the frame (WM_KILLFOCUS): the bar has no place and no mark any more.
void LeaveBar(WindowRecord& record);

// WM_SETFOCUS, WM_CHANGEUISTATE and WM_UPDATEUISTATE of the frame: the mark follows the focus
// and the cues. The frame keeps a focus given to its bar; any other goes on to the previous
// procedure, which puts it on the page.
LRESULT OnItemFocusMessage(HWND frame, WindowRecord* record, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace skin
