#include "skin/paint/draw_item.h"

#include <cmath>

#include "skin/paint/halo_text.h"
#include "skin/paint/sheet_art.h"
#include "skin/paint/sprite_sheet.h"
#include "skin/paint/surface_painter.h"
#include "skin/state/state.h"
#include "skin/toolkit/wide_text.h"

namespace skin {
namespace {

constexpr int kItemTextLine = 16;

// Where an item's text goes, as DrawHaloText takes it, and in which font.
struct TextPlace {
    int x, y, width, height;
    GpStringFormat* format;
    GpFont* font;
};

// The width of a box that holds `text` on one line, or 0 when GDI+ cannot tell.
int OneLineWidth(GpGraphics* graphics, const std::string& text, GpFont* font,
                 GpStringFormat* format) {
    const Gdiplus::RectF unbounded(0, 0, 0, 0);
    Gdiplus::RectF extent;
    if (gdip::GdipMeasureString(graphics, AnsiToWide(text).c_str(), -1, font, &unbounded, format,
                                &extent, nullptr, nullptr) != Gdiplus::Ok)
        return 0;
    return static_cast<int>(std::ceil(extent.Width));
}

// A toolbar label goes on the item's bottom line, centred, in a box widened evenly on both
// sides as far as its one line needs: a label wider than its item runs on into the gap and
// beyond instead of wrapping onto a second line that the box would cut. The status text stays
// in its item.
TextPlace TextPlaceOf(const SkinItem& item, GpGraphics* graphics, EngineResources& resources,
                      platform::DpiScale scale) {
    GpFont* font = ItemFontAt(resources, scale);
    if (item.type != ToolbarItem)
        return TextPlace{item.x, item.y, item.width, item.height, resources.LeftFormat.get(), font};
    GpStringFormat* format = resources.CenterFormat.get();
    const int overflow = OneLineWidth(graphics, item.text, font, format) - item.width;
    const int widening = overflow > 0 ? (overflow + 1) / 2 : 0;
    const int line = scale(kItemTextLine);
    return TextPlace{item.x - widening, item.y + item.height - line, item.width + 2 * widening,
                     line, format, font};
}

bool HasText(const SkinItem& item) {
    return !item.text.empty() && (item.type == ToolbarItem || item.type == StatusTextItem);
}

void DrawItemText(const SkinItem& item, SurfacePainter& painter, EngineResources& resources,
                  platform::DpiScale scale) {
    if (!HasText(item)) return;
    const TextPlace place = TextPlaceOf(item, painter.graphics(), resources, scale);
    painter.HaloText(item.text, place.font, place.x, place.y, place.width, place.height,
                     place.format);
}

float CaptionRow(const SkinItem& item) {
    if (item.pressed) return kCaptionPressedRow;
    if (item.hover) return kCaptionHoverRow;
    return kCaptionNormalRow;
}

void DrawCaptionButton(const SkinItem& item, SurfacePainter& painter, const SheetArt& art) {
    const CaptionColumn column = CaptionColumnOf(item.kind);
    painter.ImagePart(art.image, item.x, item.y, item.width, item.height,
                      art(SheetRect{column.x, CaptionRow(item), column.width, kCaptionCellHeight}));
}

void DrawToolbarItem(const SkinItem& item, SurfacePainter& painter, EngineResources& resources,
                     platform::DpiScale scale) {
    float column = -1;  // a plain item has no background
    if (item.pressed || item.selected)
        column = kItemActiveColumn;
    else if (item.hover)
        column = kItemHoverColumn;
    if (column >= 0) {
        // The backgrounds are as big as the items: the item's own size in the sheet's pixels.
        const SheetArt art = SheetArtFor(scale);
        const float width = static_cast<float>(item.width) * art.scale.dpi() / scale.dpi();
        const float height = static_cast<float>(item.height) * art.scale.dpi() / scale.dpi();
        const SheetRect cell = art(SheetRect{column, kItemBackgroundRow, 0, 0});
        painter.ImagePart(art.image, item.x, item.y, item.width, item.height,
                          SheetRect{cell.x, cell.y, width, height});
    }
    const int iconSize = scale(kToolbarIconSize);
    DrawIconEx(painter.dc(), item.x + (item.width - iconSize) / 2, item.y + scale(2), item.icon,
               iconSize, iconSize, 0, nullptr, DI_NORMAL);
    DrawItemText(item, painter, resources, scale);
}

// The system's dotted focus rectangle, inside the item so that it stays within the item's reach.
void DrawFocusMark(const SkinItem& item, HDC dc) {
    RECT mark = item.rect;
    InflateRect(&mark, -1, -1);
    DrawFocusRect(dc, &mark);
}

}  // namespace

void DrawItem(const SkinItem& item, HDC dc, GpGraphics* graphics, platform::DpiScale scale) {
    SurfacePainter painter(dc, graphics);
    DrawItem(item, painter, scale);
}

void DrawItem(const SkinItem& item, SurfacePainter& painter, platform::DpiScale scale) {
    EngineState* engine = Engine();
    if (!engine) return;
    EngineResources& resources = engine->resources;
    switch (item.type) {
        case CaptionButtonItem:
            DrawCaptionButton(item, painter, SheetArtFor(scale));
            break;
        case ToolbarItem:
            DrawToolbarItem(item, painter, resources, scale);
            break;
        case StatusTextItem:
            DrawItemText(item, painter, resources, scale);
            break;
    }
    if (item.focusMark) DrawFocusMark(item, painter.dc());
}

RECT ItemReach(const SkinItem& item, GpGraphics* graphics, platform::DpiScale scale) {
    RECT reach = item.rect;
    EngineState* engine = Engine();
    if (!engine || !HasText(item)) return reach;
    const TextPlace place = TextPlaceOf(item, graphics, engine->resources, scale);
    const RECT text = HaloTextReach(graphics, item.text, place.font, place.x, place.y,
                                    place.width, place.height, place.format);
    if (IsRectEmpty(&text)) return reach;
    UnionRect(&reach, &reach, &text);
    return reach;
}

}  // namespace skin
