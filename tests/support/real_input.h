// Real pointer and key input for tests: SetCursorPos and SendInput from a second thread (the
// "hand"), while the window's thread dispatches, with the system's own move, size, menu and
// window-state handling behind the window.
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

// The keys pressed in order and released in reverse, as one chord (e.g. VK_CONTROL, 'V').
void TypeKeys(const std::vector<WORD>& keys);

// The user's hand: runs its steps on its own thread, each action followed by a wait (30 s at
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

// Counts the system's modal loops entered and left on this thread's windows while it lives, and
// the system menus they put up (the messages that announce them, seen by a WH_CALLWNDPROC hook).
class ModalLoopWatch {
public:
    enum Loop { SizeMove, Menu };  // WM_ENTERSIZEMOVE / WM_EXITSIZEMOVE, WM_ENTERMENULOOP / WM_EXITMENULOOP

    ModalLoopWatch();
    ~ModalLoopWatch();
    ModalLoopWatch(const ModalLoopWatch&) = delete;
    ModalLoopWatch& operator=(const ModalLoopWatch&) = delete;

    bool installed() const { return hook_ != nullptr; }
    static int entered(Loop loop);
    static int left(Loop loop);
    static int systemMenusShown();  // WM_INITMENUPOPUP for a window menu

private:
    HHOOK hook_;
};

}  // namespace testsupport
