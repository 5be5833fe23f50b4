// A window's DC (GetDC or GetWindowDC), or the screen's, for the length of a scope.
#pragma once
#include <windows.h>

namespace skin {

class WindowDC {
public:
    // Client: GetDC, the client area (all of a frameless frame). Whole: GetWindowDC.
    enum Area { Client, Whole };
    explicit WindowDC(HWND window, Area area = Client)
        : window_(window), dc_(area == Whole ? GetWindowDC(window) : GetDC(window)) {}
    ~WindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

class ScreenDC : public WindowDC {
public:
    ScreenDC() : WindowDC(nullptr) {}
};

}  // namespace skin
