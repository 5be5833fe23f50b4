// Keeps the process on one processor while it lives, as on a machine with a single core.
#pragma once
#include <windows.h>

namespace testsupport {

class OneProcessor {
public:
    OneProcessor() {
        DWORD_PTR system = 0;
        if (GetProcessAffinityMask(GetCurrentProcess(), &before_, &system) && before_ != 0)
            held_ = SetProcessAffinityMask(GetCurrentProcess(), before_ & (~before_ + 1)) != FALSE;
    }
    ~OneProcessor() {
        if (held_) SetProcessAffinityMask(GetCurrentProcess(), before_);
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

    bool Held() const { return held_; }

private:
    DWORD_PTR before_ = 0;
    bool held_ = false;
};

}  // namespace testsupport
