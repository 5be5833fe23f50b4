// The way from the download component's threads to UpdaterWindow. Work reaches the window's
// thread only while the window is there; the program's end waits for a handler still at work on
// such a thread, and from then on no handler starts.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>

#include "platform/form.h"

namespace pirvex {

// Built from Win32 locks that need no destruction: a connection left behind by a stop may still
// report after the program's globals were destroyed, and must then find a valid, closed gate.
class WindowGate {
public:
    void Open(platform::Form* window);
    // Before the window is destroyed: from here on work is dropped instead of posted.
    void Cut();
    // Turns true at Cut, for long work on a component thread to give up early.
    const std::atomic<bool>& cut() const { return cut_; }
    // Runs `work` on the window's thread, if the window is still there.
    void Post(std::function<void()> work);
    // No handler is admitted any more; returns once the admitted ones have left, true, or after
    // `waitMs` with one still at work, false.
    bool Close(DWORD waitMs);

    bool Enter();
    void Leave();

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE left_ = CONDITION_VARIABLE_INIT;
    platform::Form* window_ = nullptr;
    std::atomic<bool> cut_{false};
    int running_ = 0;  // handlers admitted and not yet left
    bool closed_ = false;
};

// A handler's stay on a component thread: admitted unless the gate is closed.
class GateVisit {
public:
    explicit GateVisit(WindowGate& gate) : gate_(gate), admitted_(gate.Enter()) {}
    ~GateVisit() {
        if (admitted_) gate_.Leave();
    }
    GateVisit(const GateVisit&) = delete;
    GateVisit& operator=(const GateVisit&) = delete;
    bool admitted() const { return admitted_; }

private:
    WindowGate& gate_;
    bool admitted_;
};

}  // namespace pirvex
