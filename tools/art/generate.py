#!/usr/bin/python3
"""Draws every picture of both programs and writes them where the code embeds them.

Run from anywhere with /usr/bin/python3 (it needs Debian's python3-pil):
    /usr/bin/python3 tools/art/generate.py
Each file whose format fixes its byte size is checked; a wrong size stops the run.
"""
import io
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import banner          # noqa: E402
import channels        # noqa: E402
import contact_sheet   # noqa: E402
import controls        # noqa: E402
import default_icon    # noqa: E402
import formats         # noqa: E402
import sprites         # noqa: E402
import theme           # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]

# The programs' own icons (resource 128): the channel picture each program shows as its mark,
# at every size the taskbar, Alt+Tab and Explorer's views ask for.
PROGRAM_ICON_SIZES = (16, 24, 32, 48, 256)
PROGRAM_ICONS = [
    ("main/assets/program_lumora.ico", "channel_home.ico"),
    ("main/assets/program_pirvex.ico", "channel_satellite_dish.ico"),
]


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def write(written, relative, data, expected_size=None):
    if expected_size is not None and len(data) != expected_size:
        raise SystemExit(f"{relative}: {len(data)} bytes, must be {expected_size}")
    path = ROOT / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    written[relative] = data
    print(f"{relative}: {len(data)} bytes")


def main():
    written = {}
    write(written, "skin/assets/sprite_sheet.png", png_bytes(sprites.build()))
    # The same sheet drawn for each other display scale, named by its percentage.
    for dpi in sprites.SCALES[1:]:
        write(written, f"skin/assets/sprite_sheet_{dpi * 100 // sprites.DESIGN_DPI}.png",
              png_bytes(sprites.build(dpi)))
    write(written, "skin/assets/control.bmp", formats.bmp_24(controls.build()), 26454)
    for dpi in sprites.SCALES[1:]:
        write(written, f"skin/assets/control_{dpi * 100 // sprites.DESIGN_DPI}.bmp",
              formats.bmp_24(controls.build(dpi)))
    write(written, "skin/assets/default_item.ico",
          formats.ico(default_icon.build(), 32, theme.ICON_MATTE), 4286)
    for _, name, size, bits, draw in channels.CHANNELS:
        write(written, f"main/assets/{name}", formats.ico(draw(size), bits, theme.ICON_MATTE),
              channels.ICO_SIZES[size, bits])
    # Each channel's icon for the bar at every scale: its 100 % image first (the same bytes), then
    # one 32-bit image for each other scale, drawn at 32 px times the scale.
    for _, name, size, bits, draw in channels.CHANNELS:
        single = (ROOT / "main/assets" / name).read_bytes()
        scaled = [formats.ico(draw(sprites.Scale(dpi)(32)), 32, theme.ICON_MATTE) for dpi in sprites.SCALES[1:]]
        write(written, f"main/assets/{name[:-len('.ico')]}_scales.ico", formats.ico_set([single] + scaled))
    draws = {name: draw for _, name, _, _, draw in channels.CHANNELS}
    for relative, channel in PROGRAM_ICONS:
        singles = [formats.ico(draws[channel](size), 32, theme.ICON_MATTE) for size in PROGRAM_ICON_SIZES]
        write(written, relative, formats.ico_set(singles))
    gif = banner.build()
    banner.check(gif)
    write(written, "main/assets/banner.gif", gif)
    rows = [row[:4] for row in channels.CHANNELS]
    write(written, "tools/art/contact_sheet.png",
          png_bytes(contact_sheet.build(written, rows)))


if __name__ == "__main__":
    main()
