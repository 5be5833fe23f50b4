/*
 * Writes places in device pixels into the items of a window record and leaves the drawing to the
 * callers. Buttons and toolbar items are placed in list order, so the order of the record's items
 * decides which stands where.
 */
#include "skin/paint/frame_layout.h"

namespace skin {
namespace {

constexpr int kFirstButtonFromRight = 45;
constexpr int kButtonStep = 27;

// Keeps the item's separate position and size in step with its rectangle.
void MoveItem(SkinItem& item, const RECT& place) {
    item.x = place.left;
    item.y = place.top;
    item.width = place.right - place.left;
    item.height = place.bottom - place.top;
    item.rect = place;
}

}  // namespace

void PlaceCaptionButtons(WindowRecord& record, const FrameMetrics& frame) {
    const platform::DpiScale& scale = frame.scale;
    // Unscaled in a frame 400 wide, with the close button first in the list, it spans 355 to 395
    // and the next button 328 to 355.
    int pen = frame.width - scale(kFirstButtonFromRight);
    const int top = scale(kCaptionButtonY);
    for (SkinItem& item : record.items) {
        // Visibility is not checked here, so a hidden button also gets its place.
        if (item.type != CaptionButtonItem) continue;
        const int width = scale(item.kind == CloseButton ? kCloseButtonWidth : kCaptionButtonWidth);
        MoveItem(item, RECT{pen, top, pen + width, top + scale(kCaptionButtonHeight)});
        if (item.kind != MaximizeButton) pen -= scale(kButtonStep);
    }
}

void PlaceStatusItem(WindowRecord& record, const FrameMetrics& frame) {
    SkinItem* status = record.item(record.statusItem);
    if (frame.statusHeight <= 0 || !status) return;
    const platform::DpiScale& scale = frame.scale;
    const int left = scale(5);
    // At 400 wide and unscaled, the text spans 5 to 385 with a size box and 5 to 395 without.
    const int width = frame.width - scale(frame.sizeBox ? 20 : 10);  // room for the size grip
    const int top = frame.height - frame.statusHeight - scale(3);
    MoveItem(*status, RECT{left, top, left + width, top + frame.statusHeight});
}

RECT ToolbarItemPlace(int designX, platform::DpiScale scale) {
    // Every item is the same size at any scale: its corners are not rounded apart.
    const int left = scale(designX), top = scale(kToolbarY);
    return RECT{left, top, left + scale(kToolbarItemWidth), top + scale(kToolbarHeight)};
}

void PlaceToolbarItems(WindowRecord& record, platform::DpiScale scale) {
    record.nextToolbarX = kFirstToolbarX;
    for (SkinItem& item : record.items) {
        if (item.type != ToolbarItem || !item.visible) continue;
        MoveItem(item, ToolbarItemPlace(record.nextToolbarX, scale));
        // The row advances in design pixels and each place is scaled from there, so rounding does
        // not add up from item to item. Hidden items take no slot.
        record.nextToolbarX += kToolbarStep;
    }
}

}  // namespace skin
