/*
 * Tests a point against item rectangles kept relative to the window's top-left corner. FindItem
 * measures the frame once through ReachOf, then takes the first visible item whose HitRect holds
 * the point. OnCaptionButton builds on that search, while CaptionButtonOnScreen gives the button's
 * rectangle as stored, without the maximised widening.
 */
#include "skin/frame/item_hit.h"

#include <climits>

#include "skin/state/state.h"

namespace skin {
namespace {

// How far the caption buttons reach, worked out once per point: on a maximised frame up to its
// top edge, and the rightmost one up to its right edge; otherwise as far as they are drawn.
struct ButtonReach {
    bool maximised = false;
    LONG frameWidth = 0;
    LONG rightmostLeft = LONG_MIN;
};

ButtonReach ReachOf(const WindowRecord& record) {
    ButtonReach reach;
    RECT frame{};
    // A frame that is not maximised, or whose rectangle cannot be read, keeps the defaults, so
    // HitRect changes nothing.
    if (!IsZoomed(record.hwnd) || !GetWindowRect(record.hwnd, &frame)) return reach;
    reach.maximised = true;
    reach.frameWidth = frame.right - frame.left;
    for (const SkinItem& item : record.items)
        if (item.type == CaptionButtonItem && item.visible && item.rect.left > reach.rightmostLeft)
            reach.rightmostLeft = item.rect.left;
    return reach;
}

RECT HitRect(const SkinItem& item, const ButtonReach& reach) {
    RECT hit = item.rect;
    if (item.type != CaptionButtonItem || !reach.maximised) return hit;
    hit.top = 0;
    // PtInRect leaves out the right edge: with buttons at left 1840 and 1880 in a frame 1920 wide,
    // the second takes x up to 1919.
    if (item.rect.left == reach.rightmostLeft) hit.right = reach.frameWidth;
    return hit;
}

}  // namespace

int32_t FindItem(const WindowRecord& record, POINT point) {
    const ButtonReach reach = ReachOf(record);
    for (int32_t i = 1; i <= record.itemCount(); ++i) {
        const SkinItem& item = *record.item(i);
        if (!item.visible) continue;
        const RECT hit = HitRect(item, reach);
        if (!PtInRect(&hit, point)) continue;
        // The status text ends the search too, so a later item overlapping it is not found there.
        return item.type == StatusTextItem ? kNoItem : i;
    }
    return kNoItem;
}

bool OnCaptionButton(const WindowRecord& record, POINT point) {
    const SkinItem* item = record.item(FindItem(record, point));
    return item && item->type == CaptionButtonItem;
}

// The result points into record.items and must not be kept across changes to that list.
const SkinItem* VisibleCaptionButton(const WindowRecord& record, CaptionKind kind) {
    for (const SkinItem& item : record.items)
        if (item.type == CaptionButtonItem && item.kind == kind && item.visible) return &item;
    return nullptr;
}

std::optional<RECT> CaptionButtonOnScreen(HWND frame, CaptionKind kind) {
    const WindowRecord* record = LookupWindowRecord(frame);
    RECT window{};
    if (!record || !GetWindowRect(frame, &window)) return std::nullopt;
    const SkinItem* button = VisibleCaptionButton(*record, kind);
    if (!button) return std::nullopt;
    RECT place = button->rect;
    OffsetRect(&place, window.left, window.top);
    return place;
}

}  // namespace skin
