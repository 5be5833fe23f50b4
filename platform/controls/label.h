// A static text label.
#pragma once
#include "platform/controls/control.h"

namespace platform {

class Label : public Control {
public:
    Label(HWND parent, const char* name, int x, int y, int w, int h, const char* text);
    void SetText(const std::string& text) { SetWindowTextA(hwnd_, text.c_str()); }
    std::string Text() const;
};

}  // namespace platform
