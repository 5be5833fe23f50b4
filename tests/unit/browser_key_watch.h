// The browser box's control watched from inside, on the window's thread. The control's own
// TranslateAccelerator (that of its in-place active object) records every message its host
// offers it and still runs, and answers "handled" (S_OK) for the key-downs a test names, as the
// control does for the keys its page takes. The box's window records the key messages that
// reach it. Undone when the box's window goes (before the control does) or with the watch.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

namespace testsupport {

struct KeyMessage {
    UINT message;
    WPARAM key;
    bool control, shift;  // held down when the message was handled
};

struct KeyWatchState;

class BrowserKeyWatch {
public:
    // `box`: the browser box's window, whose control is hosted by the system's container.
    explicit BrowserKeyWatch(HWND box);
    ~BrowserKeyWatch();
    BrowserKeyWatch(const BrowserKeyWatch&) = delete;
    BrowserKeyWatch& operator=(const BrowserKeyWatch&) = delete;

    bool installed() const { return installed_; }
    // From now on the control answers S_OK to the key-down of `key`.
    void TakeKeyDown(WORD key);
    // Since the watch began, in order, from any thread: what the host offered the control, and
    // what reached the box's window.
    std::vector<KeyMessage> Offered() const;
    std::vector<KeyMessage> Arrived() const;

private:
    std::unique_ptr<KeyWatchState> watch_;  // what the control's entry and the box's procedure see
    bool installed_ = false;
};

}  // namespace testsupport
