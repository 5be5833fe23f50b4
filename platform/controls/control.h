// A child control of a form: a window with a name from the form's table.
#pragma once
#include <windows.h>

#include <string>

#include "platform/dpi_scale.h"

namespace platform {

class Control {
public:
    Control(std::string name, HWND hwnd) : name_(std::move(name)), hwnd_(hwnd) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    HWND hwnd() const { return hwnd_; }
    void SetVisible(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE); }
    bool IsVisible() const { return IsWindowVisible(hwnd_) != FALSE; }
    void Move(int x, int y, int width, int height) { MoveWindow(hwnd_, x, y, width, height, TRUE); }
    RECT Place() const;  // in the parent's client area
    // True when `window` is the control's window or lies inside it.
    bool Holds(HWND window) const { return window && (window == hwnd_ || IsChild(hwnd_, window)); }

    // A keyboard message for the control's windows, offered before the message loop translates
    // it; true when the control has handled it, and the loop then neither translates nor
    // dispatches it.
    virtual bool TakeKey(MSG&) { return false; }
    // Asked when its form gets the focus; true when the control took it.
    virtual bool TakeFocus() { return false; }
    // The form is shown at `scale` now (its places are the form's to set): what the control
    // draws at its own sizes, a font, follows.
    virtual void Rescale(DpiScale) {}

protected:
    std::string name_;
    HWND hwnd_;
};

}  // namespace platform
