// The checked update put into the program folder and its new main program started. The previous
// version stays in the backup until the new program has been seen running, and comes back, with
// its version record, when the swap fails or the new program ends without coming up.
#pragma once
#include <atomic>
#include <string>

#include "common/update_swap.h"

namespace pirvex {

enum class InstallOutcome {
    Started,          // the new version runs; backup and staging are gone
    SwapFailed,       // the previous version is back as it was
    NewProgramFailed, // the new program ended without coming up; the previous one is back and started
    NotRestored,      // a step failed and not all of the previous version is back yet
    SlowStart,        // the new program runs but is not up yet: it finishes the update itself once
                      // it is, and a later start takes back one that never comes up
    Stopped,          // the updater is ending; the same as SlowStart, unsaid
};

struct InstallResult {
    InstallOutcome outcome = InstallOutcome::Started;
    std::wstring failedFile;  // for SwapFailed, relative to the program folder
};

// How long the updater waits for the new program to come up before it leaves that to the program.
constexpr unsigned kNewProgramUpMs = 60000;

// Running main programs hold their files: the program folder's, and one that an earlier updater
// started from the staging folder. Only our own: one of that name in another folder is none of
// ours.
void EndMainPrograms(const std::wstring& programFolder);

// Runs on a thread of its own: the wait for the new program takes seconds.
InstallResult InstallAndStart(const std::wstring& programFolder, common::StagedUpdate update,
                              const std::atomic<bool>& stop);
// For an installed swap that an earlier updater left waiting for its new program (`swap` holds
// its journal): starts the new program and waits for it as after an install.
InstallResult StartInstalled(const std::wstring& programFolder, common::UpdateSwap& swap,
                             const std::atomic<bool>& stop);

// What the user is told, in UTF-16 as the file it names; empty when there is nothing to tell.
std::wstring InstallMessage(const InstallResult& result);

}  // namespace pirvex
