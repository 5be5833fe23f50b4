"""The white pictograms of the channel icons, one per channel, on the 32-unit tile grid."""
import math

import theme
from raster import FONT_SANS_BOLD, ellipse_points, mix, rgba, rotated, smooth


def hd_badge(tile):
    """High definition video: a badge with the letters knocked out."""
    badge = tile.mask().rounded(5, 8.5, 27, 23.5, 3.2)
    letters = tile.mask().text(16, 16.2, "HD", FONT_SANS_BOLD, 11.5, anchor="mm")
    tile.raised(badge.cut(letters))


def peers(tile):
    """Streaming shared between peers: a play mark inside a ring of three linked nodes."""
    cx, cy, r = 16, 15.8, 9.4
    ring = tile.mask().arc(cx, cy, r, 0, 360, 1.8)
    nodes = tile.mask()
    holes = tile.mask()
    for degrees in (-90, 30, 150):
        x = cx + r * math.cos(math.radians(degrees))
        y = cy + r * math.sin(math.radians(degrees))
        nodes.circle(x, y, 3.2)
        holes.circle(x, y, 1.3)
    play = tile.mask().polygon([(13.4, 11.2), (21, 15.8), (13.4, 20.4)])
    tile.raised(ring.union(nodes).union(play).cut(holes))


def _note_head(mask, cx, cy):
    return mask.polygon(ellipse_points(cx, cy, 3.7, 2.7, -24))


def music_notes(tile):
    """Two beamed eighth notes."""
    notes = tile.mask()
    _note_head(notes, 10.6, 22.6)
    _note_head(notes, 21.6, 20.2)
    notes.rect(12.9, 9, 14.6, 22)
    notes.rect(23.9, 6.6, 25.6, 19.6)
    notes.polygon([(12.9, 8.2), (25.6, 5.2), (25.6, 9.4), (12.9, 12.4)])
    tile.raised(notes)


def _stripes(tile, area, angle_points, count, width):
    stripes = tile.mask()
    (x0, y0), (x1, y1) = angle_points
    for i in range(count):
        t = i / count
        sx, sy = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        stripes.polygon([(sx, sy - 8), (sx + width, sy - 8), (sx + width - 4, sy + 8),
                         (sx - 4, sy + 8)])
    return area.intersect(stripes)


def clapperboard(tile):
    """A film clapperboard, its arm lifted."""
    dark = rgba(mix(tile.bottom, theme.INK, 0.3))
    board = tile.mask().rounded(5.5, 13, 26.5, 26.5, 2)
    band = tile.mask().rect(5.5, 13, 26.5, 17.2)
    arm_points = rotated([(5.5, 8.2), (26.5, 8.2), (26.5, 12.2), (5.5, 12.2)], 6, 12.2, -14)
    arm = tile.mask().polygon(arm_points)
    tile.raised(board.union(arm))
    tile.fill(_stripes(tile, band, [(8.5, 15), (30, 15)], 4, 2.7), dark)
    tile.fill(_stripes(tile, arm, [(8, 8), (30, 3)], 4, 2.7), dark)
    play = tile.mask().polygon([(14, 18.8), (19.6, 21.8), (14, 24.8)])
    tile.fill(play, dark)


def monitor(tile):
    """A flat screen playing a video."""
    frame = tile.mask().rounded(4.5, 6, 27.5, 21.8, 2.2)
    screen = tile.mask().rect(6.5, 8, 25.5, 19.8)
    stand = tile.mask().polygon([(13.5, 21.5), (18.5, 21.5), (19.5, 24.8), (12.5, 24.8)])
    stand.rounded(9.5, 24, 22.5, 26.3, 1.1)
    tile.raised(frame.cut(screen).union(stand))
    tile.fill(screen, tile.canvas.vgradient([(0, rgba(mix(tile.top, theme.WHITE, 0.3))),
                                             (1, rgba(tile.bottom))], 8, 19.8))
    tile.fill(tile.mask().polygon([(6.5, 8), (25.5, 8), (6.5, 15.5)]), rgba(theme.WHITE, 40))
    tile.raised(tile.mask().polygon([(13.6, 10.4), (20, 13.9), (13.6, 17.4)]))


def football(tile):
    """A football in white with dark patches."""
    cx, cy, r = 16, 15.6, 10.8
    ball = tile.mask().circle(cx, cy, r)
    tile.raised(ball, tile.canvas.radial(cx - 3.5, cy - 4, r * 1.7,
                                         [(0, rgba(theme.WHITE)), (1, rgba((176, 190, 206)))]))
    patches = tile.mask()
    patches.polygon([(cx + 4 * math.cos(math.radians(a)), cy + 4 * math.sin(math.radians(a)))
                     for a in range(-90, 270, 72)])
    for a in range(-90, 270, 72):
        ox, oy = cx + 12.2 * math.cos(math.radians(a)), cy + 12.2 * math.sin(math.radians(a))
        patches.polygon([(ox + 3.9 * math.cos(math.radians(a + 180 + k)),
                          oy + 3.9 * math.sin(math.radians(a + 180 + k)))
                         for k in range(0, 360, 72)])
    seams = tile.mask()
    for a in range(-90, 270, 72):
        rad = math.radians(a)
        seams.line([(cx + 4 * math.cos(rad), cy + 4 * math.sin(rad)),
                    (cx + 8.2 * math.cos(rad), cy + 8.2 * math.sin(rad))], 1)
    ink = rgba((34, 44, 62))
    tile.fill(patches.union(seams).intersect(ball), ink)


