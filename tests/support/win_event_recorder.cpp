/*
 * Hooks WinEvents on a dedicated thread and keeps the client-area ones in a list that tests count
 * or poll. The constructor blocks until the hook attempt is over, and the destructor posts WM_QUIT
 * and joins the thread. A mutex guards the list, since Record appends on the hook thread while
 * Count reads on the caller's.
 */
#include "tests/support/win_event_recorder.h"

#include "tests/support/wait_until.h"

namespace testsupport {
namespace {

// The hook procedure has no context argument; one recorder at a time is all a test needs.
WinEventRecorder* g_recorder = nullptr;

}  // namespace

WinEventRecorder::WinEventRecorder() {
    g_recorder = this;
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, ready] { Run(ready); });
    // Run stores threadId_ and hooked_ before it signals, so both are settled here, even when
    // hooking failed.
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}

WinEventRecorder::~WinEventRecorder() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
    // Cleared only after the join, because Record dereferences it without a null check.
    g_recorder = nullptr;
}

void WinEventRecorder::Run(HANDLE ready) {
    threadId_ = GetCurrentThreadId();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists before the hook
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Record, 0, 0, WINEVENT_OUTOFCONTEXT);
    hooked_ = hook != nullptr;
    SetEvent(ready);
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    if (hook) UnhookWinEvent(hook);
}

void CALLBACK WinEventRecorder::Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                                       DWORD) {
    if (object != OBJID_CLIENT) return;
    std::lock_guard<std::mutex> lock(g_recorder->mutex_);
    g_recorder->events_.push_back(Event{event, window, child});
}

int WinEventRecorder::Count(DWORD event, HWND window, LONG child) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const Event& e : events_)
        if (e.event == event && e.window == window && e.child == child) ++count;
    return count;
}

bool WinEventRecorder::WaitFor(DWORD event, HWND window, LONG child, int before, DWORD timeoutMs) const {
    // With `before` at 2, the third matching event ends the wait.
    return WaitUntil(timeoutMs, [&] { return Count(event, window, child) > before; });
}

}  // namespace testsupport
