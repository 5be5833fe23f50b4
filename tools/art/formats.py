"""Writers for the Windows file formats the programs embed, byte for byte: a single-image .ico
(32-bit with alpha, 24-bit or 8-bit palette, each with its 1-bit AND mask), an .ico of several
such images, and a 24-bit .bmp.
"""
import struct

from PIL import Image

import raster


def _stride(width, bits):
    return (width * bits + 31) // 32 * 4


def _and_mask(opaque_rows, width):
    """opaque_rows: top-down lists of booleans; 1 bits mark the pixels the screen shows through."""
    stride = _stride(width, 1)
    data = bytearray()
    for row in reversed(opaque_rows):
        bits = bytearray(stride)
        for x, opaque in enumerate(row):
            if not opaque:
                bits[x // 8] |= 0x80 >> (x % 8)
        data += bits
    return bytes(data)


def _pixel_rows(pixels, width, height, bits, encode):
    """Bottom-up rows of encoded pixels padded to 32 bits."""
    stride = _stride(width, bits)
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = b"".join(encode(pixels[y * width + x]) for x in range(width))
        data += row + bytes(stride - len(row))
    return bytes(data)


def _ico(width, height, bits, palette, xor, mask, color_count=0):
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    image = header + palette + xor + mask
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, color_count, 0, 1, bits,
                        len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def ico_32(image):
    """Straight (not premultiplied) BGRA; the mask marks only fully transparent pixels."""
    width, height = image.size
    pixels = [p if p[3] else (0, 0, 0, 0) for p in image.getdata()]
    xor = _pixel_rows(pixels, width, height, 32, lambda p: bytes((p[2], p[1], p[0], p[3])))
    opaque = [[pixels[y * width + x][3] > 0 for x in range(width)] for y in range(height)]
    return _ico(width, height, 32, b"", xor, _and_mask(opaque, width))


def _flatten(image, matte, threshold=128):
    """Soft edges are blended onto matte (the colour the icon usually sits on) and the mask
    is cut at threshold, since 24-bit and palette icons have no alpha channel."""
    width, height = image.size
    flat = raster.over(image, matte)
    alpha = list(image.getchannel("A").getdata())
    opaque = [[alpha[y * width + x] >= threshold for x in range(width)] for y in range(height)]
    return flat, opaque


def ico_24(image, matte):
    width, height = image.size
    flat, opaque = _flatten(image, matte)
    pixels = [p if opaque[i // width][i % width] else (0, 0, 0)
              for i, p in enumerate(flat.getdata())]
    xor = _pixel_rows(pixels, width, height, 24, lambda p: bytes((p[2], p[1], p[0])))
    return _ico(width, height, 24, b"", xor, _and_mask(opaque, width))


def ico_8(image, matte):
    """256-colour palette: entry 0 stays black for the masked pixels, 255 are fitted to the
    picture."""
    width, height = image.size
    flat, opaque = _flatten(image, matte)
    fitted = flat.quantize(255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    colors = fitted.getpalette()[:255 * 3]
    colors += [0] * (255 * 3 - len(colors))
    palette = bytes(4) + b"".join(bytes((colors[i * 3 + 2], colors[i * 3 + 1], colors[i * 3], 0))
                                  for i in range(255))
    indices = [index + 1 if opaque[i // width][i % width] else 0
               for i, index in enumerate(fitted.getdata())]
    xor = _pixel_rows(indices, width, height, 8, lambda i: bytes((i,)))
    return _ico(width, height, 8, palette, xor, _and_mask(opaque, width))


def ico_set(singles):
    """One .ico holding the image of each single-image .ico in `singles`, in that order."""
    entries, images = b"", b""
    first = 6 + 16 * len(singles)
    for single in singles:
        entries += single[6:6 + 12] + struct.pack("<I", first + len(images))
        images += single[6 + 16:]
    return struct.pack("<HHH", 0, 1, len(singles)) + entries + images


def bmp_24(image):
    """Bottom-up 24-bit .bmp without colour table."""
    width, height = image.size
    xor = _pixel_rows(list(image.convert("RGB").getdata()), width, height, 24,
                      lambda p: bytes((p[2], p[1], p[0])))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(xor), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    return struct.pack("<2sIHHI", b"BM", offset + len(xor), 0, 0, offset) + info + xor


ICO_WRITERS = {
    32: lambda image, matte: ico_32(image),
    24: ico_24,
    8: ico_8,
}


def ico(image, bits, matte):
    return ICO_WRITERS[bits](image, matte)
