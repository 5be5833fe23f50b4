#include "updater/updater_window.h"

#include <memory>
#include <string>

#include "platform/controls/label.h"
#include "platform/controls/message_box.h"
#include "platform/controls/progress_bar.h"
#include "platform/files.h"
#include "platform/text.h"
#include "updater/download_progress.h"
#include "updater/update_flow.h"
#include "updater/window_gate.h"

namespace pirvex {
namespace {

using platform::ControlKind;
using platform::Label;
using platform::ProgressBar;

// How long the program's end waits for a step at work: a stop reaches an extraction within a
// block and a swap within a file, so only a stuck disk or network keeps one longer.
constexpr DWORD kEndWaitMs = 5000;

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
std::unique_ptr<UpdateFlow> g_flow;
WindowGate g_gate;

// Before the window goes: nothing more is posted to it, and long work gives up.
void StopShowingTheUpdate() {
    g_gate.Cut();
    if (g_flow) g_flow->Stop();
}

void CloseUpdaterWindow() {
    StopShowingTheUpdate();  // Destroy does not ask OnUpdaterClosing
    if (g_updaterWindow) g_updaterWindow->Destroy();
}

bool OnUpdaterClosing() {
    StopShowingTheUpdate();
    return true;
}

const platform::FormDescription kUpdaterForm = {
    "Lumora影视正在更新，请稍等..", 50, 50, 380, 153,
    kControls, sizeof kControls / sizeof kControls[0],
    nullptr, 0,
    OnUpdaterCreated, nullptr, nullptr, OnUpdaterClosing,
    &g_updaterWindow, nullptr,
};

void ShowMessage(const std::wstring& text) { platform::ShowMessage(g_updaterWindow->hwnd(), text); }

// Every call comes on a thread of the flow's and is handed to the window's thread.
class WindowView : public UpdateView {
public:
    void ShowDownload(const DownloadReadout& readout) override {
        if (readouts_.Offer(readout)) g_gate.Post([this] { ShowLatestReadout(); });
    }
    void ShowExtraction(int percent) override {
        g_gate.Post([percent] {
            auto* bar = g_updaterWindow->Get<ProgressBar>(kExtractionBar);
            bar->SetVisible(true);
            bar->SetPosition(percent);
        });
    }
    void Downloaded() override {
        g_gate.Post([] {
            ShowMessage(platform::WideFromAnsi("更新包下载完成!"));
            g_flow->Install();
        });
    }
    void Say(const std::wstring& text) override {
        g_gate.Post([text] { ShowMessage(text); });
    }
    void End(const std::wstring& text) override {
        g_gate.Post([text] {
            if (!text.empty()) ShowMessage(text);
            CloseUpdaterWindow();
        });
    }

private:
    void ShowLatestReadout() {
        DownloadReadout readout = readouts_.Take();
        auto* bar = g_updaterWindow->Get<ProgressBar>(kDownloadBar);
        bar->SetVisible(true);
        g_updaterWindow->Get<Label>(kPercentLabel)->SetText(std::to_string(readout.percent));
        g_updaterWindow->Get<Label>(kSpeedLabel)->SetText(SpeedText(readout.speedFigure));
        bar->SetPosition(readout.percent);
    }

    // At most one readout waits for the window: the connections never pile work up behind it.
    ReadoutRelay readouts_;
};

WindowView g_view;

}  // namespace

platform::Form* LoadUpdaterWindow() { return platform::Form::Load(kUpdaterForm); }

void OnUpdaterCreated() {
    g_gate.Open(g_updaterWindow);
    g_flow = std::make_unique<UpdateFlow>(platform::ProgramFolder(), g_view);
    g_flow->Start();
}

bool EndUpdate() {
    if (g_flow && !g_flow->Close(kEndWaitMs)) return false;
    g_flow.reset();
    return true;
}

}  // namespace pirvex
