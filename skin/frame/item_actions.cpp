#include "skin/frame/item_actions.h"

#include <vector>

#include "skin/access/access_events.h"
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

// The item's procedure runs first; it may pump messages and change the record or destroy the
// frame, so the record is looked up again after it.
void ClickToolbarItem(HWND frame, const SkinItem& clicked, int32_t position) {
    const HWND page = clicked.pageWindow;
    if (const uintptr_t callback = clicked.callback) {
        ReleaseCapture();
        InvokeProcedure(callback);
    }
    WindowRecord* record = LookupWindowRecord(frame);
    if (!page || !record) return;
    MarkSelectedToolbarItems(*record, [position](int32_t i, const SkinItem&) { return i == position; });
    ShowItemPage(*record, position);
}

}  // namespace

bool TakesClick(const SkinItem& item) {
    return item.visible && !item.selected && (item.type == ToolbarItem || item.type == CaptionButtonItem);
}

void PerformItemClick(WindowRecord& record, int32_t position) {
    const SkinItem* item = record.item(position);
    if (!item) return;
    if (item->type == ToolbarItem)
        ClickToolbarItem(record.hwnd, *item, position);
    else if (item->type == CaptionButtonItem)
        ClickCaptionButton(record.hwnd, item->kind);
}

void RaiseWindowEvent(HWND frame, const char* property) {
    InvokeProcedure(static_cast<uintptr_t>(GetWindowValue(frame, property)));
}

void AdoptPageWindow(HWND frame, HWND page) {
    // GetParent would name a popup's owner, and an owned page would never become a child.
    if (GetAncestor(page, GA_PARENT) == frame) return;
    SetParent(page, frame);
    ChangeWindowStyle(page, WS_POPUP, WS_CHILD);
    ChangeWindowStyle(page, WS_CAPTION);
}

void MarkSelectedToolbarItems(WindowRecord& record,
                              const std::function<bool(int32_t position, const SkinItem& item)>& chosen) {
    bool firstSelected = true;
    for (int32_t i = 1; i <= record.itemCount(); ++i) {
        SkinItem& item = *record.item(i);
        const int32_t selected = chosen(i, item) ? 1 : 0;
        if (item.type != ToolbarItem || item.selected == selected) continue;
        item.selected = selected;
        RedrawItem(record, i);
        if (!selected) continue;
        // Readers hear of the new selection; items of one text selected together are added to it.
        RaiseItemEvent(record, firstSelected ? EVENT_OBJECT_SELECTION : EVENT_OBJECT_SELECTIONADD, i);
        firstSelected = false;
    }
}

void ShowItemPage(const WindowRecord& record, int32_t position) {
    const SkinItem* shown = record.item(position);
    if (!shown) return;
    // ShowWindow runs the pages' procedures at once, and they may add or remove items: the
    // handles are taken out of the list first, and the list is not read again.
    const HWND frame = record.hwnd, page = shown->pageWindow;
    std::vector<HWND> others;
    for (int32_t i = 1; i <= record.itemCount(); ++i) {
        const SkinItem& item = *record.item(i);
        if (item.type == ToolbarItem && i != position && item.pageWindow) others.push_back(item.pageWindow);
    }
    for (HWND other : others) ShowWindow(other, SW_HIDE);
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
    const int y = metrics.bannerHeight + metrics.scale(1);
    const int inset = metrics.scale(kPageInset);
    MoveWindow(page, inset, y, metrics.width - 2 * inset,
               metrics.height - y - metrics.statusHeight - inset, TRUE);
}

}  // namespace skin
