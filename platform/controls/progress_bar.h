// A progress bar with the range 0 to 100.
#pragma once
#include "platform/controls/control.h"

namespace platform {

class ProgressBar : public Control {
public:
    ProgressBar(HWND parent, const char* name, int x, int y, int w, int h);
    void SetPosition(int percent);
    int Position() const;
};

}  // namespace platform
