// What a completed click on an item does, and the page window that a toolbar item shows in the
// frame's client area.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>

#include "skin/state/records.h"

namespace skin {

// Whether a click on the item does anything: a visible caption button or toolbar item, except
// the selected toolbar item, which takes no clicks.
bool TakesClick(const SkinItem& item);

// Toolbar item: its procedure, then (with a page window) it becomes the one selected item and
// its page is shown. Caption button: the system command it stands for, posted, or the help or
// main-menu event. Both call out to the program: the record may be gone when this returns.
void PerformItemClick(WindowRecord& record, int32_t position);

// Calls the procedure whose address the named window property holds, if any.
void RaiseWindowEvent(HWND frame, const char* property);

// Every toolbar item for which `chosen` holds becomes selected and every other one not; the
// items whose state changes are drawn again. No program code runs.
void MarkSelectedToolbarItems(WindowRecord& record,
                              const std::function<bool(int32_t position, const SkinItem& item)>& chosen);

// Hides every other toolbar item's page and shows this item's page in the frame. The pages'
// procedures run meanwhile: the record may be gone when this returns.
void ShowItemPage(const WindowRecord& record, int32_t position);

// Places the page named by `Velkin_hWndChild` between the bands, inside the side borders.
void LayoutPageWindow(HWND frame);

// A page window becomes a captionless child of the frame, unless it already is its child.
void AdoptPageWindow(HWND frame, HWND page);

}  // namespace skin
