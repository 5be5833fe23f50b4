"""The frame's sprite sheet (205 x 260 RGBA at 100 %): gloss, status band, size grip, border,
toolbar item backgrounds and the caption buttons in three states. The regions are fixed by the
frame painter; everything outside them is left transparent.

A sheet for another display scale (build(dpi)) has every region at its design place and size
times the scale, rounded as the painter rounds them (MulDiv(v, dpi, 96)), and each drawing made
at that size rather than stretched.
"""
from PIL import Image

import theme
from raster import Canvas, rgba

SIZE = (205, 260)

GLOSS = (0, 0, 150, 90)
STATUS = (180, 0, 20, 26)
GRIP = (180, 26, 12, 12)
BORDER = (0, 90, 60, 52)
ITEM_HOVER = (60, 90, 60, 52)
ITEM_SELECTED = (120, 90, 60, 52)

CAPTION_HEIGHT = 19
# (x, width, glyph) by column; the frame painter picks the column by button kind.
CAPTION_COLUMNS = [
    (0, 27, "bubble"),      # help
    (27, 27, "list"),
    (54, 27, "document"),   # main menu
    (81, 27, "dash"),       # minimize
    (108, 27, "square"),    # maximize
    (135, 27, "squares"),   # restore
    (162, 40, "cross"),     # close
]
CAPTION_ROWS = {"normal": 145, "hover": 165, "pressed": 185}

DESIGN_DPI = 96
SCALES = (96, 120, 144, 168, 192)  # 100, 125, 150, 175 and 200 %


