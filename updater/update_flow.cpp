#include "updater/update_flow.h"

#include <thread>
#include <utility>

#include "common/update_recovery.h"
#include "common/version_record.h"
#include "lumora_settings.h"
#include "platform/files.h"
#include "platform/folder_tree.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/zip/zip.h"
#include "updater/handler_gate.h"
#include "updater/package_check.h"

namespace pirvex {
namespace {

using platform::WideFromAnsi;

constexpr int kDownloadConnections = 5;
// What an update always leaves free on the volume: the swap still copies the replaced files into
// the backup, and the user's system goes on writing.
constexpr uint64_t kFreeSpaceReserve = 256ull << 20;

// The flow that the download component's procedure reports to, valid while a handler is admitted.
HandlerGate g_handlers;
UpdateFlow* g_flow = nullptr;

// Runs `work` on a thread of its own, admitted before the thread starts: the flow stays until
// the work is done. False when the flow is closing.
template <typename Work>
bool RunAdmitted(Work work) {
    if (!g_handlers.Enter()) return false;
    std::thread([work = std::move(work)]() mutable {
        work();
        g_handlers.Leave();
    }).detach();
    return true;
}

// The version record moves in with the files it describes. A release brings its own, listed and
// held unchanged since the check, so it is written only when it says another version or is
// missing.
bool RecordVersion(const std::wstring& staging, const std::string& version) {
    const std::wstring record = common::VersionRecordPathIn(staging);
    if (platform::IsFile(record) && common::ReadVersionRecord(record) == version) return true;
    return common::WriteVersionRecord(version, record);
}

}  // namespace

UpdateFlow::UpdateFlow(const std::wstring& programFolder, UpdateView& view)
    : layout_(programFolder), view_(view), packagePath_(layout_.In(common::kPackageFile)) {
    g_flow = this;
    g_handlers.Open();
}

UpdateFlow::~UpdateFlow() {
    platform::StopDownload(taskHandle_);  // its last events find the gate closed
    g_flow = nullptr;
}

bool UpdateFlow::Close(DWORD waitMs) {
    stop_ = true;
    return g_handlers.Close(waitMs);
}

void UpdateFlow::Start() {
    std::string packageAddress;
    if (!TakeLock()) return;
    EndMainPrograms(layout_.folder);
    if (SettleEarlierUpdate() && CheckManifest(packageAddress)) StartDownload(packageAddress);
}

void UpdateFlow::Install() {
    RunAdmitted([this] { InstallChecked(); });
}

bool UpdateFlow::TakeLock() {
    // One update at a time: a second updater must not even end the program the first started.
    lock_ = std::make_unique<common::UpdateLock>(layout_.folder);
    if (lock_->Take()) return true;
    view_.End(WideFromAnsi("另一个Lumora影视更新正在进行，请等它完成。"));
    return false;
}

// What an earlier update left is settled before anything new is staged.
bool UpdateFlow::SettleEarlierUpdate() {
    auto swap = std::make_shared<common::UpdateSwap>(layout_.folder);
    switch (common::RecoverInterruptedUpdate(*swap)) {
    case common::Recovery::None:
    case common::Recovery::Finished:
    case common::Recovery::Undone: return true;
    case common::Recovery::UndoneElsewhere:
        // This process runs a file that was taken back: the program folder's updater goes on.
        platform::RunProgram(platform::QuotedPath(layout_.In(common::kUpdaterFile)));
        view_.End(L"");
        return false;
    case common::Recovery::Unconfirmed:
        RunAdmitted([this, swap] { AwaitInstalled(swap); });
        return false;
    case common::Recovery::UnderWay:
    case common::Recovery::Failed: break;
    }
    // Its backup is all that is left of the previous version: nothing new goes in, nothing goes.
    view_.Say(WideFromAnsi("上次更新尚未完成恢复(有文件正被占用)，本次不再更新。请关闭Lumora影视后重新运行升级程序。"));
    return false;
}

bool UpdateFlow::CheckManifest(std::string& packageAddress) {
    common::FetchManifest(LUMORA_PORTAL_URL, manifest_);
    // The package address is field 3: a manifest too short to name it, or naming it with control
    // characters, counts as none, and the flow stops unsaid.
    if (!common::PackageAddress(manifest_, packageAddress)) return false;
    // An older build, however well signed, may have holes the newer one closed; an equal one
    // is still installed, which repairs an installation. The package's own program is checked
    // again once unpacked: the manifest only saves a useless download here.
    if (common::IsNewerVersion(InstalledVersion(layout_.folder), common::Field(manifest_, 2))) {
        view_.Say(WideFromAnsi("服务器上的版本比已安装的版本旧，更新已停止。"));
        return false;
    }
    return true;
}

bool UpdateFlow::StartDownload(const std::string& packageAddress) {
    platform::DownloadTask task;
    task.kind = platform::kDownloadKind;
    task.url = packageAddress;
    task.connections = kDownloadConnections;
    task.largestFile = PIRVEX_MAX_PACKAGE_BYTES;
    task.keepFree = kFreeSpaceReserve;
    task.savePath = packagePath_;
    task.resumable = true;  // a run closed or killed half-way leaves what it fetched to the next
    task.onEvent = OnDownloadEvent;
    // A leftover that stays would be extracted in place of the new download (which the component
    // saves under another name) and recorded as the new version: better not to update at all.
    if (!platform::CanResumeDownload(task) && !platform::RemoveDownload(packagePath_)) return false;
    return platform::AddDownloadTask(taskHandle_, task);
}

void UpdateFlow::OnDownloadEvent(int code, intptr_t, intptr_t length, intptr_t, platform::DownloadHandle task) {
    HandlerVisit visit(g_handlers);
    if (!visit.admitted()) return;  // the program is ending and the flow may be gone
    UpdateFlow& flow = *g_flow;
    switch (code) {
    case platform::kDownloadBlockWritten: flow.ShowDownload(task); break;
    case platform::kDownloadEnded:
        // A failed download is never unpacked, whether or not its file could be deleted.
        if (flow.downloadFailure_ == 0)
            flow.OnDownloaded();
        else
            flow.view_.Say(WideFromAnsi(DownloadFailureMessage(flow.downloadFailure_)));
        break;
    case platform::kDownloadFailed:
        // The file and its record stay for the next run to go on with.
        flow.downloadFailure_ = length ? length : -1;
        break;
    default: break;
    }
}

void UpdateFlow::ShowDownload(platform::DownloadHandle task) {
    // The component makes the file at its full length first, so its size is the package's.
    DownloadReadout readout;
    readout.percent = DownloadPercent(platform::GetDoneLength(task), platform::FileSize(packagePath_));
    readout.speedFigure = platform::GetSpeedFigure(task);
    view_.ShowDownload(readout);
}

// On the component's thread, so a window keeps answering while the archive unpacks.
void UpdateFlow::OnDownloaded() {
    if (Extract() && Verify()) view_.Downloaded();
}

bool UpdateFlow::Extract() {
    // Whatever an earlier run left there was never checked with this package.
    if (!platform::MakeFolderAnew(layout_.staging)) {
        view_.Say(WideFromAnsi("无法清空update文件夹，更新已停止。"));
        return false;
    }
    platform::ExtractLimits limits;
    limits.largestOutput = PIRVEX_MAX_UNPACKED_BYTES;
    limits.keepFree = kFreeSpaceReserve;
    limits.laterPathGrowth = layout_.SwapPathGrowth();
    int result = platform::ExtractArchive(
        packagePath_, layout_.staging, [this](int percent) { view_.ShowExtraction(percent); }, nullptr,
        &stop_,  // a closed window stops the extraction, so the program can end
        limits);
    if (result == platform::kExtractSucceeded) return true;
    platform::RemoveTree(layout_.staging);
    if (result != platform::kExtractStopped)
        view_.Say(WideFromAnsi("更新包无法解压：它已损坏，或其中的文件路径过深、名称过长，或磁盘空间不足。更新已停止。"));
    return false;
}

bool UpdateFlow::Verify() {
    const std::string version = common::Field(manifest_, 2);
    CheckedPackage package;
    PackageCheck check = package.Check(layout_.staging, layout_.folder, version, PIRVEX_PUBLISHER);
    std::wstring refusal = RefusalMessage(check);
    if (refusal.empty() && (!RecordVersion(layout_.staging, version) || !package.HoldWritten(L"config.ini")))
        refusal = WideFromAnsi("版本号未能写入config.ini，更新已停止。");
    if (!refusal.empty()) {
        package.Release();
        platform::RemoveTree(layout_.staging);
        view_.Say(refusal);
        return false;
    }
    checked_ = std::make_unique<common::StagedUpdate>(package.TakeStaged(version, std::move(check.dropped)));
    return true;
}

void UpdateFlow::InstallChecked() {
    if (!checked_) return;  // asked twice
    platform::RemoveDownload(packagePath_);
    // The checked files stay held until each is in place: nobody writes them on their way in.
    InstallResult result = InstallAndStart(layout_.folder, std::move(*checked_), stop_);
    checked_.reset();
    // Undone whole, the journal gone: what is left staged goes too.
    if (result.outcome == InstallOutcome::SwapFailed || result.outcome == InstallOutcome::NewProgramFailed)
        platform::RemoveTree(layout_.staging);
    Report(result);
}

// An earlier updater installed a version and was ended before it saw the new program.
void UpdateFlow::AwaitInstalled(const std::shared_ptr<common::UpdateSwap>& swap) {
    Report(StartInstalled(layout_.folder, *swap, stop_));
}

void UpdateFlow::Report(const InstallResult& result) {
    if (result.outcome == InstallOutcome::Started) {
        view_.End(L"");
        return;
    }
    const std::wstring text = InstallMessage(result);
    if (text.empty()) return;  // stopped: the view is closing
    // The previous version runs again, or the new one is left to finish the update itself.
    if (result.outcome == InstallOutcome::NewProgramFailed || result.outcome == InstallOutcome::SlowStart)
        view_.End(text);
    else
        view_.Say(text);
}

}  // namespace pirvex
