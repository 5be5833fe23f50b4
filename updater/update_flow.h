// The update from the manifest to the new main program, apart from any window. Its steps, in
// order: settle what an earlier update left, check the manifest, download, extract, verify,
// install, and wait for the new program to confirm it. A view shows them.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "common/manifest.h"
#include "common/update_layout.h"
#include "common/update_lock.h"
#include "common/update_swap.h"
#include "platform/download/download.h"
#include "updater/download_progress.h"
#include "updater/installation.h"

namespace pirvex {

// What the flow shows the user. Called on the flow's threads (the download component's and its
// own), and from Start on its caller's: a window hands each call on to its own thread.
class UpdateView {
public:
    virtual ~UpdateView() = default;
    virtual void ShowDownload(const DownloadReadout& readout) = 0;
    virtual void ShowExtraction(int percent) = 0;
    // The package is checked and staged: once the user has been told, the view calls Install.
    virtual void Downloaded() = 0;
    // The flow has stopped where it was, and says why; the view stays until the user closes it.
    // Texts are UTF-16: one may name a file in a script code page 936 lacks.
    virtual void Say(const std::wstring& text) = 0;
    // The run is over: `text`, when there is any, is said, and the view closes.
    virtual void End(const std::wstring& text) = 0;
};

// One per process: the download component reports to it without a context.
class UpdateFlow {
public:
    UpdateFlow(const std::wstring& programFolder, UpdateView& view);
    // After Close: stops a download still running and lets go of the update lock.
    ~UpdateFlow();
    UpdateFlow(const UpdateFlow&) = delete;
    UpdateFlow& operator=(const UpdateFlow&) = delete;

    // Takes the update lock, ends the folder's main programs, settles an earlier update, checks
    // the manifest and starts the download; the rest follows on the download's threads.
    void Start();
    // After Downloaded: the swap and the wait for the new program, on a thread of the flow's.
    void Install();
    // The user closed the view: an extraction or a wait gives up at its next step.
    void Stop() { stop_ = true; }
    // For the end: no handler of the flow starts any more. True once none is at work, false when
    // one still is after `waitMs`.
    bool Close(DWORD waitMs);

private:
    // Each step returns false when the flow goes no further; the view has been told why.
    bool TakeLock();
    bool SettleEarlierUpdate();
    bool CheckManifest(std::string& packageAddress);
    bool StartDownload(const std::string& packageAddress);
    static void OnDownloadEvent(int code, intptr_t object, intptr_t length, intptr_t data,
                                platform::DownloadHandle task);
    void ShowDownload(platform::DownloadHandle task);
    void OnDownloaded();
    bool Extract();
    bool Verify();
    void InstallChecked();
    void AwaitInstalled(const std::shared_ptr<common::UpdateSwap>& swap);
    void Report(const InstallResult& result);

    const common::UpdateLayout layout_;
    UpdateView& view_;
    std::atomic<bool> stop_{false};
    std::unique_ptr<common::UpdateLock> lock_;  // the program folder's, held for the whole run
    common::Manifest manifest_;
    const std::wstring packagePath_;
    platform::DownloadHandle taskHandle_ = 0;  // 0 until the download is added
    // Why code 18 came (an HTTP status or a Windows error), 0 while it has not: nothing of the
    // file is then used.
    std::atomic<intptr_t> downloadFailure_{0};
    // The checked files, held from the check until the swap moves them.
    std::unique_ptr<common::StagedUpdate> checked_;
};

}  // namespace pirvex
