// The frame as screen readers see it: one flat list of children in the order the keyboard goes
// through the bar (the toolbar items left to right, then the caption buttons left to right:
// help, main menu, minimise, maximise or restore, close), then the status text, then the child
// window the program named as the frame's content. Child ids count from 1 in that order; 0 is
// the frame itself. Maximise and restore share one place, so that child keeps its id while the
// frame changes state.
#pragma once
#include <windows.h>

#include <vector>

#include "skin/state/records.h"

namespace skin {

struct AccessibleChild {
    int32_t position = 0;       // the item's position in the record; 0 for the content window
    HWND contentWindow = nullptr;  // set only for the content window
};

std::vector<AccessibleChild> AccessibleChildren(const WindowRecord& record);

// The child id of the item at `position`, or 0 when the item is no child (a hidden one).
LONG ChildIdOfItem(const WindowRecord& record, int32_t position);

}  // namespace skin
