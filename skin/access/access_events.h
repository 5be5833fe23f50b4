// The WinEvents that tell screen readers of a change in one of the frame's children, named by
// the child ids of accessible_children.h.
#pragma once
#include <windows.h>

#include "skin/state/records.h"

namespace skin {

// `event` (EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, EVENT_OBJECT_NAMECHANGE...) for the item
// at `position`; nothing for an item that is no child.
void RaiseItemEvent(const WindowRecord& record, DWORD event, int32_t position);

}  // namespace skin
