#include "skin/frame/attach.h"

#include <algorithm>
#include <memory>

#include "skin/children/children.h"
#include "skin/frame/frame_proc.h"
#include "skin/frame/window_commands.h"
#include "skin/paint/frame_layout.h"
#include "skin/paint/frame_surfaces.h"
#include "skin/paint/paint_frame.h"
#include "skin/state/frame_scale.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"

namespace skin {
namespace {

constexpr int kDefaultBannerHeight = 80, kLeastBannerHeight = 26;
constexpr int kDefaultStatusHeight = 26;


struct Switches {
    bool minimize, maximize;
};

bool SystemMenuAllowsMaximize(HWND window) {
    // A missing command reads as all bits set, which counts as disabled too.
    const UINT state = GetMenuState(GetSystemMenu(window, FALSE), SC_MAXIMIZE, MF_BYCOMMAND);
    return !(state & (MF_GRAYED | MF_DISABLED));
}

Switches ResolveSwitches(HWND window, const AttachSettings& settings) {
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const bool minimize = settings.minimizeButton.value_or((style & WS_MINIMIZEBOX) != 0);
    const bool maximize = settings.maximizeButton.has_value()
                              ? *settings.maximizeButton
                              : (style & WS_MAXIMIZEBOX) && SystemMenuAllowsMaximize(window);
    return Switches{minimize, maximize};
}

// True when the stored value changed.
bool StoreHeight(HWND window, const char* property, int height) {
    if (GetWindowValue(window, property) == height) return false;
    SetWindowValue(window, property, height);
    return true;
}

void AddCaptionButton(WindowRecord& record, CaptionKind kind) {
    // Design sizes at (0, 1): the painter puts them in their places at the frame's scale.
    AddItem(record, CaptionButtonItem, kind, 0, kCaptionButtonY,
            kind == CloseButton ? kCloseButtonWidth : kCaptionButtonWidth, kCaptionButtonHeight, "");
}

void FirstAttach(HWND window, const AttachSettings& settings, Switches switches,
                 int statusHeight) {
    SetFrameScale(window, platform::WindowScale(window));
    ChangeWindowStyle(window, WS_CAPTION, WS_SYSMENU);
    ChangeWindowStyle(window, 0, WS_MINIMIZEBOX);  // whatever the minimise setting
    auto record = std::make_unique<WindowRecord>(window);
    AddCaptionButton(*record, CloseButton);
    if (switches.maximize) {
        ChangeWindowStyle(window, 0, WS_MAXIMIZEBOX);
        SetWindowValue(window, Velkin_MaximizeBox, 1);
        AddCaptionButton(*record, MaximizeButton);
        AddCaptionButton(*record, RestoreButton);
    }
    if (switches.minimize) AddCaptionButton(*record, MinimizeButton);
    if (settings.mainMenuButton) AddCaptionButton(*record, MainMenuButton);
    if (settings.helpButton) AddCaptionButton(*record, HelpButton);
    if (statusHeight > 0)
        record->statusItem =
            AddItem(*record, StatusTextItem, NoCaption, 0, kCaptionButtonY, kCaptionButtonWidth,
                    kCaptionButtonHeight, "");
    // Resizing is the frame procedure's own hit-testing; the system border goes either way.
    SetWindowValue(window, Velkin_bSizeBox, settings.resizable ? 1 : 0);
    ChangeWindowStyle(window, WS_THICKFRAME);
    SetWindowValue(window, Velkin_MinWidth, settings.minWidth.value_or(kDefaultMinWidth));
    SetWindowValue(window, Velkin_MinHeight, settings.minHeight.value_or(kDefaultMinHeight));
    SyncMaximizeButtons(*record);
    AppendWindowRecord(std::move(record));
}

// Without this the system keeps the caption and border it measured at creation until something
// else resizes the window, and the frame would be painted inside them. After the first
// composition, so that the resize it causes finds the frame current.
void DropSystemFrame(HWND window) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool HasRecord(HWND window) {
    const EngineState* engine = Engine();
    return engine && std::any_of(engine->windowList.begin(), engine->windowList.end(),
                                 [window](const auto& record) { return record->hwnd == window; });
}

}  // namespace

bool AttachWindow(HWND window, const AttachSettings& settings) {
    EngineState* engine = Engine();
    if (!engine || !IsWindow(window)) return false;
    // A window whose children were skinned while it was their parent keeps its procedure.
    SubclassOnce(window, FrameWindowProc);
    const int bannerHeight =
        std::max(settings.bannerHeight.value_or(kDefaultBannerHeight), kLeastBannerHeight);
    const int statusHeight = settings.statusHeight.value_or(kDefaultStatusHeight);
    bool heightChanged = StoreHeight(window, Velkin_BannerHeight, bannerHeight);
    heightChanged |= StoreHeight(window, Velkin_StatusHeight, statusHeight);
    const Switches switches = ResolveSwitches(window, settings);
    const bool first = !HasRecord(window);
    if (first) FirstAttach(window, settings, switches, statusHeight);
    if (engine->ChildSkinningEnabled) SkinChildren(window);
    PaintFrame(window, heightChanged ? 1 : 0);
    InvalidateRect(window, nullptr, TRUE);
    if (first) DropSystemFrame(window);
    return true;
}

LRESULT DetachWindow(HWND frame, WPARAM wParam, LPARAM lParam) {
    SetWindowLongPtrW(frame, GWLP_WNDPROC, GetWindowValue(frame, Skorvane_WndProc));
    RemoveWindowRecord(frame);
    ReleaseFrameSurfaces(frame);
    return CallPreviousProc(frame, WM_DESTROY, wParam, lParam);
}

}  // namespace skin
