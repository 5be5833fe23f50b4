// A click asked for by a screen reader (an item's default action) runs later from the frame's
// own queue, as the pointer's clicks run from it: the reader's call returns at once, also when
// the click opens a menu or a message box.
#pragma once
#include <windows.h>

#include <cstdint>

namespace skin {

// Queues a click on the item at `position`; false when it could not be posted.
bool PostItemClick(HWND frame, int32_t position);

// The frame procedure's part: true when `message` is such a queued click, which has then run
// (or done nothing, when the item takes no click any more).
bool RunPostedItemClick(HWND frame, UINT message, WPARAM wParam);

}  // namespace skin
