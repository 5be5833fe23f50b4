// The stand-in program in the browser's place, at the fixed path the menu commands start, for
// as long as this object lives: started, it records its command line beside itself and ends.
// The prefix's own program there goes aside meanwhile and comes back after (also after a run
// that was cut off before it could put it back).
#pragma once
#include <windows.h>

#include <string>

namespace testsupport {

class BrowserStandIn {
public:
    BrowserStandIn();
    ~BrowserStandIn();
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    bool ready() const { return ready_; }
    // Forgets the last recorded start.
    void Forget();
    // The command line of the next start, waited for up to `timeoutMs`; empty when none came.
    std::wstring AwaitCommandLine(DWORD timeoutMs = 20000) const;

private:
    bool ready_ = false;
};

}  // namespace testsupport
