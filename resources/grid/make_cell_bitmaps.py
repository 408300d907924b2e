#!/usr/bin/env python3
"""Generates the grid's built-in cell bitmaps: the check box, status lamp and radio
button images with their masks, and the two canvases the radio cell composes on.

    make_cell_bitmaps.py [output folder]   writes the bitmaps (default: this folder)
    make_cell_bitmaps.py --check [folder]  regenerates into a scratch folder and fails
                                           when the folder's bitmaps differ from it

Every picture is a 4-bit bitmap drawn pixel by pixel from the shape functions below, so
the output is the same on every machine. An image and its mask come from the same
shape: the masks are white where the image shows and black elsewhere (the cells draw
the mask with DSna, then the image with SRCPAINT), and the images are black outside
their shapes.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The one palette of all the bitmaps; a canvas holds indices into it.
PALETTE = [
    (0, 0, 0),        # 0 black
    (255, 255, 255),  # 1 white
    (128, 128, 128),  # 2 grey: box border, radio rim, unlit lamp
    (192, 192, 192),  # 3 light grey: disabled insides
    (0, 160, 0),      # 4 green: tick
    (0, 96, 0),       # 5 dark green: disabled tick
    (0, 200, 0),      # 6 lamp green
    (220, 0, 0),      # 7 red: radio dot
    (212, 212, 212),  # 8 disabled radio grey
] + [(0, 0, 0)] * 7
BLACK, WHITE, GREY, LIGHT_GREY, GREEN, DARK_GREEN, LAMP_GREEN, RED, PALE_GREY = range(9)


class Canvas:
    def __init__(self, width, height, index=BLACK):
        self.width, self.height = width, height
        self.px = [[index] * width for _ in range(height)]

    def set(self, x, y, index):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = index

    def fill(self, x0, y0, x1, y1, index):
        """Fills the pixels from (x0, y0) to (x1, y1), both corners included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, index)

    def bmp(self):
        stride = ((self.width * 4 + 31) // 32) * 4
        rows = []
        for y in range(self.height - 1, -1, -1):
            row = bytearray(stride)
            for x, index in enumerate(self.px[y]):
                row[x >> 1] |= index << (4 if x % 2 == 0 else 0)
            rows.append(bytes(row))
        pixels = b"".join(rows)
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
        offset = 14 + 40 + len(palette)
        header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 4, 0, len(pixels), 3780, 3780, 16, 0)
        return header + info + palette + pixels


# ----------------------------------------------------------------------------- check box
# A 21 x 12 box (border included) in each 20-pixel row, at x 5 and y 3 / 22.
BOX_X, BOX_W, BOX_H = 5, 21, 12
BOX_TOPS = (3, 22)
# The tick, as pixel offsets from the box's top-left corner: a short stroke down to the
# right, then a long one up to the right, two pixels thick.
TICK = [(6, 5), (7, 6), (8, 7), (9, 8), (10, 7), (11, 6), (12, 5), (13, 4), (14, 3), (15, 2)]


def check_image(inside, tick):
    c = Canvas(35, 40)
    for row, top in enumerate(BOX_TOPS):
        c.fill(BOX_X, top, BOX_X + BOX_W - 1, top + BOX_H - 1, GREY)
        c.fill(BOX_X + 1, top + 1, BOX_X + BOX_W - 2, top + BOX_H - 2, inside)
        if row == 0:
            for dx, dy in TICK:
                c.set(BOX_X + dx, top + dy, tick)
                c.set(BOX_X + dx, top + dy + 1, tick)
    return c


def check_mask():
    c = Canvas(35, 40)
    for top in BOX_TOPS:
        c.fill(BOX_X - 1, top - 1, BOX_X + BOX_W, top + BOX_H, WHITE)
    return c


# ----------------------------------------------------------------------------- status lamp
# A 7 x 7 diamond per row, centred at x 17 and y 8 / 27; the mask is one pixel larger.
LAMP_X, LAMP_CENTRES, LAMP_RADIUS = 17, (8, 27), 3


def diamond(c, cx, cy, radius, index):
    for y in range(cy - radius, cy + radius + 1):
        reach = radius - abs(y - cy)
        c.fill(cx - reach, y, cx + reach, y, index)


def status_image():
    c = Canvas(28, 40)
    diamond(c, LAMP_X, LAMP_CENTRES[0], LAMP_RADIUS, GREY)
    diamond(c, LAMP_X, LAMP_CENTRES[1], LAMP_RADIUS, LAMP_GREEN)
    return c


def status_mask():
    c = Canvas(28, 40)
    for cy in LAMP_CENTRES:
        diamond(c, LAMP_X, cy, LAMP_RADIUS + 1, WHITE)
    return c


# ----------------------------------------------------------------------------- radio button
# Two 15 x 15 frames side by side; a pixel belongs to a ring by its distance from the
# frame's centre (7, 7), measured from the pixel's centre.
RADIO = 15


def radio_frames(paint):
    """paint(frame, squared distance) gives the pixel's index, or None for black."""
    c = Canvas(2 * RADIO, RADIO)
    for frame in range(2):
        for y in range(RADIO):
            for x in range(RADIO):
                index = paint(frame, (x - 7) ** 2 + (y - 7) ** 2)
                if index is not None:
                    c.set(frame * RADIO + x, y, index)
    return c


OUTER, INNER, DOT = 7.5 ** 2, 6 ** 2, 2.5 ** 2


def radio_image(frame, d2):
    if d2 > OUTER:
        return None
    if d2 > INNER:
        return GREY
    return RED if frame == 1 and d2 <= DOT else WHITE


def radio_image_disabled(frame, d2):
    if d2 > OUTER:
        return None
    return BLACK if frame == 1 and d2 <= DOT else PALE_GREY


def radio_mask(frame, d2):
    return WHITE if d2 <= OUTER else None


# ----------------------------------------------------------------------------- the set
def bitmaps():
    """File name -> canvas. The resource ids are in TessarineRes.h and GridCells.rc."""
    return {
        "RadioCanvas.bmp": Canvas(400, 20, BLACK),                                   # 217
        "StatusImage.bmp": status_image(),                                           # 218
        "CheckImage.bmp": check_image(WHITE, GREEN),                                 # 219
        "RadioImage.bmp": radio_frames(radio_image),            # 221
        "StatusMask.bmp": status_mask(),                                             # 222
        "RadioMask.bmp": radio_frames(radio_mask),              # 223
        "RadioMaskCanvas.bmp": Canvas(400, 20, WHITE),                               # 224
        "CheckMask.bmp": check_mask(),                                               # 225
        "CheckImageDisabled.bmp": check_image(LIGHT_GREY, DARK_GREEN),               # 226
        "RadioImageDisabled.bmp": radio_frames(radio_image_disabled),  # 227
    }


def build(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, canvas in bitmaps().items():
        with open(os.path.join(out_dir, name), "wb") as out:
            out.write(canvas.bmp())


def check(folder):
    problems = []
    for name, canvas in bitmaps().items():
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            problems.append("missing: " + name)
            continue
        with open(path, "rb") as present:
            if present.read() != canvas.bmp():
                problems.append("differs: " + name)
    for problem in problems:
        print(problem)
    if problems:
        print("The cell bitmaps in %s do not match make_cell_bitmaps.py: run it and commit the result." % folder)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        sys.exit(check(sys.argv[2] if len(sys.argv) > 2 else HERE))
    build(sys.argv[1] if len(sys.argv) > 1 else HERE)
