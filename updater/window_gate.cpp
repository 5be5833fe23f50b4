#include "updater/window_gate.h"

namespace pirvex {
namespace {

class ExclusiveLock {
public:
    explicit ExclusiveLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~ExclusiveLock() { ReleaseSRWLockExclusive(&lock_); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    SRWLOCK& lock_;
};

class SharedLock {
public:
    explicit SharedLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockShared(&lock_); }
    ~SharedLock() { ReleaseSRWLockShared(&lock_); }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;

private:
    SRWLOCK& lock_;
};

}  // namespace

void WindowGate::Open(platform::Form* window) {
    ExclusiveLock guard(lock_);
    window_ = window;
}

void WindowGate::Cut() {
    // Exclusive: a post still under way finishes before the window may go.
    cut_ = true;
    ExclusiveLock guard(lock_);
    window_ = nullptr;
}

void WindowGate::Post(std::function<void()> work) {
    SharedLock guard(lock_);
    if (window_) window_->Post(std::move(work));
}

bool WindowGate::Close(DWORD waitMs) {
    ExclusiveLock guard(lock_);
    closed_ = true;
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    while (running_ > 0) {
        ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        SleepConditionVariableSRW(&left_, &lock_, static_cast<DWORD>(deadline - now), 0);
    }
    return true;
}

bool WindowGate::Enter() {
    ExclusiveLock guard(lock_);
    if (closed_) return false;
    ++running_;
    return true;
}

void WindowGate::Leave() {
    ExclusiveLock guard(lock_);
    if (--running_ == 0) WakeAllConditionVariable(&left_);
}

}  // namespace pirvex
