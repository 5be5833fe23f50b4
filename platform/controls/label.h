// A static text label.
#pragma once
#include "platform/controls/control.h"
#include "platform/handles.h"

namespace platform {

class Label : public Control {
public:
    Label(HWND parent, const char* name, int x, int y, int w, int h, const char* text);
    // Code page 936 text, shown through the UTF-16 calls.
    void SetText(const std::string& text);
    std::string Text() const;
    // The system's GUI font at the design scale, and the same face made for any other.
    void Rescale(DpiScale scale) override;

private:
    UniqueFont scaledFont_;
};

}  // namespace platform
