"""A stand-in for the skinned main window, composed from the generated files the way the frame
painter composes it (same regions, rectangles and order), to judge the artwork in place."""
from PIL import Image, ImageDraw

import sprites
import theme
from raster import FONT_CJK, font

BANNER_HEIGHT, STATUS_HEIGHT = 80, 26
CAPTION = "Lumora影视V3.18"
STATUS_TEXT = "Lumora影视：为你提供方便"
HALO_OFFSETS = [(-1, -1), (-1, 0), (-1, 1), (1, -1), (1, 0), (1, 1)]


def _part(sheet, region):
    x, y, w, h = region
    return sheet.crop((x, y, x + w, y + h))


def _stretch(window, sheet, region, box):
    x, y, w, h = box
    if w > 0 and h > 0:
        window.alpha_composite(_part(sheet, region).resize((w, h), Image.BILINEAR), (x, y))


def halo_text(window, xy, text, typeface, anchor="la"):
    layer = Image.new("RGBA", window.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    x, y = xy
    for dx, dy in HALO_OFFSETS:
        draw.text((x + dx, y + dy), text, font=typeface, fill=(0, 0, 0, 90), anchor=anchor)
    draw.text((x, y), text, font=typeface, fill=(255, 255, 255, 255), anchor=anchor)
    window.alpha_composite(layer)


def _frame_base(window, sheet, w, h):
    b, s = BANNER_HEIGHT, STATUS_HEIGHT
    window.paste(theme.BANNER + (255,), (0, 0, w, h))
    _stretch(window, sheet, sprites.GLOSS, (0, 0, w, 90))
    _stretch(window, sheet, sprites.STATUS, (2, h - s - 3, w - 4, s))
    window.alpha_composite(_part(sheet, sprites.GRIP), (w - 14, h - 14))
    cw, ch = w - 5, h - b - s - 3
    draw = ImageDraw.Draw(window, "RGBA")
    draw.rectangle((3, b + 1, 3 + cw - 2, b + ch - 1), fill=theme.FACE)
    draw.rectangle((2, b, 2 + cw, b + ch), outline=(0, 0, 0, 150))
    bx, by = sprites.BORDER[:2]
    pieces = [((0, 0, 5, 5), (0, 0)), ((5, 0, w - 10, 5), (5, 0)), ((w - 5, 0, 5, 5), (55, 0)),
              ((0, 5, 5, h - 10), (0, 5)), ((w - 5, 5, 5, h - 10), (55, 5)),
              ((0, h - 5, 5, 5), (0, 47)), ((5, h - 5, w - 10, 5), (5, 47)),
              ((w - 5, h - 5, 5, 5), (55, 47))]
    for box, (sx, sy) in pieces:
        _stretch(window, sheet, (bx + sx, by + sy, 5, 5), box)


def _caption_buttons(window, sheet, w, hovered):
    columns = {name: (x, cw) for x, cw, name in sprites.CAPTION_COLUMNS}
    x = w - 45
    for name in ("cross", "square", "dash", "document", "bubble"):
        sx, cw = columns[name]
        row = sprites.CAPTION_ROWS["hover" if name == hovered else "normal"]
        window.alpha_composite(_part(sheet, (sx, row, cw, sprites.CAPTION_HEIGHT)), (x, 1))
        x -= 27


def _toolbar(window, sheet, items, selected, hovered, typeface):
    for k, (label, icon) in enumerate(items, start=1):
        x, y = 5 + 62 * (k - 1), 27
        if k == selected:
            window.alpha_composite(_part(sheet, sprites.ITEM_SELECTED), (x, y))
        elif k == hovered:
            window.alpha_composite(_part(sheet, sprites.ITEM_HOVER), (x, y))
        window.alpha_composite(icon.resize((32, 32), Image.BOX), (x + 14, y + 2))
        halo_text(window, (x + 30, y + 52 - 8), label, typeface, anchor="mm")


def _push_button(control, w, h, column, text, typeface):
    """A skinned push button: the face cell nine-sliced over w x h with 5-pixel borders."""
    left = column * 40
    face = control.crop((left, 0, left + 40, 23))
    button = Image.new("RGB", (w, h), theme.FACE)
    cuts_x, cuts_y = [(0, 5, 0, 5), (5, 35, 5, w - 5), (35, 40, w - 5, w)], \
        [(0, 5, 0, 5), (5, 18, 5, h - 5), (18, 23, h - 5, h)]
    for sx0, sx1, dx0, dx1 in cuts_x:
        for sy0, sy1, dy0, dy1 in cuts_y:
            piece = face.crop((sx0, sy0, sx1, sy1)).resize((dx1 - dx0, dy1 - dy0), Image.NEAREST)
            button.paste(piece, (dx0, dy0))
    ImageDraw.Draw(button).text((w / 2, h / 2), text, font=typeface, fill=(0, 0, 0), anchor="mm")
    return button


def build(sheet, control, items, app_icon, banner_frame, w=760, h=300):
    """items: (label, RGBA icon) in bar order; app_icon: RGBA, drawn 16 x 16 in the caption."""
    window = Image.new("RGBA", (w, h))
    _frame_base(window, sheet, w, h)
    window.alpha_composite(app_icon.resize((16, 16), Image.BOX), (8, 6))
    halo_text(window, (28, 9), CAPTION, font(FONT_CJK, 12))
    _caption_buttons(window, sheet, w, hovered="cross")
    _toolbar(window, sheet, items, selected=12, hovered=3, typeface=font(FONT_CJK, 12))
    halo_text(window, (5, h - STATUS_HEIGHT - 3 + STATUS_HEIGHT // 2), STATUS_TEXT,
              font(FONT_CJK, 12), anchor="lm")
    window.paste(banner_frame, (2, 81))
    labels = font(FONT_CJK, 12)
    for column, text in enumerate(("确定", "悬停", "按下", "禁用")):
        button = _push_button(control, 80, 26, column, text, labels)
        window.paste(button, (120 + column * 92, BANNER_HEIGHT + 24))
    corners = ImageDraw.Draw(window)
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        corners.point((x, y), fill=(0, 0, 0, 0))
    return window
