// Records the WinEvents of every process, as a screen reader's out-of-context hook gets them:
// the hook lives on a thread of its own that keeps dispatching, so the test's thread may wait
// and poll while programs raise events.
#pragma once
#include <windows.h>

#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

class WinEventRecorder {
public:
    // An event on a window's client area (OBJID_CLIENT), the only ones recorded.
    struct Event {
        DWORD event;
        HWND window;
        LONG child;
    };

    WinEventRecorder();  // hooked when this returns
    ~WinEventRecorder();
    WinEventRecorder(const WinEventRecorder&) = delete;
    WinEventRecorder& operator=(const WinEventRecorder&) = delete;

    bool hooked() const { return hooked_; }
    // How many times `event` came for child `child` of the client area of `window`.
    int Count(DWORD event, HWND window, LONG child) const;
    // Waits for one more such event than `before` at most `timeoutMs`.
    bool WaitFor(DWORD event, HWND window, LONG child, int before, DWORD timeoutMs) const;

private:
    static void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD);
    void Run(HANDLE ready);

    mutable std::mutex mutex_;
    std::vector<Event> events_;
    bool hooked_ = false;
    DWORD threadId_ = 0;
    std::thread thread_;
};

}  // namespace testsupport
