#include "skin/frame/item_actions.h"

#include "skin/frame/invoke_procedure.h"
#include "skin/paint/frame_metrics.h"
#include "skin/paint/redraw_item.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"

namespace skin {
namespace {

// Page windows sit one pixel below the banner and inside the 3-pixel side and bottom borders.
constexpr int kPageInset = 3;

UINT SystemCommandOf(CaptionKind kind) {
    switch (kind) {
        case CloseButton: return SC_CLOSE;
        case RestoreButton: return SC_RESTORE;
        case MaximizeButton: return SC_MAXIMIZE;
        case MinimizeButton: return SC_MINIMIZE;
        default: return 0;
    }
}

void ClickCaptionButton(HWND frame, CaptionKind kind) {
    // Posted, so that the command runs after the pointer message has been answered.
    if (const UINT command = SystemCommandOf(kind)) {
        PostMessageA(frame, WM_SYSCOMMAND, command, 0);
    } else if (kind == MainMenuButton) {
        RaiseWindowEvent(frame, Velkin_Event_MainMenuClick);
    } else if (kind == HelpButton) {
        RaiseWindowEvent(frame, Velkin_Event_HelpClick);
    }
}

void ClickToolbarItem(HWND frame, const SkinItem& clicked, int32_t position) {
    const HWND page = clicked.pageWindow;
    if (const uintptr_t callback = clicked.callback) {
        ReleaseCapture();
        InvokeProcedure(callback);
    }
    // The procedure may have pumped messages, even destroyed the frame: look the record up again.
    WindowRecord* record = LookupWindowRecord(frame);
    if (!page || !record) return;
    for (int32_t i = 1; i <= record->itemCount(); ++i) {
        SkinItem& item = *record->item(i);
        if (item.type != ToolbarItem) continue;
        if (i == position) {
            item.selected = 1;
            RedrawItem(frame, i);
            ShowItemPage(frame, i);
        } else if (item.selected) {
            item.selected = 0;
            RedrawItem(frame, i);
        }
    }
}

}  // namespace

void PerformItemClick(HWND frame, int32_t position) {
    WindowRecord* record = LookupWindowRecord(frame);
    const SkinItem* item = record ? record->item(position) : nullptr;
    if (!item) return;
    if (item->type == ToolbarItem)
        ClickToolbarItem(frame, *item, position);
    else if (item->type == CaptionButtonItem)
        ClickCaptionButton(frame, item->kind);
}

void RaiseWindowEvent(HWND frame, const char* property) {
    InvokeProcedure(static_cast<uintptr_t>(GetWindowValue(frame, property)));
}

void AdoptPageWindow(HWND frame, HWND page) {
    if (GetParent(page) == frame) return;
    SetParent(page, frame);
    ChangeWindowStyle(page, WS_POPUP, WS_CHILD);
    ChangeWindowStyle(page, WS_CAPTION);
}

void ShowItemPage(HWND frame, int32_t position) {
    WindowRecord* record = LookupWindowRecord(frame);
    const SkinItem* shown = record ? record->item(position) : nullptr;
    if (!shown) return;
    for (const SkinItem& item : record->items)
        if (item.type == ToolbarItem && &item != shown && item.pageWindow)
            ShowWindow(item.pageWindow, SW_HIDE);
    HWND page = shown->pageWindow;
    SetWindowValue(frame, Velkin_hWndChild, reinterpret_cast<intptr_t>(page));
    if (!IsWindow(page)) return;
    AdoptPageWindow(frame, page);
    LayoutPageWindow(frame);
    ShowWindow(page, SW_SHOW);
}

void LayoutPageWindow(HWND frame) {
    const auto page = reinterpret_cast<HWND>(GetWindowValue(frame, Velkin_hWndChild));
    if (!page || !IsWindow(page)) return;
    const FrameMetrics metrics = ReadFrameMetrics(frame);
    const int y = metrics.bannerHeight + 1;
    MoveWindow(page, kPageInset, y, metrics.width - 2 * kPageInset,
               metrics.height - y - metrics.statusHeight - kPageInset, TRUE);
}

}  // namespace skin
