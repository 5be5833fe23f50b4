/*
 * Raises a WinEvent for a record's item under its current child id, none for id 0.
 */
#include "skin/access/access_events.h"

#include "skin/access/accessible_children.h"

namespace skin {

void RaiseItemEvent(const WindowRecord& record, DWORD event, int32_t position) {
    if (const LONG child = ChildIdOfItem(record, position)) NotifyWinEvent(event, record.hwnd, OBJID_CLIENT, child);
}

}  // namespace skin
