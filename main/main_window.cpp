#include "main/main_window.h"

#include <cmath>
#include <memory>

#include "common/update_lock.h"
#include "common/update_recovery.h"
#include "common/version_record.h"
#include "platform/files.h"
#include "lumora_settings.h"
#include "main/assets.h"
#include "main/channels.h"
#include "main/commands.h"
#include "main/portal.h"
#include "main/program_state.h"
#include "main/skinning.h"
#include "platform/controls/browser_box.h"
#include "platform/controls/message_box.h"
#include "platform/controls/picture_box.h"
#include "skin/frame/item_focus.h"
#include "skin/paint/composition_hold.h"

namespace lumora {
namespace {

using platform::ControlKind;

const char kBrowserBox[] = "超文本浏览框1";
const char kPictureBox[] = "图片框1";

const platform::ControlDescription kControls[] = {
    {ControlKind::PictureBox, kPictureBox, 3, 81, 190, 55, nullptr, kBannerGif, kBannerGif_size},
    {ControlKind::BrowserBox, kBrowserBox, 2, 80, 328, 240, nullptr},
};

platform::Form* g_mainWindow = nullptr;
// While the form is loaded: its size changes several times before it shows.
bool g_loading = false;

// The skinned frame's channel bar and buttons take their keys before the page does.
bool OnMainWindowKey(const MSG& msg) { return skin::TakeFrameKey(g_mainWindow->hwnd(), msg); }

const platform::FormDescription kMainWindowForm = {
    kProgramTitle, 50, 50, 760, 550,
    kControls, sizeof kControls / sizeof kControls[0],
    kFileMenu, kFileMenuCount,
    OnCreated, OnSizeChanged, OnTrayEvent, OnCloseQuery,
    &g_mainWindow, OnMainWindowKey,
};

}  // namespace

const char kProgramTitle[] = "Lumora影视V" LUMORA_VERSION "  Lumora高清工作室出品";

platform::Form* LoadMainWindow() {
    g_loading = true;
    platform::Form* form = platform::Form::Load(kMainWindowForm);
    g_loading = false;
    return form;
}

platform::Form* MainWindow() { return g_mainWindow; }

platform::BrowserBox* MainBrowserBox() { return g_mainWindow->Get<platform::BrowserBox>(kBrowserBox); }

platform::PictureBox* MainPictureBox() { return g_mainWindow->Get<platform::PictureBox>(kPictureBox); }

void StartManifestFetch() { State().manifestFetch = std::make_unique<common::ManifestFetch>(PortalAddress("")); }

static void AskToUpdate() {
    // The question is this program's first sign of life: an update waiting for it is finished.
    common::ConfirmMainProgramUp();
    // Still under way (the updater that started this program has yet to end), a Yes would start
    // a second update.
    if (common::UpdateUnderWay(platform::ProgramFolder())) return;
    if (platform::AskYesNo(g_mainWindow->hwnd(), "Lumora影视提示你！发现新版本,是否更新", "更新提示:"))
        StartUpdater();  // not waited for: the updater ends this program itself
}

void OnCreated() {
    ProgramState& state = State();
    if (!state.manifestFetch) StartManifestFetch();  // a window loaded without the program's start
    const std::unique_ptr<common::ManifestFetch> fetch = std::move(state.manifestFetch);
    // A manifest too short to name a version counts as no manifest at all.
    fetch->Into(state.manifest);
    if (!common::HasField(state.manifest, 2)) return;
    state.localVersion = common::ReadVersionRecord();
    if (common::IsNewerVersion(common::Field(state.manifest, 2), state.localVersion)) AskToUpdate();
    MainBrowserBox()->SetAddress(PortalAddress(kHomePagePath));
    {
        // The window is not on the screen yet: its frame is drawn once, with the whole bar and
        // the start channel, rather than again at every step of the set-up.
        const skin::CompositionHold drawnOnceBuilt(g_mainWindow->hwnd());
        SkinMainWindow(g_mainWindow->hwnd());
        g_mainWindow->menu().SetTopItemVisible(kFileMenuTopIndex, false);
        SelectStartChannel();
    }
}

RECT BrowserBoxPlace(int width, int height, platform::DpiScale scale) {
    // Computed in floating point and truncated toward zero; a client area too small gives 0.
    auto extent = [](double value) { return value > 0 ? static_cast<LONG>(std::trunc(value)) : 0L; };
    // The box leaves 3 pixels free on either side: those are the skinned frame's left and right
    // sizing edges, which a child under the pointer would take from it. Below the banner, above
    // the status strip.
    const int side = scale(3), top = scale(81), below = scale(29);
    return RECT{side, top, side + extent(width - 2.0 * side), top + extent(height - top - below + 0.0)};
}

void OnSizeChanged() {
    SIZE client = g_mainWindow->ClientSize();
    RECT place = BrowserBoxPlace(client.cx, client.cy, g_mainWindow->scale());
    MainBrowserBox()->Move(place.left, place.top, place.right - place.left, place.bottom - place.top);
    // Each setting costs the shell a round trip: the one made at the first size change serves
    // the whole start, later changes set it again.
    if (!(g_loading && g_mainWindow->trayIcon().IsShown())) InstallTrayIcon();
}

void InstallTrayIcon() {
    g_mainWindow->trayIcon().Set(kTrayIconIco, kTrayIconIco_size, "Lumora影视");
}

void OnTrayEvent(int kind) {
    if (kind != platform::TrayIcon::kLeftDoubleClick) return;
    g_mainWindow->ShowInFront();
    InstallTrayIcon();
}

}  // namespace lumora
