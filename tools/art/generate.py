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

import channels        # noqa: E402
import controls        # noqa: E402
import default_icon    # noqa: E402
import formats         # noqa: E402
import sprites         # noqa: E402
import theme           # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def write(relative, data, expected_size=None):
    if expected_size is not None and len(data) != expected_size:
        raise SystemExit(f"{relative}: {len(data)} bytes, must be {expected_size}")
    path = ROOT / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    print(f"{relative}: {len(data)} bytes")


def main():
    sheet = sprites.build()
    bitmap = controls.build()
    item_icon = default_icon.build()
    write("skin/assets/sprite_sheet.png", png_bytes(sheet))
    write("skin/assets/control.bmp", formats.bmp_24(bitmap), 26454)
    write("skin/assets/default_item.ico", formats.ico(item_icon, 32, theme.ICON_MATTE), 4286)
    for label, name, size, bits, draw in channels.CHANNELS:
        icon = draw(size)
        write(f"main/assets/{name}", formats.ico(icon, bits, theme.ICON_MATTE),
              channels.ICO_SIZES[size, bits])


if __name__ == "__main__":
    main()
