"""Supersampled drawing: every shape is drawn at SCALE times the final size and box-filtered
down once, so curves and diagonals come out anti-aliased while edges on whole pixels stay crisp.

Coordinates are in final pixels (floats allowed; pixel i covers [i, i + 1)), or in units of a
fixed number of final pixels when a canvas is made with a unit, so one drawing serves several
icon sizes.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SCALE = 4

FONT_SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_CJK = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"


def font(path, size_px, index=0):
    try:
        return ImageFont.truetype(path, size_px, index=index)
    except OSError as error:
        raise SystemExit(f"font missing ({path}): run tools/install-deps") from error


class Mask:
    """A coverage mask at SCALE x; shape methods add (or with value 0, cut) coverage.
    Coordinates and lengths are in units of `unit` final pixels, so one drawing serves
    several icon sizes."""

    def __init__(self, w, h, image=None, unit=1):
        self.w, self.h, self.unit = w, h, unit
        self.image = image if image is not None else Image.new("L", (w * SCALE, h * SCALE), 0)
        self._draw = ImageDraw.Draw(self.image)

    def _s(self, value):
        return round(value * self.unit * SCALE)

    def _p(self, value):
        return value * self.unit * SCALE

    def _box(self, x0, y0, x1, y1):
        _s = self._s
        return [_s(x0), _s(y0), _s(x1) - 1, _s(y1) - 1]

    def _derived(self, image):
        return Mask(self.w, self.h, image, self.unit)

    def rect(self, x0, y0, x1, y1, value=255):
        self._draw.rectangle(self._box(x0, y0, x1, y1), fill=value)
        return self

    def rounded(self, x0, y0, x1, y1, r, value=255, corners=(True, True, True, True)):
        """corners: which of top-left, top-right, bottom-right, bottom-left are rounded."""
        box = self._box(x0, y0, x1, y1)
        radius = self._s(r)
        if radius <= 0:
            self._draw.rectangle(box, fill=value)
            return self
        self._draw.rounded_rectangle(box, radius=radius, fill=value)
        left, top, right, bottom = box
        squares = [(left, top, left + radius, top + radius),
                   (right - radius, top, right, top + radius),
                   (right - radius, bottom - radius, right, bottom),
                   (left, bottom - radius, left + radius, bottom)]
        for rounded, square in zip(corners, squares):
            if not rounded:
                self._draw.rectangle(square, fill=value)
        return self

    def ellipse(self, x0, y0, x1, y1, value=255):
        self._draw.ellipse(self._box(x0, y0, x1, y1), fill=value)
        return self

    def circle(self, cx, cy, r, value=255):
        return self.ellipse(cx - r, cy - r, cx + r, cy + r, value)

    def polygon(self, points, value=255):
        self._draw.polygon([(self._p(x), self._p(y)) for x, y in points], fill=value)
        return self

    def line(self, points, width, value=255):
        """A stroke through the points with round caps and joints."""
        scaled = [(self._p(x), self._p(y)) for x, y in points]
        self._draw.line(scaled, fill=value, width=self._s(width), joint="curve")
        radius = self._p(width) / 2
        for x, y in (scaled[0], scaled[-1]):
            self._draw.ellipse([x - radius, y - radius, x + radius, y + radius], fill=value)
        return self

    def arc(self, cx, cy, r, start, end, width, value=255):
        """A circular stroke centred on radius r, angles in degrees clockwise from 3 o'clock."""
        outer, _s = r + width / 2, self._s
        box = [_s(cx - outer), _s(cy - outer), _s(cx + outer), _s(cy + outer)]
        self._draw.arc(box, start, end, fill=value, width=_s(width))
        return self

    def text(self, x, y, text, path, size, value=255, anchor="la"):
        """Text in the font file at path, size in units (the em height)."""
        typeface = font(path, round(self._p(size)))
        self._draw.text((self._p(x), self._p(y)), text, font=typeface, fill=value, anchor=anchor)
        return self

    def cut(self, other):
        return self._derived(ImageChops.subtract(self.image, other.image))

    def union(self, other):
        return self._derived(ImageChops.lighter(self.image, other.image))

    def intersect(self, other):
        return self._derived(ImageChops.multiply(self.image, other.image))

    def shifted(self, dx, dy):
        moved = Image.new("L", self.image.size, 0)
        moved.paste(self.image, (self._s(dx), self._s(dy)))
        return self._derived(moved)

    def grown(self, amount):
        return self._derived(self.image.filter(ImageFilter.MaxFilter(2 * self._s(amount) + 1)))

    def blurred(self, amount):
        return self._derived(self.image.filter(ImageFilter.GaussianBlur(self._p(amount))))


