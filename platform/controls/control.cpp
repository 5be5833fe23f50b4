/*
 * Works out a control's place by mapping both corners of its screen rectangle into its parent's
 * client area.
 */
#include "platform/controls/control.h"

namespace platform {

RECT Control::Place() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace platform
