"""The picture box's animated banner, 88 x 31, 52 frames: the mark rolls in, the name slides in,
the tagline fades up, a shine sweeps across and the mark pulses before the loop holds still."""
import io

from PIL import Image, ImageDraw

import logo
import theme
from raster import FONT_CJK, FONT_SANS_BOLD, Canvas, font, rgba

SIZE = (88, 31)
FRAMES = 52
COLORS = 32

NAME, TAGLINE = "Lumora", "影视频道"
ORB_CENTER, ORB_RADIUS = (15, 15.5), 12
TEXT_X = 31

# (frames, delay in ms, phase): the phases run one after another and fill the 52 frames.
TIMELINE = [(8, 50, "orb"), (10, 40, "name"), (8, 50, "tagline"), (16, 40, "shine"),
            (10, 70, "pulse")]
HOLD_AFTER_TAGLINE_MS = 700
HOLD_AT_END_MS = 2400


def _ease_out(t):
    return 1 - (1 - t) ** 2


def _ease_out_back(t):
    k = 1.9
    return 1 + (k + 1) * (t - 1) ** 3 + k * (t - 1) ** 2


def _background():
    w, h = SIZE
    canvas = Canvas(w, h)
    whole = canvas.mask().rect(0, 0, w, h)
    canvas.fill(whole, canvas.vgradient([(0, rgba((22, 92, 184))), (1, rgba((6, 30, 84)))]))
    canvas.fill(canvas.mask().rect(1, 1, w - 1, 14), canvas.vgradient(
        [(0, rgba(theme.WHITE, 70)), (1, rgba(theme.WHITE, 14))], 1, 14))
    canvas.fill(whole.cut(canvas.mask().rect(1, 1, w - 1, h - 1)), rgba(theme.INK))
    canvas.fill(canvas.mask().rect(1, 1, w - 1, 2), rgba(theme.SKY, 150))
    return canvas.result()


def _orb(scale):
    """The mark on a soft glow that lifts it off the blue."""
    canvas = Canvas(*SIZE)
    radius = ORB_RADIUS * scale
    glow = canvas.mask().circle(*ORB_CENTER, radius * 1.35)
    canvas.fill(glow, canvas.radial(*ORB_CENTER, radius * 1.35,
                                    [(0, rgba(theme.SKY, 150)), (1, rgba(theme.SKY, 0))]))
    logo.draw_orb(canvas, *ORB_CENTER, radius, shadow=False)
    return canvas.result()


def _pulse(progress):
    """A ring of light leaving the mark."""
    canvas = Canvas(*SIZE)
    radius = ORB_RADIUS + 1 + 7 * progress
    alpha = round(230 * (1 - progress) ** 0.7)
    canvas.fill(canvas.mask().arc(*ORB_CENTER, radius, 0, 360, 2), rgba(theme.ICE, alpha))
    return canvas.result()


def _text(x, y, text, typeface, alpha):
    """Hinted text drawn at its own size, with a one-pixel dark shadow."""
    layer = Image.new("RGBA", SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    draw.text((x + 1, y + 1), text, font=typeface, fill=rgba(theme.INK, alpha * 3 // 4))
    draw.text((x, y), text, font=typeface, fill=rgba(theme.WHITE, alpha))
    return layer


def _shine(progress):
    """A slanted band of light crossing from left to right."""
    w, h = SIZE
    canvas = Canvas(w, h)
    x = -14 + (w + 20) * progress
    band = canvas.mask().polygon([(x, 0), (x + 9, 0), (x + 1, h), (x - 8, h)])
    core = canvas.mask().polygon([(x + 3, 0), (x + 6, 0), (x - 2, h), (x - 5, h)])
    canvas.fill(band, rgba(theme.WHITE, 60))
    canvas.fill(core, rgba(theme.WHITE, 90))
    return canvas.result()


def _state(phase, t):
    """What the banner shows at progress t (0..1) of a phase."""
    state = {"orb": 1.0, "name_x": TEXT_X, "tagline": 255, "shine": None, "pulse": None}
    order = [p for _, _, p in TIMELINE]
    index = order.index(phase)
    if index <= order.index("orb"):
        state["orb"] = max(0.2, _ease_out_back(t))
    if index <= order.index("name"):
        state["name_x"] = TEXT_X + (SIZE[0] - TEXT_X) * (1 - _ease_out(t)) if phase == "name" \
            else SIZE[0]
    if index <= order.index("tagline"):
        state["tagline"] = round(255 * t) if phase == "tagline" else 0
    if phase == "shine":
        state["shine"] = t
    if phase == "pulse":
        state["pulse"] = t
    return state


def _frame(state, base, fonts):
    picture = base.copy()
    picture.alpha_composite(_orb(state["orb"]))
    if state["pulse"] is not None:
        picture.alpha_composite(_pulse(state["pulse"]))
    if state["name_x"] < SIZE[0]:
        picture.alpha_composite(_text(round(state["name_x"]), 2, NAME, fonts["name"], 255))
    if state["tagline"]:
        picture.alpha_composite(_text(TEXT_X + 1, 16, TAGLINE, fonts["tagline"], state["tagline"]))
    if state["shine"] is not None:
        picture.alpha_composite(_shine(state["shine"]))
    return picture.convert("RGB")


def frames_and_delays():
    base = _background()
    fonts = {"name": font(FONT_SANS_BOLD, 12), "tagline": font(FONT_CJK, 12, index=1)}
    frames, delays = [], []
    for count, delay, phase in TIMELINE:
        for i in range(count):
            t = (i + 1) / count
            frames.append(_frame(_state(phase, t), base, fonts))
            delays.append(delay)
        if phase == "tagline":
            delays[-1] = HOLD_AFTER_TAGLINE_MS
    delays[-1] = HOLD_AT_END_MS
    return frames, delays


def gif_bytes(frames, delays):
    """One global palette for all frames and no dithering: each frame after the first is then
    stored as the small rectangle that changed, without a colour table of its own."""
    strip = Image.new("RGB", (SIZE[0], SIZE[1] * len(frames)))
    for i, frame in enumerate(frames):
        strip.paste(frame, (0, i * SIZE[1]))
    palette = strip.quantize(COLORS, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    indexed = [f.quantize(palette=palette, dither=Image.Dither.NONE) for f in frames]
    out = io.BytesIO()
    shared = bytes(palette.getpalette()[:COLORS * 3])
    indexed[0].save(out, "GIF", save_all=True, append_images=indexed[1:], duration=delays,
                    loop=0, disposal=1, optimize=False, palette=shared)
    return out.getvalue()


def build():
    frames, delays = frames_and_delays()
    if len(frames) != FRAMES:
        raise SystemExit(f"banner: {len(frames)} frames drawn, must be {FRAMES}")
    return gif_bytes(frames, delays)


def check(data):
    """The file must still hold every frame: GIF writers fold a frame equal to the one before."""
    with Image.open(io.BytesIO(data)) as gif:
        if gif.size != SIZE or gif.n_frames != FRAMES:
            raise SystemExit(f"banner.gif: {gif.size} with {gif.n_frames} frames, "
                             f"must be {SIZE} with {FRAMES}")
