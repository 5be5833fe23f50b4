"""The control bitmap (160 x 55, 24-bit, magenta key): push faces in four states on row 0, then
check-box and radio glyphs, unchecked and checked, in four states each. build(dpi) draws it for
another display scale: every place and size times the scale, as sprites.Scale rounds them."""
from PIL import Image

import theme
from raster import Canvas, over, rgba
from sprites import DESIGN_DPI, Scale

SIZE = (160, 55)
STATES = ("normal", "hover", "pressed", "disabled")
PUSH = (0, 0, 40, 23)
CHECK = (0, 25, 15, 15)
RADIO = (0, 40, 15, 15)
CHECKED_OFFSET = 60

# state: (border, fill stops top to bottom, inner line)
FACES = {
    "normal": ((84, 120, 168), [(0, (252, 253, 255)), (0.48, (234, 242, 251)),
                                (0.52, (218, 231, 247)), (1, (232, 241, 252))], (255, 255, 255)),
    "hover": ((34, 130, 206), [(0, (244, 251, 255)), (0.48, (218, 241, 254)),
                               (0.52, (190, 228, 252)), (1, (214, 241, 255))], (255, 255, 255)),
    "pressed": ((22, 84, 150), [(0, (176, 206, 236)), (0.5, (190, 216, 242)),
                                (1, (206, 228, 248))], (150, 178, 212)),
    "disabled": ((178, 184, 192), [(0, (240, 241, 243)), (1, (228, 230, 233))], (248, 248, 249)),
}
MARK = {"normal": theme.DEEP, "hover": theme.BLUE, "pressed": theme.NAVY,
        "disabled": (160, 166, 174)}


def _face_canvas(s, w, h, state, shape):
    """A bordered, gradient-filled shape with a 1-pixel inner line; shape(mask, inset)."""
    border, stops, inner_line = FACES[state]
    canvas = Canvas(s(w), s(h), unit=s.unit)
    outer = shape(canvas.mask(), 0)
    inside = shape(canvas.mask(), 1)
    core = shape(canvas.mask(), 2)
    canvas.fill(outer, rgba(border))
    canvas.fill(inside, canvas.vgradient([(t, rgba(c)) for t, c in stops], 1, h - 1))
    canvas.fill(inside.cut(core).intersect(canvas.mask().rect(0, 0, w, h / 2)), rgba(inner_line))
    return canvas


def push_face(s, state):
    _, _, w, h = PUSH
    shape = lambda mask, inset: mask.rounded(inset, inset, w - inset, h - inset, 3 - inset * 0.8)
    return over(_face_canvas(s, w, h, state, shape).result(), theme.FACE)


def _keyed(canvas):
    """Glyphs keep magenta wherever they do not cover at least half a pixel; their soft edges
    are blended onto the face colour they are drawn over."""
    picture = canvas.result()
    flat = over(picture, theme.FACE)
    alpha = picture.getchannel("A")
    key = Image.new("RGB", picture.size, theme.MAGENTA)
    return Image.composite(flat, key, alpha.point(lambda a: 255 if a >= 128 else 0))


def check_glyph(s, state, checked):
    _, _, w, h = CHECK
    shape = lambda mask, inset: mask.rounded(1 + inset, 1 + inset, w - 1 - inset, h - 1 - inset,
                                             2.5 - inset)
    canvas = _face_canvas(s, w, h, state, shape)
    if checked:
        tick = canvas.mask().line([(4.2, 7.6), (6.4, 10), (10.8, 4.8)], 2)
        canvas.fill(tick, rgba(MARK[state]))
    return _keyed(canvas)


def radio_glyph(s, state, checked):
    _, _, w, h = RADIO
    shape = lambda mask, inset: mask.circle(7.5, 7.5, 6.5 - inset)
    canvas = _face_canvas(s, w, h, state, shape)
    if checked:
        canvas.fill(canvas.mask().circle(7.5, 7.5, 3), rgba(MARK[state]))
        canvas.fill(canvas.mask().circle(6.8, 6.6, 1.2), rgba(theme.WHITE, 120))
    return _keyed(canvas)


def build(dpi=DESIGN_DPI):
    s = Scale(dpi)
    bitmap = Image.new("RGB", (s(SIZE[0]), s(SIZE[1])), theme.MAGENTA)
    for column, state in enumerate(STATES):
        bitmap.paste(push_face(s, state), (s(PUSH[0] + column * PUSH[2]), s(PUSH[1])))
        for checked in (False, True):
            x = column * CHECK[2] + (CHECKED_OFFSET if checked else 0)
            bitmap.paste(check_glyph(s, state, checked), (s(CHECK[0] + x), s(CHECK[1])))
            bitmap.paste(radio_glyph(s, state, checked), (s(RADIO[0] + x), s(RADIO[1])))
    return bitmap
