"""The one palette every picture is drawn from: deep blues with a few warm accents."""

BANNER = (14, 179, 210)       # the frame's start theme colour (engine constant 0xD2B30E)
FACE = (240, 240, 240)        # the usual button face; rounded corners of push faces sit on it
WHITE = (255, 255, 255)
INK = (6, 28, 64)             # shadows and outlines
NAVY = (10, 44, 104)
DEEP = (18, 84, 170)
BLUE = (36, 132, 222)
SKY = (96, 196, 246)
ICE = (214, 240, 255)
MAGENTA = (255, 0, 255)       # colour key of the control bitmap

CLOSE_RED = (226, 62, 48)
CLOSE_RED_DARK = (150, 22, 16)

# Tile colours of the channel icons, (top, bottom): one hue per channel, same light and depth.
TILES = {
    "blue": ((66, 160, 246), (16, 74, 176)),
    "navy": ((58, 104, 196), (12, 36, 104)),
    "cyan": ((58, 206, 240), (8, 118, 178)),
    "violet": ((168, 112, 240), (82, 40, 168)),
    "green": ((96, 204, 84), (24, 122, 44)),
    "emerald": ((46, 200, 156), (8, 112, 96)),
    "orange": ((255, 150, 54), (214, 56, 22)),
    "rose": ((252, 110, 130), (184, 28, 62)),
    "amber": ((255, 204, 72), (226, 124, 10)),
    "indigo": ((110, 124, 246), (44, 42, 160)),
    "slate": ((140, 162, 196), (64, 82, 118)),
    "charcoal": ((84, 100, 136), (22, 30, 54)),
}

ACCENT_YELLOW = (255, 226, 96)

# What a toolbar icon mostly sits on: the banner under the gloss at the icon rows; 24-bit and
# palette icons have their soft edges blended onto this.
ICON_MATTE = (74, 198, 221)
