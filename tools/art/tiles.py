"""The icon style: a glossy rounded tile in one hue carrying a white pictogram with a soft shadow.
Drawings measure in a 32-unit grid; a 64-pixel icon is the same drawing at unit 2."""
import theme
from raster import Canvas, mix, rgba

GRID = 32


class Tile:
    """A tile icon being drawn: canvas plus its colours, for the pictogram functions."""

    def __init__(self, size, hue):
        self.canvas = Canvas(size, size, unit=size / GRID)
        self.top, self.bottom = theme.TILES[hue]
        self.shade = mix(self.bottom, theme.INK, 0.45)

    def mask(self):
        return self.canvas.mask()

    def fill(self, mask, paint):
        self.canvas.fill(mask, paint)

    def raised(self, mask, paint=rgba(theme.WHITE)):
        """A pictogram part lifted off the tile by a soft shadow half a unit below it."""
        self.fill(mask.shifted(0, 0.9).blurred(0.6), rgba(self.shade, 150))
        self.fill(mask, paint)


def body_shape(mask, inset=0):
    return mask.rounded(1 + inset, 1 + inset, 31 - inset, 30 - inset, 7 - inset)


def draw_tile(tile):
    """Shadow, body, rim, gloss: everything of the icon but its pictogram."""
    body = body_shape(tile.mask())
    tile.fill(body.shifted(0, 1).blurred(0.8), rgba(theme.INK, 120))
    tile.fill(body, tile.canvas.vgradient([(0, rgba(tile.top)), (1, rgba(tile.bottom))], 1, 30))
    inside = body_shape(tile.mask(), 1)
    tile.fill(body.cut(inside), rgba(tile.shade, 235))
    upper = tile.mask().rect(0, 0, 32, 15)
    tile.fill(inside.cut(body_shape(tile.mask(), 2)).intersect(upper), rgba(theme.WHITE, 110))
    gloss = tile.mask().ellipse(-8, -17, 40, 14.5).intersect(inside)
    tile.fill(gloss, tile.canvas.vgradient([(0, rgba(theme.WHITE, 96)), (1, rgba(theme.WHITE, 22))],
                                           1, 14.5))


def tile_icon(size, hue, pictogram):
    """pictogram(tile) draws on top of the finished tile."""
    tile = Tile(size, hue)
    draw_tile(tile)
    pictogram(tile)
    return tile.canvas.result()
