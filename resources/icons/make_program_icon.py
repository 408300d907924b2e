#!/usr/bin/env python3
"""Generates Tessarine.ico, the firewall program's own icon: the skin's shield with a
keyhole, at 32 x 32 and 16 x 16, 32-bit colour with an alpha channel and a mask.

    make_program_icon.py [output file]   writes the icon (default: Tessarine.ico beside it)
    make_program_icon.py --check [file]  fails when the file differs from what it makes

It draws with the default skin generator's canvas, so the icon matches the skin.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "skins"))
import make_default_skin as skin  # noqa: E402

SIZES = (32, 16)


def draw(s):
    coverage = skin.Canvas(s, s, (0, 0, 0))
    skin.icon_shield(coverage, 0, 0, s, skin.WHITE)
    picture = skin.Canvas(s, s, skin.ACCENT_DARK)
    skin.icon_shield(picture, s * 0.1, s * 0.1, s * 0.8, skin.ACCENT)
    picture.circle(s * 0.5, s * 0.42, s * 0.12, skin.WHITE)
    picture.polygon([(s * 0.44, s * 0.45), (s * 0.56, s * 0.45), (s * 0.6, s * 0.72), (s * 0.4, s * 0.72)],
                    skin.WHITE)
    return picture, coverage


def image(s, picture, coverage):
    header = struct.pack("<IiiHHIIiiII", 40, s, 2 * s, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask_row = ((s + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(s)):
        row = bytearray(mask_row)
        for x in range(s):
            alpha = coverage.get(x, y)[0]
            r, g, b = picture.get(x, y) if alpha else (0, 0, 0)
            pixels += bytes((b, g, r, alpha))
            if alpha == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(pixels) + bytes(mask)


def icon_file_of(entries):
    """An icon file of (size, picture, coverage) images, in that order."""
    images = [image(s, picture, coverage) for s, picture, coverage in entries]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (s, _, _), data in zip(entries, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def icon_file():
    return icon_file_of([(s,) + draw(s) for s in SIZES])


if __name__ == "__main__":
    default_file = os.path.join(HERE, "Tessarine.ico")
    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        path = sys.argv[2] if len(sys.argv) > 2 else default_file
        with open(path, "rb") as existing:
            same = existing.read() == icon_file()
        if not same:
            print("%s differs from what make_program_icon.py makes" % path)
        sys.exit(0 if same else 1)
    with open(sys.argv[1] if len(sys.argv) > 1 else default_file, "wb") as out:
        out.write(icon_file())
