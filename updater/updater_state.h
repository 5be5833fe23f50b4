// The updater's state, created at start and released by the end routine.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "common/manifest.h"
#include "common/update_lock.h"
#include "platform/download/download.h"

namespace pirvex {

struct UpdaterState {
    std::unique_ptr<common::UpdateLock> lock;  // the program folder's, held for the whole run
    common::Manifest manifest;                // manifestText and manifestFields
    std::wstring packagePath;                 // where the update package is saved
    platform::DownloadTask task;              // the component's defaults until the task is set up
    platform::DownloadHandle taskHandle = 0;  // 0 until a task is added
    // Why code 18 came (an HTTP status or a Windows error), 0 while it has not: nothing of the
    // file is then used.
    intptr_t downloadFailure = 0;
    // Read from disk at each progress notification; connections may notify side by side.
    std::atomic<int64_t> packageSize{0};
};

UpdaterState& State();
void CreateUpdaterState();
void ReleaseUpdaterState();

}  // namespace pirvex
