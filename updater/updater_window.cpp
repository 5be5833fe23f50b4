#include "updater/updater_window.h"

#include <memory>
#include <utility>

#include "common/version_record.h"
#include "lumora_settings.h"
#include "platform/controls/label.h"
#include "platform/controls/message_box.h"
#include "platform/controls/progress_bar.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/zip/zip.h"
#include "updater/download_progress.h"
#include "updater/program_check.h"
#include "updater/updater_state.h"
#include "updater/window_gate.h"

namespace pirvex {
namespace {

using platform::ControlKind;
using platform::Label;
using platform::ProgressBar;

const char kMainProgramName[] = "Lumora影视.exe";
const char kPackageName[] = "Lumora影视升级程序.exe";
const char kUpdateFolderName[] = "update";
constexpr int kDownloadConnections = 5;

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

std::string UpdateFolder() { return platform::ProgramFolder() + "\\" + kUpdateFolderName; }
std::string NewProgramPath() { return UpdateFolder() + "\\" + kMainProgramName; }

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

void ReportRefusedSignature() {
    platform::ShowMessage(g_updaterWindow->hwnd(), "新版Lumora影视.exe未通过数字签名校验，更新已停止。");
}

void ReportOlderVersion() {
    platform::ShowMessage(g_updaterWindow->hwnd(), "服务器上的版本比已安装的版本旧，更新已停止。");
}

// Beside the updater, as always, and in the update folder, where the new program reads it.
bool RecordNewVersion(const std::string& version) {
    bool beside = common::WriteVersionRecord(version);
    bool inUpdateFolder = common::WriteVersionRecord(version, common::VersionRecordPathIn(UpdateFolder()));
    return beside && inUpdateFolder;
}

// `programs` keeps the checked files locked until the new main program has been started.
void FinishUpdate(std::shared_ptr<CheckedPrograms> programs) {
    UpdaterState& state = State();
    platform::ShowMessage(g_updaterWindow->hwnd(), "更新包下载完成!");
    if (platform::DeleteFileAt(state.packagePath)) {
        platform::ProcessPendingMessages();
        if (!RecordNewVersion(common::Field(state.manifest, 2)))
            platform::ShowMessage(g_updaterWindow->hwnd(), "版本号未能写入config.ini，下次启动时可能再次提示更新。");
    }
    platform::RunProgram(platform::QuotedPath(NewProgramPath()));
    programs.reset();
    CloseUpdaterWindow();
}

// Runs on the component's thread, so the window keeps answering while the archive unpacks.
void OnDownloadEnded() {
    std::vector<std::wstring> extracted;
    int result = platform::ExtractArchive(
        State().packagePath, UpdateFolder(),
        [](int percent) { g_gate.Post([percent] { OnExtractProgress(percent); }); }, &extracted,
        &g_gate.cut());  // a closed window stops the extraction, so the program can end
    if (result != platform::kExtractSucceeded) return;
    // Whatever the package holds is started only when its maker is the one we trust.
    auto programs = std::make_shared<CheckedPrograms>();
    if (!programs->Check(platform::WideFromAnsi(NewProgramPath()), extracted, PIRVEX_PUBLISHER)) {
        g_gate.Post(ReportRefusedSignature);
        return;
    }
    g_gate.Post([programs]() mutable { FinishUpdate(std::move(programs)); });
}

}  // namespace

platform::Form* LoadUpdaterWindow() { return platform::Form::Load(kUpdaterForm); }

void OnUpdaterCreated() {
    UpdaterState& state = State();
    // Only our own main program: one of that name in another folder is none of ours.
    platform::TerminateProcessesByImagePath(platform::ProgramFolder() + "\\" + kMainProgramName);
    common::FetchManifest(LUMORA_PORTAL_URL, state.manifest);
    // The package address is field 3: a manifest too short to name it, or naming it with control
    // characters, counts as none.
    std::string packageAddress;
    if (!common::PackageAddress(state.manifest, packageAddress)) return;
    // An older build, however well signed, may have holes the newer one closed; an equal one
    // is still installed, which repairs an installation.
    if (common::IsNewerVersion(common::ReadVersionRecord(), common::Field(state.manifest, 2))) {
        g_updaterWindow->Post(ReportOlderVersion);
        return;
    }
    state.packagePath = platform::ProgramFolder() + "\\" + kPackageName;
    // A leftover that stays would be extracted in place of the new download (which the component
    // saves under another name) and recorded as the new version: better not to update at all.
    if (platform::FileExists(state.packagePath) && !platform::DeleteFileAt(state.packagePath)) return;
    state.task.kind = platform::kDownloadKind;
    state.task.url = packageAddress;
    state.task.connections = kDownloadConnections;
    state.task.largestFile = PIRVEX_MAX_PACKAGE_BYTES;
    state.task.savePath = state.packagePath;
    state.task.onEvent = OnDownloadEvent;
    g_gate.Open(g_updaterWindow);
    platform::AddDownloadTask(state.taskHandle, state.task);
}

void OnDownloadEvent(int code, intptr_t, intptr_t, intptr_t, platform::DownloadHandle task) {
    GateVisit visit(g_gate);
    if (!visit.admitted()) return;  // the program is ending and its state may be gone
    switch (code) {
    case platform::kDownloadBlockWritten: OnBlockWritten(task); break;
    case platform::kDownloadEnded: OnDownloadEnded(); break;
    case platform::kDownloadFailed: platform::DeleteFileAt(State().packagePath); break;
    default: break;
    }
}

void OnExtractProgress(int percent) {
    auto* bar = g_updaterWindow->Get<ProgressBar>(kExtractionBar);
    bar->SetVisible(true);
    bar->SetPosition(percent);
}

void StopHandlingEvents() { g_gate.Close(); }

}  // namespace pirvex