def smooth(points, steps=8):
    """A closed Catmull-Rom curve through the points, as a polygon."""
    curve = []
    count = len(points)
    for i in range(count):
        p0, p1, p2, p3 = (points[(i + k) % count] for k in (-1, 0, 1, 2))
        for step in range(steps):
            t = step / steps
            t2, t3 = t * t, t * t * t
            curve.append(tuple(
                0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2
                       + (3 * b - a - 3 * c + d) * t3)
                for a, b, c, d in zip(p0, p1, p2, p3)))
    return curve


def rotated(points, cx, cy, degrees):
    """Points turned about (cx, cy), clockwise on screen for positive degrees."""
    angle = math.radians(degrees)
    cos, sin = math.cos(angle), math.sin(angle)
    return [(cx + (x - cx) * cos - (y - cy) * sin, cy + (x - cx) * sin + (y - cy) * cos)
            for x, y in points]


def ellipse_points(cx, cy, rx, ry, degrees=0, count=48):
    ring = [(cx + rx * math.cos(2 * math.pi * i / count), cy + ry * math.sin(2 * math.pi * i / count))
            for i in range(count)]
    return rotated(ring, cx, cy, degrees)


def rgba(color, alpha=255):
    return tuple(color[:3]) + (alpha,)


def mix(a, b, t):
    """Linear blend of two colours (3 or 4 channels), t = 0 gives a."""
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def _ramp(length, stops):
    """Colours for positions 0..length-1 from (t, rgba) stops with t in 0..1."""
    colors = []
    for i in range(length):
        t = (i + 0.5) / length
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1 or (t1, c1) == stops[-1]:
                span = t1 - t0
                colors.append(mix(c0, c1, 0 if span <= 0 else min(max((t - t0) / span, 0), 1)))
                break
    return colors


def vgradient(w, h, stops, top=0, bottom=None):
    """A paint at SCALE x: the stops run from final-pixel row top to bottom, clamped outside."""
    bottom = h if bottom is None else bottom
    column = Image.new("RGBA", (1, h * SCALE))
    first = round(top * SCALE)
    ramp = _ramp(max(round(bottom * SCALE) - first, 1), stops)
    for row in range(h * SCALE):
        column.putpixel((0, row), ramp[min(max(row - first, 0), len(ramp) - 1)])
    return column.resize((w * SCALE, h * SCALE), Image.NEAREST)


def radial(w, h, cx, cy, r, stops):
    """A paint whose colour follows the distance from (cx, cy), stops over 0..r."""
    size = 64
    ramp = _ramp(size, stops)
    disc = Image.new("RGBA", (w * SCALE, h * SCALE), ramp[-1])
    for i in range(size - 1, -1, -1):
        radius = r * SCALE * (i + 1) / size
        ImageDraw.Draw(disc).ellipse(
            [cx * SCALE - radius, cy * SCALE - radius, cx * SCALE + radius, cy * SCALE + radius],
            fill=ramp[i])
    return disc.filter(ImageFilter.GaussianBlur(r * SCALE / size))


class Canvas:
    """An RGBA picture at SCALE x, painted through masks, reduced once with result().
    Its masks and paints measure in `unit` final pixels."""

    def __init__(self, w, h, background=(0, 0, 0, 0), unit=1):
        self.w, self.h, self.unit = w, h, unit
        self.image = Image.new("RGBA", (w * SCALE, h * SCALE), background)

    def mask(self):
        return Mask(self.w, self.h, unit=self.unit)

    def vgradient(self, stops, top=0, bottom=None):
        bottom = self.h / self.unit if bottom is None else bottom
        return vgradient(self.w, self.h, stops, top * self.unit, bottom * self.unit)

    def radial(self, cx, cy, r, stops):
        u = self.unit
        return radial(self.w, self.h, cx * u, cy * u, r * u, stops)

    def fill(self, mask, paint):
        """paint: an (r, g, b, a) colour or a paint image from vgradient or radial."""
        if isinstance(paint, tuple):
            layer = Image.new("RGBA", self.image.size, paint)
        else:
            layer = paint.copy()
        layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask.image))
        self.image.alpha_composite(layer)

    def result(self):
        return self.image.resize((self.w, self.h), Image.BOX)


def over(image, color):
    """The RGBA image flattened onto an opaque colour."""
    base = Image.new("RGBA", image.size, rgba(color))
    base.alpha_composite(image)
    return base.convert("RGB")
