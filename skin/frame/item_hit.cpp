#include "skin/frame/item_hit.h"

namespace skin {
namespace {

// The caption buttons' reach on a maximised frame: up to its top edge, and for the rightmost
// one up to its right edge.
RECT CaptionButtonReach(const WindowRecord& record, const SkinItem& button) {
    RECT reach = button.rect;
    RECT frame{};
    if (!IsZoomed(record.hwnd) || !GetWindowRect(record.hwnd, &frame)) return reach;
    reach.top = 0;
    bool rightmost = true;
    for (const SkinItem& other : record.items)
        if (other.type == CaptionButtonItem && other.visible && other.rect.left > button.rect.left) rightmost = false;
    if (rightmost) reach.right = frame.right - frame.left;
    return reach;
}

RECT HitRect(const WindowRecord& record, const SkinItem& item) {
    return item.type == CaptionButtonItem ? CaptionButtonReach(record, item) : item.rect;
}

}  // namespace

int32_t FindItem(const WindowRecord& record, POINT point) {
    for (int32_t i = 1; i <= record.itemCount(); ++i) {
        const SkinItem& item = *record.item(i);
        if (!item.visible) continue;
        const RECT hit = HitRect(record, item);
        if (!PtInRect(&hit, point)) continue;
        return item.type == StatusTextItem ? kNoItem : i;
    }
    return kNoItem;
}

bool OnCaptionButton(const WindowRecord& record, POINT point) {
    const SkinItem* item = record.item(FindItem(record, point));
    return item && item->type == CaptionButtonItem;
}

}  // namespace skin
