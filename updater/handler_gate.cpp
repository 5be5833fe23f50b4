/*
 * Counts the handlers at work under one lock: Enter raises the count while the gate is open, Leave
 * lowers it, and Close shuts the gate before it waits for zero.
 */
#include "updater/handler_gate.h"

#include "platform/srw_lock.h"

namespace pirvex {

using platform::ExclusiveLock;

void HandlerGate::Open() {
    ExclusiveLock guard(lock_);
    closed_ = false;
}

bool HandlerGate::Close(DWORD waitMs) {
    ExclusiveLock guard(lock_);
    closed_ = true;
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    while (running_ > 0) {
        ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        // The sleep gives up the lock so that Leave can get in; the loop looks at the count again
        // because a wake may be spurious.
        SleepConditionVariableSRW(&left_, &lock_, static_cast<DWORD>(deadline - now), 0);
    }
    return true;
}

bool HandlerGate::Enter() {
    ExclusiveLock guard(lock_);
    if (closed_) return false;
    ++running_;
    return true;
}

void HandlerGate::Leave() {
    ExclusiveLock guard(lock_);
    if (--running_ == 0) WakeAllConditionVariable(&left_);
}

}  // namespace pirvex
