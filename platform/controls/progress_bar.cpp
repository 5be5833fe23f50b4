/*
 * Wraps the common-controls progress bar as a child window; the position lives in the control
 * alone, so reading it back asks the window rather than a copy held here.
 */
#include "platform/controls/progress_bar.h"

#include <commctrl.h>

namespace platform {

ProgressBar::ProgressBar(HWND parent, const char* name, int x, int y, int w, int h)
    : Control(name, CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                                    nullptr, GetModuleHandleA(nullptr), nullptr)) {
    SendMessageA(hwnd_, PBM_SETRANGE32, 0, 100);
}

void ProgressBar::SetPosition(int percent) { SendMessageA(hwnd_, PBM_SETPOS, static_cast<WPARAM>(percent), 0); }

int ProgressBar::Position() const { return static_cast<int>(SendMessageA(hwnd_, PBM_GETPOS, 0, 0)); }

}  // namespace platform
