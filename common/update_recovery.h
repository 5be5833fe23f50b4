// What a start does about an update that was broken off (a power cut, a killed updater) or that
// waits for its new program to come up: finished when the new program was seen running, undone
// when it was never placed whole or never came up, without asking.
#pragma once
#include <string>

#include "common/update_swap.h"

namespace common {

enum class Recovery {
    None,           // no update was broken off
    UnderWay,       // another process is at work on it now
    Finished,       // the new version stays
    Undone,         // the previous version is back
    UndoneElsewhere,// the previous version is back, but this process still runs the new
                    // program from the staging folder: start the program folder's and end
    Failed,         // some of it could not be finished or undone yet; the next start goes on
    Unconfirmed,    // every file is in place and the new program has yet to be seen running;
                    // the swap stays open for whoever starts it
};

// Settles the journal in the program folder of `swap`. The caller holds the folder's
// UpdateLock. For Unconfirmed the swap's journal stays open in `swap`.
Recovery RecoverInterruptedUpdate(UpdateSwap& swap);

// The main program's start, before anything else: takes the folder's lock and recovers; an
// installed version that has yet to come up counts this start and waits for
// ConfirmMainProgramUp. While an updater holds the lock, a thread waits for it to let go and
// then confirms this program, if the updater did not. True when this process must end at once:
// it runs a program file that was taken back, and the program folder's program has been started
// in its place.
bool SettleUpdateAtMainStart();

// The main program is up: its window or its first message box is on the screen. Confirms an
// update waiting for it, and tells an updater that waits.
void ConfirmMainProgramUp();

}  // namespace common
