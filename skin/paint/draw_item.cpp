#include "skin/paint/draw_item.h"

#include "skin/paint/halo_text.h"
#include "skin/paint/sprite_sheet.h"
#include "skin/state/state.h"

namespace skin {
namespace {

constexpr int kItemIconSize = 32;
constexpr int kItemTextLine = 16;

float CaptionRow(const SkinItem& item) {
    if (item.pressed) return kCaptionPressedRow;
    if (item.hover) return kCaptionHoverRow;
    return kCaptionNormalRow;
}

void DrawCaptionButton(const SkinItem& item, GpGraphics* graphics, GpImage* sheet) {
    const CaptionColumn column = CaptionColumnOf(item.kind);
    DrawImagePart(graphics, sheet, static_cast<float>(item.x), static_cast<float>(item.y),
                  static_cast<float>(item.width), static_cast<float>(item.height), column.x,
                  CaptionRow(item), column.width, kCaptionCellHeight);
}

void DrawToolbarItem(const SkinItem& item, HDC dc, GpGraphics* graphics,
                     const EngineResources& resources) {
    float column = -1;  // a plain item has no background
    if (item.pressed || item.selected)
        column = kItemActiveColumn;
    else if (item.hover)
        column = kItemHoverColumn;
    if (column >= 0) {
        const float x = static_cast<float>(item.x), y = static_cast<float>(item.y);
        const float width = static_cast<float>(item.width);
        const float height = static_cast<float>(item.height);
        DrawImagePart(graphics, resources.SpriteSheet.image.get(), x, y, width, height, column,
                      kItemBackgroundRow, width, height);
    }
    DrawIconEx(dc, item.x + (item.width - kItemIconSize) / 2, item.y + 2, item.icon,
               kItemIconSize, kItemIconSize, 0, nullptr, DI_NORMAL);
    if (!item.text.empty())
        DrawHaloText(graphics, item.text, resources.ItemFont.get(), item.x,
                     item.y + item.height - kItemTextLine, item.width, kItemTextLine,
                     resources.CenterFormat.get());
}

void DrawStatusText(const SkinItem& item, GpGraphics* graphics, const EngineResources& resources) {
    if (item.text.empty()) return;
    DrawHaloText(graphics, item.text, resources.ItemFont.get(), item.x, item.y, item.width,
                 item.height, resources.LeftFormat.get());
}

}  // namespace

void DrawItem(const SkinItem& item, HDC dc, GpGraphics* graphics) {
    const EngineState* engine = Engine();
    if (!engine) return;
    const EngineResources& resources = engine->resources;
    switch (item.type) {
        case CaptionButtonItem:
            DrawCaptionButton(item, graphics, resources.SpriteSheet.image.get());
            break;
        case ToolbarItem:
            DrawToolbarItem(item, dc, graphics, resources);
            break;
        case StatusTextItem:
            DrawStatusText(item, graphics, resources);
            break;
    }
}

}  // namespace skin
