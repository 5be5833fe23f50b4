// Real pointer input for tests: SetCursorPos and SendInput from a second thread (the "hand"),
// while the window's thread dispatches, with the system's own move, size and window-state
// handling behind the window.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

void SendButton(DWORD flags);

// The pointer goes to (x, y) on the screen the way a moved mouse brings it there.
void MovePointer(int x, int y);

// A press and release at (x, y) on the screen.
void ClickAt(int x, int y);

// The user's hand: runs its steps on its own thread, each action followed by a wait (10 s at
// most) for what it must bring about. A step that does not come about ends the run with the
// button released.
class Hand {
public:
    struct Step {
        std::string what;
        std::function<void()> act;
        std::function<bool()> until;
    };
    explicit Hand(std::vector<Step> steps);
    ~Hand();
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;

    bool done() const { return done_; }
    // The step that did not come about in time, or empty.
    const std::string& failedStep() const { return failed_; }

private:
    void Run();
    std::vector<Step> steps_;
    std::string failed_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Counts the system's move and size loops entered and left on this thread's windows, while it
// lives (WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, seen by a WH_CALLWNDPROC hook).
class SizeMoveLoopWatch {
public:
    SizeMoveLoopWatch();
    ~SizeMoveLoopWatch();
    SizeMoveLoopWatch(const SizeMoveLoopWatch&) = delete;
    SizeMoveLoopWatch& operator=(const SizeMoveLoopWatch&) = delete;

    bool installed() const { return hook_ != nullptr; }
    static int entered();
    static int left();

private:
    HHOOK hook_;
};

}  // namespace testsupport
