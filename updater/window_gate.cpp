#include "updater/window_gate.h"

#include <utility>

#include "platform/srw_lock.h"

namespace pirvex {

void WindowGate::Open(platform::Form* window) {
    platform::ExclusiveLock guard(lock_);
    window_ = window;
}

void WindowGate::Cut() {
    // Exclusive: a post still under way finishes before the window may go.
    platform::ExclusiveLock guard(lock_);
    window_ = nullptr;
}

void WindowGate::Post(std::function<void()> work) {
    platform::SharedLock guard(lock_);
    if (window_) window_->Post(std::move(work));
}

}  // namespace pirvex
