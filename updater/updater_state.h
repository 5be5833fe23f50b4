// The updater's state, created at start and released by the end routine.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "common/manifest.h"
#include "platform/download/download.h"

namespace pirvex {

struct UpdaterState {
    common::Manifest manifest;                // manifestText and manifestFields
    std::wstring packagePath;                 // where the update package is saved
    platform::DownloadTask task;              // the component's defaults until the task is set up
    platform::DownloadHandle taskHandle = 0;  // 0 until a task is added
    bool downloadFailed = false;              // code 18 came: nothing of the file is used
    // Read from disk at each progress notification; connections may notify side by side.
    std::atomic<int64_t> packageSize{0};
};

UpdaterState& State();
void CreateUpdaterState();
void ReleaseUpdaterState();

}  // namespace pirvex
