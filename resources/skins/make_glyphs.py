#!/usr/bin/env python3
"""Renders the glyph table that make_default_skin.py draws its texts with.

Run once when the skin's typeface changes; it needs ImageMagick and the Liberation
fonts. The skin generator itself then needs nothing beyond Python's standard library,
so the build can regenerate the skin and compare it byte for byte on any machine.
"""
import os
import subprocess
import sys

FONT_DIR = "/usr/share/fonts/truetype/liberation"
# name used by the generator -> (font file, point size at 96 dpi)
FACES = {
    "regular": ("LiberationSans-Regular.ttf", 9),
    "bold": ("LiberationSans-Bold.ttf", 9),
    "title": ("LiberationSans-Bold.ttf", 20),
}


def render(font_file, points, char):
    text = "\\" + char if char in "\\@%" else char
    pgm = subprocess.run(
        ["convert", "-background", "black", "-fill", "white", "-font",
         os.path.join(FONT_DIR, font_file), "-density", "96", "-pointsize", str(points),
         "label:" + text, "-depth", "8", "pgm:-"],
        check=True, capture_output=True).stdout
    magic, dims, maxval, data = pgm.split(b"\n", 3)
    width, height = (int(v) for v in dims.split())
    return width, height, data[:width * height]


def main():
    out_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "glyphs.txt")
    lines = ["# face code width height coverage(hex, rows top to bottom)"]
    for face, (font_file, points) in FACES.items():
        for code in range(32, 127):
            if code == 32:
                # The label renderer refuses a bare blank: measure it between two letters.
                pair = render(font_file, points, "nn")[0]
                width, height, _ = render(font_file, points, "n n")
                width -= pair
                data = bytes(width * height)
            else:
                width, height, data = render(font_file, points, chr(code))
            lines.append("%s %d %d %d %s" % (face, code, width, height, data.hex()))
    with open(out_path, "w") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
