"""One PNG showing every generated picture enlarged, plus the skinned window composed from them.
Pictures are read back from the written files, so the sheet shows what the programs embed."""
import io

from PIL import Image, ImageDraw, ImageSequence

import frame_preview
import theme
from raster import FONT_CJK, FONT_SANS_BOLD, font

WIDTH = 1300
MARGIN = 24
BACKDROP = (44, 48, 58)
LABEL = (214, 220, 230)


def checker(size, cell=8):
    board = Image.new("RGBA", size, (200, 200, 200, 255))
    draw = ImageDraw.Draw(board)
    for y in range(0, size[1], cell):
        for x in range(0, size[0], cell):
            if (x // cell + y // cell) % 2:
                draw.rectangle((x, y, x + cell - 1, y + cell - 1), fill=(236, 236, 236, 255))
    return board


def on(background, picture):
    """picture (RGBA) over a colour or over a checkerboard when background is None."""
    base = checker(picture.size) if background is None else Image.new(
        "RGBA", picture.size, background + (255,))
    base.alpha_composite(picture)
    return base


def padded(picture, width):
    """The picture on the sheet's backdrop, widened so that long captions fit."""
    cell = Image.new("RGBA", (width, picture.height), BACKDROP + (255,))
    cell.paste(picture, (0, 0))
    return cell


def enlarged(picture, factor):
    return picture.resize((picture.width * factor, picture.height * factor), Image.NEAREST)


class Sheet:
    """Sections stacked top to bottom; each one a title and a row of captioned pictures."""

    def __init__(self):
        self.blocks = []
        self.title_font = font(FONT_SANS_BOLD, 18)
        self.caption_font = font(FONT_CJK, 13)

    def section(self, title, pictures, columns=None):
        """pictures: (image, caption lines); columns: pictures per row (all in one by default)."""
        self.blocks.append((title, pictures, columns or len(pictures)))

    def render(self):
        rows = []
        for title, pictures, columns in self.blocks:
            rows.append(("title", title))
            for start in range(0, len(pictures), columns):
                rows.append(("pictures", pictures[start:start + columns]))
        height = MARGIN + sum(self._row_height(row) for row in rows)
        sheet = Image.new("RGBA", (WIDTH, height), BACKDROP + (255,))
        draw = ImageDraw.Draw(sheet)
        y = MARGIN
        for kind, content in rows:
            if kind == "title":
                draw.text((MARGIN, y), content, font=self.title_font, fill=LABEL)
            else:
                x = MARGIN
                for image, lines in content:
                    sheet.paste(image, (x, y))
                    for i, line in enumerate(lines):
                        draw.text((x, y + image.height + 4 + 15 * i), line,
                                  font=self.caption_font, fill=LABEL)
                    x += image.width + MARGIN
            y += self._row_height((kind, content))
        return sheet.convert("RGB")

    @staticmethod
    def _row_height(row):
        kind, content = row
        if kind == "title":
            return 34
        return max(image.height + 8 + 15 * len(lines) for image, lines in content) + MARGIN


def _gif_frames(data):
    with Image.open(io.BytesIO(data)) as gif:
        return [(frame.convert("RGBA"), frame.info.get("duration", 0))
                for frame in ImageSequence.Iterator(gif)]


def _ico(data):
    return Image.open(io.BytesIO(data)).convert("RGBA")


def build(files, channel_rows):
    """files: relative path -> bytes as written; channel_rows: (label, file name, size, bits)."""
    sprite_sheet = Image.open(io.BytesIO(files["skin/assets/sprite_sheet.png"])).convert("RGBA")
    control = Image.open(io.BytesIO(files["skin/assets/control.bmp"])).convert("RGB")
    icons = [(label, name, size, bits, _ico(files[f"main/assets/{name}"]))
             for label, name, size, bits in channel_rows]
    frames = _gif_frames(files["main/assets/banner.gif"])
    home_icon = icons[10][4]

    sheet = Sheet()
    window = frame_preview.build(sprite_sheet, control, [(i[0], i[4]) for i in icons], home_icon,
                                 frames[-1][0])
    backdrop = Image.new("RGBA", (window.width + 24, window.height + 24), (60, 72, 92, 255))
    backdrop.alpha_composite(window, (12, 12))
    sheet.section("The skinned window, composed from these files (1:1)", [
        (backdrop, ["close button hovered, item 3 hovered, item 12 selected; push faces in "
                    "their four states; banner's last frame"])])
    sheet.section("skin/assets/sprite_sheet.png (205 x 260 RGBA, x3)", [
        (enlarged(on(None, sprite_sheet), 3), ["over a checkerboard"]),
        (enlarged(on(theme.BANNER, sprite_sheet), 3), ["over the start theme colour"])])
    sheet.section("skin/assets/control.bmp (160 x 55, 24-bit, magenta key, x5)", [
        (enlarged(control.convert("RGBA"), 5),
         ["push faces: normal, hover, pressed, disabled",
          "check box and radio: the same four states, then checked"])])
    icon_cells = [(padded(on(None, enlarged(icon, 128 // size)), 160),
                   [name, f"{size}x{size} {bits}-bit  {label}"])
                  for label, name, size, bits, icon in icons]
    default_icon = _ico(files["skin/assets/default_item.ico"])
    icon_cells.append((padded(on(None, enlarged(default_icon, 4)), 160), ["default_item.ico (skin)",
                                                             "32x32 32-bit"]))
    sheet.section("Channel icons, in bar order, and the skin's default item icon (128 px)",
                  icon_cells, columns=7)
    sheet.section("Each icon at 1:1 on the banner, and at 16 x 16 as in the tray and caption", [
        (_strip([i[4] for i in icons] + [default_icon]), ["32 x 32 (64-pixel icons halved)",
                                                           "16 x 16"])])
    sheet.section(f"main/assets/banner.gif (88 x 31, {len(frames)} frames, x2; delay in ms)",
                  [(enlarged(frame, 2), [f"{i + 1}: {delay}"])
                   for i, (frame, delay) in enumerate(frames)], columns=6)
    return sheet.render()


def _strip(icons):
    strip = Image.new("RGBA", (len(icons) * 40 + 8, 64), theme.BANNER + (255,))
    for i, icon in enumerate(icons):
        strip.alpha_composite(icon.resize((32, 32), Image.BOX), (8 + i * 40, 4))
        strip.alpha_composite(icon.resize((16, 16), Image.BOX), (16 + i * 40, 42))
    return strip
