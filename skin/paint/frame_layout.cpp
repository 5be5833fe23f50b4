#include "skin/paint/frame_layout.h"

namespace skin {
namespace {

constexpr int kFirstButtonFromRight = 45;
constexpr int kButtonStep = 27;

void MoveItem(SkinItem& item, int x, int y, int width, int height) {
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.rect = RECT{x, y, x + width, y + height};
}

}  // namespace

void PlaceCaptionButtons(WindowRecord& record, int frameWidth) {
    int pen = frameWidth - kFirstButtonFromRight;
    for (SkinItem& item : record.items) {
        if (item.type != CaptionButtonItem) continue;
        MoveItem(item, pen, item.y, item.width, item.height);
        if (item.kind != MaximizeButton) pen -= kButtonStep;
    }
}

void PlaceStatusItem(WindowRecord& record, const FrameMetrics& frame) {
    SkinItem* status = record.item(record.statusItem);
    if (frame.statusHeight <= 0 || !status) return;
    const int width = frame.width - (frame.sizeBox ? 20 : 10);  // room for the size grip
    MoveItem(*status, 5, frame.height - frame.statusHeight - 3, width, frame.statusHeight);
}

}  // namespace skin
