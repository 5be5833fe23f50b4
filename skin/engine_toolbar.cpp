// The skin object's operations on a frame's items: the toolbar, the status text and the content
// window readers are given.
#include "skin/engine.h"

#include <algorithm>
#include <vector>

#include "skin/access/access_events.h"
#include "skin/children/children.h"
#include "skin/frame/item_actions.h"
#include "skin/paint/frame_layout.h"
#include "skin/paint/layout_toolbar.h"
#include "skin/paint/paint_frame.h"
#include "skin/paint/redraw_item.h"
#include "skin/state/frame_scale.h"
#include "skin/state/item_icon.h"
#include "skin/state/properties.h"
#include "skin/state/state.h"

namespace skin {
namespace {

constexpr int kToolbarBannerHeight = 80;

void RaiseBannerForToolbar(HWND frame) {
    if (GetWindowValue(frame, Velkin_BannerHeight) >= kToolbarBannerHeight) return;
    SetWindowValue(frame, Velkin_BannerHeight, kToolbarBannerHeight);
    PaintFrame(frame, 1);
    if (!GetWindowValue(frame, Velkin_bMinimize)) InvalidateRect(frame, nullptr, FALSE);
    LayoutPageWindow(frame);
}

}  // namespace

void SkinEngine::SetStatusText(HWND window, const std::string& text) {
    WindowRecord* record = LookupWindowRecord(window);
    SkinItem* status = record ? record->item(record->statusItem) : nullptr;
    if (!status) return;
    const bool changed = status->text != text;
    status->text = text;
    RedrawItem(*record, record->statusItem);
    if (changed) RaiseItemEvent(*record, EVENT_OBJECT_NAMECHANGE, record->statusItem);
}

int SkinEngine::AddToolbarItem(HWND window, const std::string& text, ByteSpan iconBytes,
                               HWND pageWindow, Procedure callback) {
    WindowRecord* record = LookupWindowRecord(window);
    if (!record) return 0;
    RaiseBannerForToolbar(window);
    const platform::DpiScale scale = FrameScale(window);
    const RECT place = ToolbarItemPlace(record->nextToolbarX, scale);
    const int32_t position =
        skin::AddItem(*record, ToolbarItem, NoCaption, place.left, place.top,
                      place.right - place.left, place.bottom - place.top, text);
    record->nextToolbarX += kToolbarStep;
    record->toolbarCount += 1;
    SkinItem& item = *record->item(position);
    SetItemIcon(item, iconBytes, scale);
    item.pageWindow = pageWindow;
    item.callback = reinterpret_cast<uintptr_t>(callback);
    if (record->toolbarCount == 1) item.selected = 1;  // its page is not shown by this
    RedrawItem(*record, position);
    if (IsWindow(pageWindow)) {
        AdoptPageWindow(window, pageWindow);
        ShowWindow(pageWindow, SW_HIDE);
        SkinChildren(pageWindow);  // whatever ChildSkinningEnabled says
    }
    return 1;
}

bool SkinEngine::SelectToolbarItem(HWND window, const std::string& text) {
    WindowRecord* record = LookupWindowRecord(window);
    if (!record) return false;
    std::vector<int32_t> chosen;
    for (int32_t i = 1; i <= record->itemCount(); ++i) {
        const SkinItem& item = *record->item(i);
        if (item.type == ToolbarItem && item.text == text) chosen.push_back(i);
    }
    if (chosen.empty()) return false;
    MarkSelectedToolbarItems(*record, [&text](int32_t, const SkinItem& item) { return item.text == text; });
    // Every item of that text shows its page in turn, so the last page stays. The pages'
    // procedures run in between, so the record is looked up for each.
    for (int32_t position : chosen) {
        const WindowRecord* current = LookupWindowRecord(window);
        if (!current) break;
        ShowItemPage(*current, position);
    }
    return true;
}

bool SkinEngine::RemoveToolbarItem(HWND window, const std::string& text) {
    WindowRecord* record = LookupWindowRecord(window);
    if (!record) return false;
    auto& items = record->items;
    const auto found = std::find_if(items.begin(), items.end(), [&text](const SkinItem& item) {
        return item.type == ToolbarItem && item.text == text;
    });
    if (found == items.end()) return false;
    // The other items' positions and index fields, and the counters, stay as they are; the
    // removed item's page window is not touched.
    items.erase(found);
    LayoutToolbar(window);
    return true;
}

bool SkinEngine::SetContentWindow(HWND window, HWND content) {
    WindowRecord* record = LookupWindowRecord(window);
    if (!record) return false;
    record->contentWindow = content;
    return true;
}

}  // namespace skin
