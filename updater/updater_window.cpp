#include "updater/updater_window.h"

#include <memory>
#include <thread>
#include <utility>

#include "common/update_layout.h"
#include "common/update_lock.h"
#include "common/update_recovery.h"
#include "common/version_record.h"
#include "lumora_settings.h"
#include "platform/controls/label.h"
#include "platform/controls/message_box.h"
#include "platform/controls/progress_bar.h"
#include "platform/files.h"
#include "platform/folder_tree.h"
#include "platform/process.h"
#include "platform/zip/zip.h"
#include "updater/download_progress.h"
#include "updater/installation.h"
#include "updater/package_check.h"
#include "updater/updater_state.h"
#include "updater/window_gate.h"

namespace pirvex {
namespace {

using platform::ControlKind;
using platform::Label;
using platform::ProgressBar;

const auto& kPackageName = common::kPackageFile;
constexpr int kDownloadConnections = 5;
// How long the program's end waits for a handler at work: a stop reaches an extraction within a
// block and a swap within a file, so only a stuck disk or network keeps one longer.
constexpr DWORD kEndWaitMs = 5000;
// What an update always leaves free on the volume: the swap still copies the replaced files into
// the backup, and the user's system goes on writing.
constexpr uint64_t kFreeSpaceReserve = 256ull << 20;

const char kSpeedLabel[] = "标签3";
const char kPercentLabel[] = "标签1";
const char kDownloadBar[] = "多功能条_下载";
const char kExtractionBar[] = "多功能条_解压";

const platform::ControlDescription kControls[] = {
    {ControlKind::Label, kSpeedLabel, 24, 8, 120, 16, "下载速度"},
    {ControlKind::Label, kPercentLabel, 276, 8, 32, 16, ""},
    {ControlKind::Label, "标签2", 312, 8, 24, 16, "%"},
    {ControlKind::ProgressBar, kDownloadBar, 24, 24, 336, 24, nullptr},
    {ControlKind::Label, "标签4", 24, 64, 64, 16, "解压进度"},
    {ControlKind::ProgressBar, kExtractionBar, 24, 80, 336, 16, nullptr},
};

platform::Form* g_updaterWindow = nullptr;
WindowGate g_gate;

bool OnUpdaterClosing() {
    g_gate.Cut();
    return true;
}

const platform::FormDescription kUpdaterForm = {
    "Lumora影视正在更新，请稍等..", 50, 50, 380, 153,
    kControls, sizeof kControls / sizeof kControls[0],
    nullptr, 0,
    OnUpdaterCreated, nullptr, nullptr, OnUpdaterClosing,
    &g_updaterWindow,
};

common::UpdateLayout Layout() { return common::UpdateLayout(platform::ProgramFolder()); }

void CloseUpdaterWindow() {
    g_gate.Cut();
    if (g_updaterWindow) g_updaterWindow->Destroy();
}

ReadoutRelay g_readouts;

void ShowDownloadReadout() {
    DownloadReadout readout = g_readouts.Take();
    auto* bar = g_updaterWindow->Get<ProgressBar>(kDownloadBar);
    bar->SetVisible(true);
    g_updaterWindow->Get<Label>(kPercentLabel)->SetText(std::to_string(readout.percent));
    g_updaterWindow->Get<Label>(kSpeedLabel)->SetText(SpeedText(readout.speedFigure));
    bar->SetPosition(readout.percent);
}

void OnBlockWritten(platform::DownloadHandle task) {
    UpdaterState& state = State();
    // The component makes the file at its full length first, so its size is the package's.
    state.packageSize = platform::FileSize(state.packagePath);
    DownloadReadout readout;
    readout.percent = DownloadPercent(platform::GetDoneLength(task), state.packageSize);
    readout.speedFigure = platform::GetSpeedFigure(task);
    if (g_readouts.Offer(readout)) g_gate.Post(ShowDownloadReadout);
}

void Tell(const std::string& text) {
    g_gate.Post([text] { platform::ShowMessage(g_updaterWindow->hwnd(), text.c_str()); });
}

void ReportOlderVersion() {
    platform::ShowMessage(g_updaterWindow->hwnd(), "服务器上的版本比已安装的版本旧，更新已停止。");
}

void Report(const InstallResult& result) {
    if (result.outcome == InstallOutcome::Started) {
        g_gate.Post(CloseUpdaterWindow);
        return;
    }
    std::string text = InstallMessage(result);
    if (text.empty()) return;
    // The previous version runs again, or the new one is left to finish the update itself.
    bool close = result.outcome == InstallOutcome::NewProgramFailed || result.outcome == InstallOutcome::SlowStart;
    g_gate.Post([text, close] {
        platform::ShowMessage(g_updaterWindow->hwnd(), text.c_str());
        if (close) CloseUpdaterWindow();
    });
}

// On a thread of its own: the swap, then the wait for the new program.
void Install(common::StagedUpdate update) {
    GateVisit visit(g_gate);
    if (!visit.admitted()) return;
    // The checked files stay held until each is in place: nobody writes them on their way in.
    InstallResult result = InstallAndStart(Layout().folder, std::move(update), g_gate.cut());
    // Undone whole, the journal gone: what is left staged goes too.
    if (result.outcome == InstallOutcome::SwapFailed || result.outcome == InstallOutcome::NewProgramFailed)
        platform::RemoveTree(Layout().staging);
    Report(result);
}

// An earlier updater installed a version and was ended before it saw the new program.
void AwaitInstalled(std::shared_ptr<common::UpdateSwap> swap) {
    GateVisit visit(g_gate);
    if (!visit.admitted()) return;
    Report(StartInstalled(Layout().folder, *swap, g_gate.cut()));
}

// `update` holds the checked files until the swap moves them.
void FinishUpdate(std::shared_ptr<common::StagedUpdate> update) {
    UpdaterState& state = State();
    platform::ShowMessage(g_updaterWindow->hwnd(), "更新包下载完成!");
    platform::RemoveDownload(state.packagePath);
    std::thread(Install, std::move(*update)).detach();
}

// The version record moves in with the files it describes. A release brings its own, listed and
// held unchanged since the check, so it is written only when it says another version or is
// missing.
bool RecordVersion(const std::wstring& staging, const std::string& version) {
    const std::wstring record = common::VersionRecordPathIn(staging);
    if (platform::IsFile(record) && common::ReadVersionRecord(record) == version) return true;
    return common::WriteVersionRecord(version, record);
}

// Runs on the component's thread, so the window keeps answering while the archive unpacks.
void OnDownloadEnded() {
    const common::UpdateLayout layout = Layout();
    // Whatever an earlier run left there was never checked with this package.
    if (!platform::MakeFolderAnew(layout.staging)) {
        Tell("无法清空update文件夹，更新已停止。");
        return;
    }
    platform::ExtractLimits limits;
    limits.largestOutput = PIRVEX_MAX_UNPACKED_BYTES;
    limits.keepFree = kFreeSpaceReserve;
    limits.laterPathGrowth = layout.SwapPathGrowth();
    int result = platform::ExtractArchive(
        State().packagePath, layout.staging,
        [](int percent) { g_gate.Post([percent] { OnExtractProgress(percent); }); }, nullptr,
        &g_gate.cut(),  // a closed window stops the extraction, so the program can end
        limits);
    if (result != platform::kExtractSucceeded) {
        platform::RemoveTree(layout.staging);
        if (result != platform::kExtractStopped)
            Tell("更新包无法解压：它已损坏，或其中的文件路径过深、名称过长，或磁盘空间不足。更新已停止。");
        return;
    }
    const std::string version = common::Field(State().manifest, 2);
    auto package = std::make_shared<CheckedPackage>();
    PackageCheck check = package->Check(layout.staging, layout.folder, version, PIRVEX_PUBLISHER);
    std::string refusal = RefusalMessage(check);
    if (refusal.empty() && (!RecordVersion(layout.staging, version) || !package->HoldWritten(L"config.ini")))
        refusal = "版本号未能写入config.ini，更新已停止。";
    if (!refusal.empty()) {
        package->Release();
        platform::RemoveTree(layout.staging);
        Tell(refusal);
        return;
    }
    auto update = std::make_shared<common::StagedUpdate>(package->TakeStaged(version, std::move(check.dropped)));
    g_gate.Post([update] { FinishUpdate(update); });
}

// What an earlier update left is settled before anything new is staged. False when this run
// goes no further.
bool SettleEarlierUpdate(const common::UpdateLayout& layout) {
    auto swap = std::make_shared<common::UpdateSwap>(layout.folder);
    switch (common::RecoverInterruptedUpdate(*swap)) {
    case common::Recovery::None:
    case common::Recovery::Finished:
    case common::Recovery::Undone: return true;
    case common::Recovery::UndoneElsewhere:
        // This process runs a file that was taken back: the program folder's updater goes on.
        platform::RunProgram(platform::QuotedPath(layout.In(common::kUpdaterFile)));
        g_updaterWindow->Post(CloseUpdaterWindow);
        return false;
    case common::Recovery::Unconfirmed:
        g_gate.Open(g_updaterWindow);
        std::thread(AwaitInstalled, std::move(swap)).detach();
        return false;
    case common::Recovery::UnderWay:
    case common::Recovery::Failed: break;
    }
    // Its backup is all that is left of the previous version: nothing new goes in, nothing goes.
    g_updaterWindow->Post([] {
        platform::ShowMessage(g_updaterWindow->hwnd(),
                              "上次更新尚未完成恢复(有文件正被占用)，本次不再更新。请关闭Lumora影视后重新运行升级程序。");
    });
    return false;
}

}  // namespace

platform::Form* LoadUpdaterWindow() { return platform::Form::Load(kUpdaterForm); }

void OnUpdaterCreated() {
    UpdaterState& state = State();
    const common::UpdateLayout layout = Layout();
    // One update at a time: a second updater must not even end the program the first started.
    state.lock = std::make_unique<common::UpdateLock>(layout.folder);
    if (!state.lock->Take()) {
        g_updaterWindow->Post([] {
            platform::ShowMessage(g_updaterWindow->hwnd(), "另一个Lumora影视更新正在进行，请等它完成。");
            CloseUpdaterWindow();
        });
        return;
    }
    // Only our own main programs: one of that name in another folder is none of ours.
    for (const std::wstring& folder : {layout.folder, layout.staging})
        platform::TerminateProcessesByImagePath(folder + L"\\" + common::kMainProgramFile);
    if (!SettleEarlierUpdate(layout)) return;
    common::FetchManifest(LUMORA_PORTAL_URL, state.manifest);
    // The package address is field 3: a manifest too short to name it, or naming it with control
    // characters, counts as none.
    std::string packageAddress;
    if (!common::PackageAddress(state.manifest, packageAddress)) return;
    // An older build, however well signed, may have holes the newer one closed; an equal one
    // is still installed, which repairs an installation. The package's own program is checked
    // again once unpacked: the manifest only saves a useless download here.
    if (common::IsNewerVersion(InstalledVersion(layout.folder), common::Field(state.manifest, 2))) {
        g_updaterWindow->Post(ReportOlderVersion);
        return;
    }
    state.packagePath = layout.In(kPackageName);
    state.task.kind = platform::kDownloadKind;
    state.task.url = packageAddress;
    state.task.connections = kDownloadConnections;
    state.task.largestFile = PIRVEX_MAX_PACKAGE_BYTES;
    state.task.keepFree = kFreeSpaceReserve;
    state.task.savePath = state.packagePath;
    state.task.resumable = true;  // a run closed or killed half-way leaves what it fetched to the next
    state.task.onEvent = OnDownloadEvent;
    // A leftover that stays would be extracted in place of the new download (which the component
    // saves under another name) and recorded as the new version: better not to update at all.
    if (!platform::CanResumeDownload(state.task) && !platform::RemoveDownload(state.packagePath)) return;
    g_gate.Open(g_updaterWindow);
    platform::AddDownloadTask(state.taskHandle, state.task);
}

void OnDownloadEvent(int code, intptr_t, intptr_t length, intptr_t, platform::DownloadHandle task) {
    GateVisit visit(g_gate);
    if (!visit.admitted()) return;  // the program is ending and its state may be gone
    switch (code) {
    case platform::kDownloadBlockWritten: OnBlockWritten(task); break;
    case platform::kDownloadEnded:
        // A failed download is never unpacked, whether or not its file could be deleted.
        if (State().downloadFailure == 0)
            OnDownloadEnded();
        else
            Tell(DownloadFailureMessage(State().downloadFailure));
        break;
    case platform::kDownloadFailed:
        // The file and its record stay for the next run to go on with.
        State().downloadFailure = length ? length : -1;
        break;
    default: break;
    }
}

void OnExtractProgress(int percent) {
    auto* bar = g_updaterWindow->Get<ProgressBar>(kExtractionBar);
    bar->SetVisible(true);
    bar->SetPosition(percent);
}

bool StopHandlingEvents() { return g_gate.Close(kEndWaitMs); }

}  // namespace pirvex
