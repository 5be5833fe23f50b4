// A child control of a form: a window with a name from the form's table.
#pragma once
#include <windows.h>

#include <string>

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

protected:
    std::string name_;
    HWND hwnd_;
};

}  // namespace platform
