// What the start of either program does about an update that was broken off (a power cut, a
// killed updater): finished when every file was in place, undone otherwise, without asking.
#pragma once
#include <string>

namespace common {

enum class Recovery {
    None,           // no update was broken off
    UnderWay,       // an updater is at work on it now
    Finished,       // the new version stays
    Undone,         // the previous version is back
    UndoneElsewhere,// the previous version is back, but this process still runs the new
                    // program from the staging folder: start the program folder's and end
    Failed,         // some of it could not be finished or undone yet; the next start goes on
};

Recovery RecoverInterruptedUpdate(const std::wstring& programFolder);

// For a program started by the updater while it holds the journal: waits, up to `waitMs`, for
// the updater to let go of it, then finishes a swap it left installed (its own program file
// stays in use until it has ended). Runs on a thread of its own; returns at once.
void FinishUpdateOnceReleased(const std::wstring& programFolder, unsigned waitMs);

// At the start of either program, before anything else: recovers a broken-off update, or, while
// an updater is at work, finishes its swap once it lets go. True when this process must end at
// once: it runs a program file that was taken back, and the program folder's `ownProgramFile`
// has been started in its place.
bool SettleUpdateAtStart(const wchar_t* ownProgramFile);

}  // namespace common
