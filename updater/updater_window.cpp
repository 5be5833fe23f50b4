#include "updater/updater_window.h"

#include <memory>
#include <thread>
#include <utility>

#include "common/update_layout.h"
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

const wchar_t kPackageName[] = L"Lumora影视升级程序.exe";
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

// On a thread of its own: the swap, then up to a minute for the new program's window.
void Install(std::shared_ptr<CheckedPackage> package, std::string version) {
    GateVisit visit(g_gate);
    if (!visit.admitted()) return;
    package->Release();  // the files can move now, and nothing but this swap moves them
    InstallResult result = InstallAndStart(Layout().folder, version, g_gate.cut());
    if (result.outcome == InstallOutcome::Started) {
        g_gate.Post(CloseUpdaterWindow);
        return;
    }
    std::string text = InstallMessage(result);
    if (text.empty()) return;
    bool close = result.outcome == InstallOutcome::NewProgramFailed;  // the previous one runs again
    g_gate.Post([text, close] {
        platform::ShowMessage(g_updaterWindow->hwnd(), text.c_str());
        if (close) CloseUpdaterWindow();
    });
}

// `package` keeps the checked programs locked until the swap moves them.
void FinishUpdate(std::shared_ptr<CheckedPackage> package) {
    UpdaterState& state = State();
    platform::ShowMessage(g_updaterWindow->hwnd(), "更新包下载完成!");
    platform::RemoveDownload(state.packagePath);
    std::thread(Install, std::move(package), common::Field(state.manifest, 2)).detach();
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
    int result = platform::ExtractArchive(
        State().packagePath, layout.staging,
        [](int percent) { g_gate.Post([percent] { OnExtractProgress(percent); }); }, nullptr,
        &g_gate.cut(),  // a closed window stops the extraction, so the program can end
        limits);
    if (result != platform::kExtractSucceeded) {
        platform::RemoveTree(layout.staging);
        return;
    }
    const std::string version = common::Field(State().manifest, 2);
    auto package = std::make_shared<CheckedPackage>();
    PackageCheck check = package->Check(layout.staging, layout.folder, version, PIRVEX_PUBLISHER);
    std::string refusal = RefusalMessage(check);
    // The version record moves in with the files it describes.
    if (refusal.empty() && !common::WriteVersionRecord(version, common::VersionRecordPathIn(layout.staging)))
        refusal = "版本号未能写入config.ini，更新已停止。";
    if (!refusal.empty()) {
        package->Release();
        platform::RemoveTree(layout.staging);
        Tell(refusal);
        return;
    }
    g_gate.Post([package]() mutable { FinishUpdate(std::move(package)); });
}

}  // namespace

platform::Form* LoadUpdaterWindow() { return platform::Form::Load(kUpdaterForm); }

void OnUpdaterCreated() {
    UpdaterState& state = State();
    // Only our own main programs: one of that name in another folder is none of ours.
    const common::UpdateLayout layout = Layout();
    for (const std::wstring& folder : {layout.folder, layout.staging})
        platform::TerminateProcessesByImagePath(folder + L"\\" + common::kMainProgramFile);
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

void OnDownloadEvent(int code, intptr_t, intptr_t, intptr_t, platform::DownloadHandle task) {
    GateVisit visit(g_gate);
    if (!visit.admitted()) return;  // the program is ending and its state may be gone
    switch (code) {
    case platform::kDownloadBlockWritten: OnBlockWritten(task); break;
    case platform::kDownloadEnded:
        // A failed download is never unpacked, whether or not its file could be deleted.
        if (!State().downloadFailed) OnDownloadEnded();
        break;
    case platform::kDownloadFailed:
        State().downloadFailed = true;  // the file and its record stay for the next run to go on with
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
