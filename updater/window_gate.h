// The way from the update's threads to UpdaterWindow: work reaches the window's thread only while
// the window is there.
#pragma once
#include <windows.h>

#include <functional>

#include "platform/form.h"

namespace pirvex {

class WindowGate {
public:
    void Open(platform::Form* window);
    // Before the window is destroyed: from here on work is dropped instead of posted.
    void Cut();
    // Runs `work` on the window's thread, if the window is still there.
    void Post(std::function<void()> work);

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    platform::Form* window_ = nullptr;
};

}  // namespace pirvex
