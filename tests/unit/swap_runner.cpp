// Runs one side of an update's swap in a process of its own, so that a test can end it at any
// journal record (PIRVEX_END_AFTER_JOURNAL_RECORD) or file step (PIRVEX_END_AT_FILE_STEP) the
// way a power cut would:
//   swap_runner install FOLDER   exit code: 0 installed, 1 undone, 2 not all undone
//   swap_runner recover FOLDER   a start of the main program: exit code the common::Recovery
//                                value; an unconfirmed version's start is counted
//   swap_runner confirm FOLDER   the installed version came up: exit code the common::Recovery
//                                value, Finished when confirmed and finished
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "common/update_lock.h"
#include "common/update_recovery.h"
#include "common/update_swap.h"
#include "tests/support/staged_update.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 3) return 100;
    std::wstring action = args[1], folder = args[2];
    LocalFree(args);
    common::UpdateLock lock(folder);
    if (!lock.Take()) return static_cast<int>(common::Recovery::UnderWay);
    common::UpdateSwap swap(folder);
    if (action == L"install") {
        std::wstring failed;
        return static_cast<int>(swap.Install(testsupport::StagedUpdateIn(folder, "3.20"), failed));
    }
    common::Recovery recovery = common::RecoverInterruptedUpdate(swap);
    if (recovery != common::Recovery::Unconfirmed) return static_cast<int>(recovery);
    if (action == L"recover") return swap.CountStart() ? static_cast<int>(recovery) : 101;
    if (action == L"confirm")
        return static_cast<int>(swap.Confirm() && swap.Finish() ? common::Recovery::Finished : common::Recovery::Failed);
    return 100;
}
