// Runs one side of an update's swap in a process of its own, so that a test can end it at any
// journal record (PIRVEX_END_AFTER_JOURNAL_RECORD) the way a power cut would:
//   swap_runner install FOLDER   exit code: 0 installed, 1 undone, 2 not all undone
//   swap_runner recover FOLDER   exit code: the common::Recovery value
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "common/update_recovery.h"
#include "common/update_swap.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 3) return 100;
    std::wstring action = args[1], folder = args[2];
    LocalFree(args);
    if (action == L"recover") return static_cast<int>(common::RecoverInterruptedUpdate(folder));
    if (action != L"install") return 100;
    std::wstring failed;
    return static_cast<int>(common::UpdateSwap(folder).Install("3.20", failed));
}
