#include "common/update_recovery.h"

#include <windows.h>

#include <memory>
#include <thread>

#include "common/update_lock.h"
#include "platform/files.h"
#include "platform/process.h"

namespace common {
namespace {

// An update that waits for this process to come up: held from the start to ConfirmMainProgramUp,
// on the main thread, which owns the lock.
struct PendingConfirmation {
    explicit PendingConfirmation(const std::wstring& folder) : lock(folder), swap(folder) {}
    UpdateLock lock;
    UpdateSwap swap;
};
std::unique_ptr<PendingConfirmation> g_pending;

// Set once this process is up; the thread that waits for an updater's lock reads it.
platform::UniqueHandle& UpEvent() {
    static platform::UniqueHandle up(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    return up;
}

bool ConfirmAndFinish(UpdateSwap& swap) { return swap.Confirm() && swap.Finish(); }

// The program the updater started, while the updater still holds the lock: once it lets go, an
// installed swap that nobody confirmed (the updater was ended during its wait) is confirmed
// here as soon as this program is up.
void ConfirmOnceReleased(const std::wstring& folder) {
    std::thread([folder] {
        UpdateLock lock(folder);
        if (!lock.Take(INFINITE)) return;
        UpdateSwap swap(folder);
        if (swap.Resume() != UpdateJournal::Found::Opened) return;
        if (swap.state() == SwapState::Installed) WaitForSingleObject(UpEvent().get(), INFINITE);
        if (swap.state() != SwapState::Installed && swap.state() != SwapState::Confirmed) return;
        // The updater's previous program file, in the backup, stays in use a moment after it ended.
        constexpr int kTries = 120;
        for (int i = 0; i < kTries && !ConfirmAndFinish(swap); ++i) Sleep(250);
    }).detach();
}

}  // namespace

Recovery RecoverInterruptedUpdate(UpdateSwap& swap) {
    switch (swap.Resume()) {
    case UpdateJournal::Found::None: return Recovery::None;
    case UpdateJournal::Found::Busy: return Recovery::UnderWay;
    case UpdateJournal::Found::Unreadable: return Recovery::Failed;
    case UpdateJournal::Found::Opened: break;
    }
    switch (swap.state()) {
    case SwapState::None: return Recovery::None;
    case SwapState::Staging: return swap.Discard() ? Recovery::None : Recovery::Failed;
    case SwapState::Installed: return Recovery::Unconfirmed;
    case SwapState::Confirmed: return swap.Finish() ? Recovery::Finished : Recovery::Failed;
    case SwapState::Placing:
    case SwapState::Rejected:
    case SwapState::Undoing: break;
    }
    if (!swap.Undo()) return Recovery::Failed;
    return swap.movedRunningProgram() ? Recovery::UndoneElsewhere : Recovery::Undone;
}

bool SettleUpdateAtMainStart() {
    const std::wstring folder = platform::ProgramFolder();
    auto pending = std::make_unique<PendingConfirmation>(folder);
    if (!pending->lock.Take()) {
        ConfirmOnceReleased(folder);
        return false;
    }
    switch (RecoverInterruptedUpdate(pending->swap)) {
    case Recovery::Unconfirmed:
        // Counted before it runs: a version that never comes up is taken back at a later start.
        if (pending->swap.CountStart()) g_pending = std::move(pending);
        return false;
    case Recovery::UndoneElsewhere:
        pending.reset();  // the lock goes before the program folder's program starts
        return platform::RunProgram(platform::QuotedPath(folder + L"\\" + kMainProgramFile));
    default: return false;
    }
}

void ConfirmMainProgramUp() {
    SetEvent(UpEvent().get());
    if (g_pending) {
        ConfirmAndFinish(g_pending->swap);
        g_pending.reset();
    }
    // An updater waiting for this program hears of it at once, even if it ends right after.
    const std::wstring name = MainProgramUpEventName(platform::ProgramFolder());
    platform::UniqueHandle updaterWaits(OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str()));
    if (updaterWaits) SetEvent(updaterWaits.get());
}

}  // namespace common
