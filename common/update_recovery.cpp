#include "common/update_recovery.h"

#include <windows.h>

#include <thread>

#include "common/update_swap.h"
#include "platform/process.h"
#include "platform/files.h"

namespace common {

Recovery RecoverInterruptedUpdate(const std::wstring& programFolder) {
    UpdateSwap swap(programFolder);
    switch (swap.Resume()) {
    case UpdateJournal::Found::None: return Recovery::None;
    case UpdateJournal::Found::Busy: return Recovery::UnderWay;
    case UpdateJournal::Found::Unreadable: return Recovery::Failed;
    case UpdateJournal::Found::Opened: break;
    }
    if (!swap.begun()) return swap.Discard() ? Recovery::None : Recovery::Failed;
    if (swap.installed()) return swap.Finish() ? Recovery::Finished : Recovery::Failed;
    if (!swap.Undo()) return Recovery::Failed;
    return swap.movedRunningProgram() ? Recovery::UndoneElsewhere : Recovery::Undone;
}

void FinishUpdateOnceReleased(const std::wstring& programFolder, unsigned waitMs) {
    std::thread([programFolder, waitMs] {
        for (DWORD began = GetTickCount(); GetTickCount() - began < waitMs; Sleep(250)) {
            UpdateSwap swap(programFolder);
            UpdateJournal::Found found = swap.Resume();
            if (found == UpdateJournal::Found::Busy) continue;
            // Only the end of a swap that came through: an undo is the updater's, or the next start's.
            if (found != UpdateJournal::Found::Opened || !swap.installed()) return;
            // The updater's previous program file stays in use for as long as it runs.
            if (swap.Finish()) return;
        }
    }).detach();
}

bool SettleUpdateAtStart(const wchar_t* ownProgramFile) {
    // Long enough for the updater to see the new program's window and end.
    constexpr unsigned kUpdaterEndMs = 120000;
    const std::wstring folder = platform::ProgramFolder();
    switch (RecoverInterruptedUpdate(folder)) {
    case Recovery::UnderWay: FinishUpdateOnceReleased(folder, kUpdaterEndMs); return false;
    case Recovery::UndoneElsewhere:
        return platform::RunProgram(platform::QuotedPath(folder + L"\\" + ownProgramFile));
    default: return false;
    }
}

}  // namespace common
