// Minimising, maximising and restoring a frame: the system commands, the maximised rectangle
// and the caption buttons that follow the window's state.
#pragma once
#include <windows.h>

#include <optional>

#include "skin/state/records.h"

namespace skin {

// WM_SYSCOMMAND: keeps `Velkin_bMinimize` and the maximise/restore buttons (of the record, when
// the frame has one) in step before the system carries the command out (the resize that follows
// repaints); other commands repaint the side borders after the previous procedure.
LRESULT OnSysCommand(HWND frame, WindowRecord* record, WPARAM wParam, LPARAM lParam);

// WM_GETMINMAXINFO: the minimum tracking size from the frame's properties, and a maximised
// frame that covers the work area of its monitor, taskbar left visible (maximised_place.h).
LRESULT OnGetMinMaxInfo(HWND frame, WPARAM wParam, LPARAM lParam);

// WM_WINDOWPOSCHANGING: a maximised frame stays on that place whatever the system made of the
// maximised size, then the previous procedure.
LRESULT OnWindowPosChanging(HWND frame, WPARAM wParam, LPARAM lParam);

// Shows the restore button in place of the maximise button while the frame is maximised, and
// the other way round; `maximized` defaults to the window's state. Repaints nothing.
void SyncMaximizeButtons(WindowRecord& record, std::optional<bool> maximized = std::nullopt);

}  // namespace skin
