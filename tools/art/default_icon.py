"""The skin's stand-in for a toolbar item given no icon: a page with a folded corner."""
import theme
from raster import rgba
from tiles import tile_icon


def page(tile):
    sheet = tile.mask().polygon([(9, 6), (18.5, 6), (23, 10.5), (23, 25), (9, 25)])
    fold = tile.mask().polygon([(18.5, 6), (23, 10.5), (18.5, 10.5)])
    lines = tile.mask()
    for y, right in ((13, 20), (16.5, 20), (20, 17)):
        lines.rect(12, y, right, y + 1.5)
    tile.raised(sheet)
    tile.fill(fold, rgba(theme.TILES["slate"][0]))
    tile.fill(lines, rgba(tile.bottom, 200))


def build():
    return tile_icon(32, "slate", page)