class Scale:
    """Design pixels to the pixels of one display scale; unit is what a design pixel measures."""

    def __init__(self, dpi):
        self.dpi = dpi
        self.unit = 1 if dpi == DESIGN_DPI else dpi / DESIGN_DPI

    def __call__(self, value):
        return (value * self.dpi + DESIGN_DPI // 2) // DESIGN_DPI

    def rect(self, region):
        return tuple(self(v) for v in region)


# Stretched pieces are sampled with bilinear filtering, which reads one pixel past the region:
# repeating the edge colour there keeps the stretched edges from fading.
BLEED = 3


def _ramp_columns(sheet, x0, x1, y0, alphas):
    for y, alpha in enumerate(alphas):
        for x in range(x0, x1):
            sheet.putpixel((x, y0 + y), (255, 255, 255, alpha))


def gloss(sheet, s):
    x, y, w, h = s.rect(GLOSS)
    alphas = [round(128 * (h - 1 - row) / (h - 1)) for row in range(h)]
    _ramp_columns(sheet, x, x + w + BLEED, y, alphas)


def status_band(sheet, s):
    x, y, w, h = s.rect(STATUS)
    alphas = [round(77 + (18 - 77) * row / (h - 1)) for row in range(h)]
    _ramp_columns(sheet, x - BLEED, x + w + BLEED, y, alphas)


def grip(sheet, s):
    """Three diagonal ridges in the bottom-right corner: a grey line with a light line below,
    each a design pixel thick."""
    x0, y0, w, h = s.rect(GRIP)
    thick = max(1, round(s.unit))
    for ridge in (12, 16, 20):
        start = s(ridge)
        for x in range(w):
            for y in range(h):
                if start <= x + y < start + thick:
                    sheet.putpixel((x0 + x, y0 + y), (96, 112, 128, 230))
                elif start + thick <= x + y < start + 2 * thick:
                    sheet.putpixel((x0 + x, y0 + y), (255, 255, 255, 220))


def border(sheet, s):
    """A dark hairline that follows the window region's small rounding, a light line inside it
    rounded at 5 pixels, and a faint glow that fades to nothing."""
    _, _, w, h = BORDER
    canvas = Canvas(s(w), s(h), unit=s.unit)
    rings = [(0, 1.5, rgba(theme.INK, 190)), (1, 4, rgba(theme.WHITE, 170)),
             (2, 3, rgba(theme.WHITE, 60)), (3, 2, rgba(theme.WHITE, 22))]
    for inset, radius, color in rings:
        outer = canvas.mask().rounded(inset, inset, w - inset, h - inset, radius)
        inner = canvas.mask().rounded(inset + 1, inset + 1, w - inset - 1, h - inset - 1,
                                      max(radius - 1, 0))
        canvas.fill(outer.cut(inner), color)
    sheet.alpha_composite(canvas.result(), s.rect(BORDER)[:2])


def _item_box(s, paint_top, paint_bottom, rim, inner_rim, shade_top):
    _, _, w, h = ITEM_HOVER
    canvas = Canvas(s(w), s(h), unit=s.unit)
    body = canvas.mask().rounded(0, 0, w, h, 5)
    canvas.fill(body, canvas.vgradient([(0, paint_top), (1, paint_bottom)]))
    inside = canvas.mask().rounded(1, 1, w - 1, h - 1, 4)
    if shade_top:
        canvas.fill(inside, canvas.vgradient([(0, shade_top), (1, rgba(theme.INK, 0))], 1, 9))
    else:
        sheen = canvas.mask().rounded(1, 1, w - 1, h * 0.45, 4, corners=(True, True, False, False))
        canvas.fill(sheen, canvas.vgradient([(0, rgba(theme.WHITE, 70)), (1, rgba(theme.WHITE, 20))],
                                            1, h * 0.45))
    canvas.fill(body.cut(inside), rim)
    canvas.fill(inside.cut(canvas.mask().rounded(2, 2, w - 2, h - 2, 3)), inner_rim)
    return canvas.result()


def item_backgrounds(sheet, s):
    hover = _item_box(s, rgba(theme.WHITE, 78), rgba(theme.WHITE, 34), rgba(theme.WHITE, 210),
                      rgba(theme.WHITE, 70), None)
    selected = _item_box(s, rgba(theme.INK, 72), rgba(theme.INK, 30), rgba(theme.WHITE, 165),
                         rgba(theme.WHITE, 26), rgba(theme.INK, 90))
    sheet.alpha_composite(hover, s.rect(ITEM_HOVER)[:2])
    sheet.alpha_composite(selected, s.rect(ITEM_SELECTED)[:2])


def _glyph(mask, name, w):
    """White caption glyphs on whole pixels, centred in a cell w wide and 19 high."""
    left = (w - 9) // 2           # a 9-pixel glyph box, x left..left+9, y 5..14
    if name == "dash":
        mask.rect(left, 12, left + 9, 14)
    elif name == "square":
        mask.rect(left, 5, left + 9, 14).rect(left + 1, 7, left + 8, 13, 0)
    elif name == "squares":
        mask.rect(left + 2, 4, left + 10, 11).rect(left + 3, 6, left + 9, 10, 0)
        mask.rect(left - 1, 7, left + 7, 15, 0)
        mask.rect(left, 8, left + 7, 15).rect(left + 1, 10, left + 6, 14, 0)
    elif name == "cross":
        cx, cy, arm = w / 2, 10, 4.2
        mask.line([(cx - arm, cy - arm), (cx + arm, cy + arm)], 1.9)
        mask.line([(cx - arm, cy + arm), (cx + arm, cy - arm)], 1.9)
    elif name == "bubble":
        mask.rounded(left - 1, 4, left + 10, 12, 2.5).rounded(left, 5, left + 9, 11, 1.5, 0)
        mask.polygon([(left + 1.5, 11.5), (left + 1.5, 15), (left + 5, 11.5)])
        for dot in (left + 2, left + 4, left + 6):
            mask.rect(dot, 7, dot + 1, 9)
    elif name == "list":
        for y in (5, 9, 13):
            mask.rect(left, y, left + 2, y + 2).rect(left + 3, y, left + 9, y + 2)
    elif name == "document":
        mask.polygon([(left + 1, 4), (left + 6, 4), (left + 9, 7), (left + 9, 15), (left + 1, 15)])
        mask.polygon([(left + 2, 5), (left + 5, 5), (left + 5, 8), (left + 8, 8), (left + 8, 14),
                      (left + 2, 14)], 0)
        for y in (9, 11):
            mask.rect(left + 3, y, left + 7, y + 1)
    return mask


def _caption_cell(s, name, w, state):
    h = CAPTION_HEIGHT
    canvas = Canvas(s(w), s(h), unit=s.unit)
    close = name == "cross"
    if state != "normal":
        body = canvas.mask().rounded(1, 0, w - 1, h, 3, corners=(False, False, True, True))
        inside = canvas.mask().rounded(2, 0, w - 2, h - 1, 2, corners=(False, False, True, True))
        if close:
            top, bottom = ((theme.CLOSE_RED, (190, 34, 24)) if state == "hover"
                           else ((178, 36, 26), theme.CLOSE_RED_DARK))
            canvas.fill(body, canvas.vgradient([(0, rgba(top)), (1, rgba(bottom))]))
            canvas.fill(body.cut(inside), rgba(theme.CLOSE_RED_DARK, 230))
        elif state == "hover":
            canvas.fill(body, canvas.vgradient([(0, rgba(theme.WHITE, 96)), (1, rgba(theme.WHITE, 40))]))
            canvas.fill(body.cut(inside), rgba(theme.WHITE, 150))
        else:
            canvas.fill(body, canvas.vgradient([(0, rgba(theme.WHITE, 30)), (1, rgba(theme.WHITE, 84))]))
            canvas.fill(inside, canvas.vgradient([(0, rgba(theme.INK, 110)), (1, rgba(theme.INK, 0))],
                                                 0, 7))
            canvas.fill(body.cut(inside), rgba(theme.WHITE, 130))
        if state == "hover":
            sheen = canvas.mask().rect(2, 0, w - 2, h / 2)
            canvas.fill(sheen, rgba(theme.WHITE, 46))
    shape = _glyph(canvas.mask(), name, w)
    if state == "pressed":
        shape = shape.shifted(0, 1)
    canvas.fill(shape.grown(1).cut(shape).blurred(0.2), rgba(theme.INK, 120))
    canvas.fill(shape, rgba(theme.WHITE))
    return canvas.result()


def caption_buttons(sheet, s):
    for state, y in CAPTION_ROWS.items():
        for x, w, name in CAPTION_COLUMNS:
            sheet.alpha_composite(_caption_cell(s, name, w, state), (s(x), s(y)))


def build(dpi=DESIGN_DPI):
    s = Scale(dpi)
    sheet = Image.new("RGBA", (s(SIZE[0]), s(SIZE[1])), (0, 0, 0, 0))
    for part in (gloss, status_band, grip, border, item_backgrounds, caption_buttons):
        part(sheet, s)
    return sheet
