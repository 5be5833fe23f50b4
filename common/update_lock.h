// One update at a time per program folder. The updater holds this lock for its whole run, and
// every start that recovers or confirms an update holds it while it does: nobody stages, swaps,
// undoes or deletes a backup while another process is at it. A process that dies lets go of it.
#pragma once
#include <string>

#include "platform/handles.h"

namespace common {

class UpdateLock {
public:
    explicit UpdateLock(const std::wstring& programFolder);
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

    // Takes the lock, waiting up to `waitMs`; true once held (also when its last holder died).
    bool Take(unsigned waitMs = 0);
    bool held() const { return held_; }
    void Release();

private:
    platform::UniqueHandle mutex_;
    bool held_ = false;
};

// The event a waiting updater is told by, when the main program it started is up.
std::wstring MainProgramUpEventName(const std::wstring& programFolder);

// Whether some process, this one included on another thread, is at an update of the folder now.
bool UpdateUnderWay(const std::wstring& programFolder);

}  // namespace common