def eye(tile):
    """An open eye whose pupil is a play mark."""
    cx, cy, half, rise = 16, 15.6, 12.5, 7
    r = (half * half + rise * rise) / (2 * rise)
    almond = tile.mask().circle(cx, cy - rise + r, r).intersect(
        tile.mask().circle(cx, cy + rise - r, r))
    tile.raised(almond)
    iris = tile.mask().circle(cx, cy, 5.6).intersect(almond)
    tile.fill(iris, tile.canvas.radial(cx, cy + 1, 5.6, [(0, rgba(theme.SKY)), (1, rgba(theme.DEEP))]))
    tile.fill(tile.mask().polygon([(14.3, 12.8), (19.3, 15.6), (14.3, 18.4)]), rgba(theme.WHITE))
    tile.fill(tile.mask().circle(13.2, 12.8, 1.1), rgba(theme.WHITE, 200))


def flame(tile):
    """A live flame: white-hot outside, amber core."""
    outer = smooth([(16, 27.4), (10, 24.6), (8.6, 18.6), (11.4, 12.6), (13.6, 8.6), (16.6, 3.6),
                    (18.4, 9.4), (20.6, 12), (22, 9), (24, 14.6), (23.6, 22.4)])
    core = smooth([(16, 26.8), (12.6, 24.8), (12.2, 20.6), (14.4, 16.6), (16.4, 12.6),
                   (18, 17.2), (19.8, 20.4), (19.4, 24.8)])
    tile.raised(tile.mask().polygon(outer), tile.canvas.vgradient(
        [(0, rgba(theme.WHITE)), (0.6, rgba((255, 244, 196))), (1, rgba(theme.ACCENT_YELLOW))],
        4, 27))
    tile.fill(tile.mask().polygon(core), tile.canvas.vgradient(
        [(0, rgba(theme.ACCENT_YELLOW)), (1, rgba((255, 128, 24)))], 13, 27))


def satellite_dish(tile):
    """A satellite dish sending waves from its feed."""
    cx, cy, r = 12.6, 17.4, 8.8
    bowl = tile.mask().polygon([(cx + r * math.cos(math.radians(a)),
                                 cy + r * math.sin(math.radians(a))) for a in range(45, 226, 5)])
    feed_x, feed_y = cx + 6.6, cy - 6.6
    arm = tile.mask().line([(cx, cy), (feed_x, feed_y)], 1.6).circle(feed_x, feed_y, 1.9)
    stand = tile.mask().polygon([(10.6, 24), (14.6, 24), (16.8, 28), (8.4, 28)])
    waves = tile.mask()
    for radius in (4.4, 7.4):
        waves.arc(feed_x, feed_y, radius, -80, -10, 1.6)
    tile.raised(bowl.union(arm).union(stand).union(waves))
    face = tile.mask().polygon(ellipse_points(cx, cy, r, 2.4, 45)).intersect(bowl)
    tile.fill(face, rgba(mix(tile.top, theme.WHITE, 0.45)))


def tv_set(tile):
    """A television with rabbit-ear antennas."""
    body = tile.mask().rounded(4.5, 10.5, 27.5, 26.5, 3)
    screen = tile.mask().rounded(7, 13, 21.4, 24, 2)
    knobs = tile.mask().circle(24.3, 15.6, 1.4).circle(24.3, 20.4, 1.4)
    antennas = tile.mask().line([(11, 3.8), (16, 10.2), (21.6, 4.6)], 1.6)
    antennas.circle(11, 3.8, 1.3).circle(21.6, 4.6, 1.3)
    tile.raised(body.cut(screen).cut(knobs).union(antennas))
    tile.fill(screen, tile.canvas.vgradient([(0, rgba(mix(tile.top, theme.WHITE, 0.35))),
                                             (1, rgba(tile.bottom))], 13, 24))
    tile.fill(tile.mask().polygon([(7, 13), (17, 13), (7, 19)]).intersect(screen),
              rgba(theme.WHITE, 60))


def directory(tile):
    """The channel directory: a grid of four channel tiles, one of them lit."""
    cells = tile.mask()
    for x in (6, 16.6):
        for y in (5.6, 16.2):
            cells.rounded(x, y, x + 9.4, y + 9.4, 2.2)
    tile.raised(cells)
    tile.fill(tile.mask().polygon([(8.8, 8), (13.6, 10.3), (8.8, 12.6)]), rgba(tile.bottom))
