#!/usr/bin/env python3
"""Generates the tray's work-mode and alert icons, each as a .ico file with a 16 x 16 and a 32 x 32 image (32-bit colour
with an AND mask), drawn from the shapes below.

    make_icons.py [output folder]   writes the icons (default: this folder)
    make_icons.py --check [folder]  fails when the folder's icons differ from what it makes

The output depends on nothing but this script, so it is the same on every machine.
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

NAVY = (24, 46, 82)
BLUE = (46, 110, 190)
LIGHT = (214, 230, 248)
WHITE = (255, 255, 255)
GREEN = (46, 140, 84)
GOLD = (226, 168, 40)
RED = (196, 58, 50)
ORANGE = (230, 120, 30)
PURPLE = (120, 70, 170)
DARK = (60, 64, 72)
GREY = (120, 126, 136)


def inside_shield(x, y):
    """The shield outline in unit coordinates (0..1 across, 0..1 down)."""
    if y < 0.08 or y > 0.95 or x < 0.1 or x > 0.9:
        return False
    if y < 0.55:
        return True
    # The lower part narrows to a point at the bottom centre.
    half = 0.4 * math.cos((y - 0.55) / 0.40 * math.pi / 2)
    return abs(x - 0.5) <= half


def shield(body, mark):
    def paint(x, y):
        if not inside_shield(x, y):
            return None
        edge = not (inside_shield(x - 0.08, y) and inside_shield(x + 0.08, y) and inside_shield(x, y - 0.08)
                    and inside_shield(x, y + 0.08))
        if edge:
            return NAVY
        return mark(x, y) or body
    return paint


def letter_t(x, y):
    if 0.25 <= y <= 0.36 and 0.28 <= x <= 0.72:
        return WHITE
    if 0.25 <= y <= 0.78 and 0.44 <= x <= 0.56:
        return WHITE
    return None


def padlock(x, y):
    # Shackle: a ring above the body.
    r = math.hypot(x - 0.5, y - 0.42)
    if y < 0.45 and 0.12 <= r <= 0.2:
        return WHITE
    if 0.42 <= y <= 0.78 and 0.28 <= x <= 0.72:
        if 0.52 <= y <= 0.66 and 0.46 <= x <= 0.54:
            return NAVY
        return GOLD
    return None


def disc(colour, mark):
    def paint(x, y):
        r = math.hypot(x - 0.5, y - 0.5)
        if r > 0.46:
            return None
        if r > 0.39:
            return NAVY
        return mark(x, y) or colour
    return paint


def bar(x, y):
    return WHITE if 0.42 <= y <= 0.58 and 0.24 <= x <= 0.76 else None


def cross(x, y):
    return WHITE if abs((x - 0.5) - (y - 0.5)) < 0.09 and 0.25 < x < 0.75 or \
        abs((x - 0.5) + (y - 0.5)) < 0.09 and 0.25 < x < 0.75 else None


def stopped_window(x, y):
    if 0.3 <= x <= 0.7 and 0.3 <= y <= 0.7:
        if y <= 0.38:
            return LIGHT
        return cross(x, y) or PURPLE
    return None


def dark_frame(x, y):
    return None


ICONS = {
    "ModeNormal.ico": shield(GREEN, letter_t),   # 315: work mode 1
    "ModeNetLock.ico": shield(RED, padlock),     # 316: work mode 2 (net lock)
    "AlertApp.ico": disc(RED, bar),              # 324: an application was blocked
    "AlertSite.ico": disc(ORANGE, cross),        # 322: a site was blocked
    "AlertPopup.ico": disc(LIGHT, stopped_window),  # 323: a pop-up was stopped
    "AlertDark.ico": shield(DARK, dark_frame),   # 310: between two alert frames
}


def image(paint, size):
    """The icon image entry (BITMAPINFOHEADER, bottom-up BGRA rows, AND mask)."""
    samples = 3
    pixels = []
    mask_rows = []
    for row in range(size - 1, -1, -1):
        mask_bits = []
        for col in range(size):
            # Supersample each pixel for smooth edges.
            total = [0, 0, 0]
            covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    colour = paint((col + (sx + 0.5) / samples) / size, (row + (sy + 0.5) / samples) / size)
                    if colour is not None:
                        covered += 1
                        for k in range(3):
                            total[k] += colour[k]
            if covered:
                r, g, b = (t // covered for t in total)
                alpha = 255 * covered // (samples * samples)
                pixels.append(struct.pack("BBBB", b, g, r, alpha))
            else:
                pixels.append(b"\0\0\0\0")
            mask_bits.append(0 if covered else 1)
        row_bytes = bytearray((size + 31) // 32 * 4)
        for col, bit in enumerate(mask_bits):
            if bit:
                row_bytes[col // 8] |= 0x80 >> (col % 8)
        mask_rows.append(bytes(row_bytes))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(pixels) + b"".join(mask_rows)


def icon_file(paint):
    images = [image(paint, size) for size in (16, 32)]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip((16, 32), images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    args = sys.argv[1:]
    check = bool(args) and args[0] == "--check"
    if check:
        args = args[1:]
    folder = args[0] if args else HERE
    os.makedirs(folder, exist_ok=True)
    stale = []
    for name, paint in ICONS.items():
        path = os.path.join(folder, name)
        data = icon_file(paint)
        if check:
            with open(path, "rb") as existing:
                if existing.read() != data:
                    stale.append(name)
            continue
        with open(path, "wb") as out:
            out.write(data)
    if stale:
        sys.exit("not what make_icons.py makes: " + ", ".join(stale))


if __name__ == "__main__":
    main()
