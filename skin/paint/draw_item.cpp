#include "skin/paint/draw_item.h"

#include "skin/paint/sprite_sheet.h"
#include "skin/paint/surface_painter.h"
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

void DrawCaptionButton(const SkinItem& item, SurfacePainter& painter, GpImage* sheet) {
    const CaptionColumn column = CaptionColumnOf(item.kind);
    painter.ImagePart(sheet, item.x, item.y, item.width, item.height,
                      SheetRect{column.x, CaptionRow(item), column.width, kCaptionCellHeight});
}

void DrawToolbarItem(const SkinItem& item, SurfacePainter& painter,
                     const EngineResources& resources) {
    float column = -1;  // a plain item has no background
    if (item.pressed || item.selected)
        column = kItemActiveColumn;
    else if (item.hover)
        column = kItemHoverColumn;
    if (column >= 0) {
        // The backgrounds are as big as the items: the item's own size, read at the same scale.
        const float width = static_cast<float>(item.width);
        const float height = static_cast<float>(item.height);
        painter.ImagePart(resources.SpriteSheet.image.get(), item.x, item.y, item.width,
                          item.height, SheetRect{column, kItemBackgroundRow, width, height});
    }
    DrawIconEx(painter.dc(), item.x + (item.width - kItemIconSize) / 2, item.y + 2, item.icon,
               kItemIconSize, kItemIconSize, 0, nullptr, DI_NORMAL);
    if (!item.text.empty())
        painter.HaloText(item.text, resources.ItemFont.get(), item.x,
                         item.y + item.height - kItemTextLine, item.width, kItemTextLine,
                         resources.CenterFormat.get());
}

void DrawStatusText(const SkinItem& item, SurfacePainter& painter,
                    const EngineResources& resources) {
    if (item.text.empty()) return;
    painter.HaloText(item.text, resources.ItemFont.get(), item.x, item.y, item.width, item.height,
                     resources.LeftFormat.get());
}

}  // namespace

void DrawItem(const SkinItem& item, HDC dc, GpGraphics* graphics) {
    SurfacePainter painter(dc, graphics);
    DrawItem(item, painter);
}

void DrawItem(const SkinItem& item, SurfacePainter& painter) {
    const EngineState* engine = Engine();
    if (!engine) return;
    const EngineResources& resources = engine->resources;
    switch (item.type) {
        case CaptionButtonItem:
            DrawCaptionButton(item, painter, resources.SpriteSheet.image.get());
            break;
        case ToolbarItem:
            DrawToolbarItem(item, painter, resources);
            break;
        case StatusTextItem:
            DrawStatusText(item, painter, resources);
            break;
    }
}

}  // namespace skin
