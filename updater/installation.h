// The checked update put into the program folder and its new main program started. The previous
// version stays in the backup until the new program has shown its window, and comes back, with
// its version record, when the swap fails or the new program does not come up.
#pragma once
#include <atomic>
#include <string>

namespace pirvex {

enum class InstallOutcome {
    Started,          // the new version runs; backup and staging are gone
    SwapFailed,       // the previous version is back as it was
    NewProgramFailed, // the new program ended or showed no window; the previous one is back and started
    NotRestored,      // a step failed and not all of the previous version is back yet
    Stopped,          // the updater is ending; the next start of either program finishes the swap
};

struct InstallResult {
    InstallOutcome outcome = InstallOutcome::Started;
    std::wstring failedFile;  // for SwapFailed, relative to the program folder
};

// How long the new program has to show its window.
constexpr unsigned kNewProgramWindowMs = 60000;

// Runs on a thread of its own: the wait for the new program's window takes seconds.
InstallResult InstallAndStart(const std::wstring& programFolder, const std::string& version,
                              const std::atomic<bool>& stop);

// What the user is told; empty when the new version runs.
std::string InstallMessage(const InstallResult& result);

}  // namespace pirvex
