"""The program's mark: a glossy deep-blue orb with a ring of light and a white play sign. It is
the tray icon, the home channel's icon and the mark on the picture-box banner."""
import theme
from raster import Canvas, rgba


def draw_orb(canvas, cx, cy, r, shadow=True):
    """The orb on any canvas; r is its radius in the canvas's units."""
    orb = canvas.mask().circle(cx, cy, r)
    if shadow:
        canvas.fill(orb.shifted(0, r * 0.07).blurred(r * 0.06), rgba(theme.INK, 130))
    canvas.fill(orb, canvas.radial(cx - r * 0.25, cy - r * 0.4, r * 1.45,
                                   [(0, rgba((84, 190, 255))), (0.45, rgba(theme.DEEP)),
                                    (1, rgba(theme.NAVY))]))
    inside = canvas.mask().circle(cx, cy, r - r * 0.07)
    canvas.fill(orb.cut(inside), rgba(theme.INK, 220))
    canvas.fill(canvas.mask().arc(cx, cy, r * 0.78, 0, 360, r * 0.11), rgba(theme.SKY, 220))
    play = canvas.mask().polygon([(cx - r * 0.28, cy - r * 0.45), (cx + r * 0.5, cy),
                                  (cx - r * 0.28, cy + r * 0.45)])
    canvas.fill(play.shifted(0, r * 0.05).blurred(r * 0.04), rgba(theme.INK, 140))
    canvas.fill(play, rgba(theme.WHITE))
    gloss = canvas.mask().ellipse(cx - r * 0.72, cy - r * 0.92, cx + r * 0.72, cy + r * 0.05)
    canvas.fill(gloss.intersect(inside), canvas.vgradient(
        [(0, rgba(theme.WHITE, 150)), (1, rgba(theme.WHITE, 12))], cy - r * 0.92, cy + r * 0.05))


def build(size):
    canvas = Canvas(size, size, unit=size / 32)
    draw_orb(canvas, 16, 15.6, 14.6)
    return canvas.result()
