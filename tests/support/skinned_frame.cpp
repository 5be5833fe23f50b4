#include "tests/support/skinned_frame.h"

#include <memory>

#include "skin/frame_copies.h"
#include "skin/child_procs.h"
#include "skin/properties.h"
#include "skin/state.h"

using namespace skin;

namespace skintest {
namespace {

const char kFormClass[] = "LumoraTestForm";

void RegisterFormClass() {
    WNDCLASSA form{};
    form.style = CS_DBLCLKS;
    form.lpfnWndProc = DefWindowProcA;
    form.hInstance = GetModuleHandleA(nullptr);
    form.hCursor = LoadCursor(nullptr, IDC_ARROW);
    form.lpszClassName = kFormClass;
    RegisterClassA(&form);  // fails harmlessly when already registered
}

std::unique_ptr<WindowRecord> AttachRecord(HWND window, const FrameSetup& setup) {
    auto record = std::make_unique<WindowRecord>(window);
    const struct {
        CaptionKind kind;
        int width;
    } buttons[] = {{CloseButton, 40},   {MaximizeButton, 27}, {RestoreButton, 27},
                   {MinimizeButton, 27}, {MainMenuButton, 27}, {HelpButton, 27}};
    for (const auto& button : buttons)
        AddItem(*record, CaptionButtonItem, button.kind, 0, 1, button.width, 19, "");
    if (setup.statusHeight > 0)
        record->statusItem = AddItem(*record, StatusTextItem, NoCaption, 0, 1, 27, 19, "");
    // Items count from 1 in the order added, so 2 is the maximize button and 3 the restore button.
    // Both are always added and one is hidden, which keeps the positions of later items the same
    // in either state; reordering the table above would break these two lines.
    record->item(2)->visible = setup.maximized ? 0 : 1;
    record->item(3)->visible = setup.maximized ? 1 : 0;
    return record;
}

}  // namespace

HWND CreateSkinnedFrame(const FrameSetup& setup) {
    RegisterFormClass();
    // With WS_VISIBLE the window is shown during creation, before the subclassing below, so its
    // first messages go to DefWindowProcA.
    const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                        (setup.visible ? WS_VISIBLE : 0);
    HWND window = CreateWindowExA(0, kFormClass, setup.caption.c_str(), style, setup.x, setup.y,
                                  setup.width, setup.height, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return nullptr;
    // SetWindowLongPtrA returns the procedure it replaces, and that is the value stored for
    // passing messages on and for the restore at WM_DESTROY.
    SetWindowValue(window, Skorvane_WndProc,
                   SetWindowLongPtrA(window, GWLP_WNDPROC,
                                     reinterpret_cast<LONG_PTR>(StandInFrameProc)));
    SetWindowValue(window, Velkin_BannerHeight, setup.bannerHeight);
    SetWindowValue(window, Velkin_StatusHeight, setup.statusHeight);
    // The maximize box and the 150 x 100 minimum size are the same for every frame; FrameSetup has
    // no fields for them.
    SetWindowValue(window, Velkin_MaximizeBox, 1);
    SetWindowValue(window, Velkin_bSizeBox, setup.resizable ? 1 : 0);
    SetWindowValue(window, Velkin_MinWidth, 150);
    SetWindowValue(window, Velkin_MinHeight, 100);
    SetWindowValue(window, Velkin_Maximize, setup.maximized ? 1 : 0);
    AppendWindowRecord(AttachRecord(window, setup));
    return window;
}

LRESULT CALLBACK StandInFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            EraseFromCache(window, reinterpret_cast<HDC>(wParam));
            // Nonzero tells the system that the background is done.
            return 1;
        case WM_PAINT:
            PaintFromCache(window);
            return 0;
        case WM_DRAWITEM:
            return OnDrawItem(window, message, wParam, lParam);
        case WM_DESTROY:
            // The procedure goes back before the record does, so messages after WM_DESTROY, such
            // as WM_NCDESTROY, no longer come here. The break still passes WM_DESTROY itself on.
            SetWindowLongPtrA(window, GWLP_WNDPROC, GetWindowValue(window, Skorvane_WndProc));
            RemoveWindowRecord(window);
            break;
    }
    return CallPreviousProc(window, message, wParam, lParam);
}

int AddStandInToolbarItem(HWND frame, const std::string& text, HICON icon) {
    WindowRecord* record = LookupWindowRecord(frame);
    if (!record) return 0;
    const int position =
        AddItem(*record, ToolbarItem, NoCaption, record->nextToolbarX, 27, 60, 52, text, icon);
    // The 60 wide item and a gap of 2: items starting at x 10 would be followed by ones at 72 and
    // 134.
    record->nextToolbarX += 62;
    // Counted up before the comparison, so the first item alone is selected here.
    if (++record->toolbarCount == 1) record->item(position)->selected = 1;
    return position;
}

}  // namespace skintest
