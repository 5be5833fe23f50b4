// Admission of handlers that run on threads the updater does not own: the download component's
// connections and the update's own threads. The program's end closes the gate and waits for the
// handlers at work; from then on none starts.
#pragma once
#include <windows.h>

namespace pirvex {

// Built from Win32 locks that need no destruction: a connection left behind by a stop may still
// report after the program's globals were destroyed, and must then find a valid, closed gate.
class HandlerGate {
public:
    // Admits handlers again after a Close (a gate starts open).
    void Open();
    // No handler is admitted any more; returns once the admitted ones have left, true, or after
    // `waitMs` with one still at work, false.
    bool Close(DWORD waitMs);

    bool Enter();
    void Leave();

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE left_ = CONDITION_VARIABLE_INIT;
    int running_ = 0;  // handlers admitted and not yet left
    bool closed_ = false;
};

// A handler's stay: admitted unless the gate is closed.
class HandlerVisit {
public:
    explicit HandlerVisit(HandlerGate& gate) : gate_(gate), admitted_(gate.Enter()) {}
    ~HandlerVisit() {
        if (admitted_) gate_.Leave();
    }
    HandlerVisit(const HandlerVisit&) = delete;
    HandlerVisit& operator=(const HandlerVisit&) = delete;
    bool admitted() const { return admitted_; }

private:
    HandlerGate& gate_;
    bool admitted_;
};

}  // namespace pirvex
